#include "Behavior/Behavior.hh"

#include "Clock/Clock.hh"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace nalt {

std::list<rf<Behavior>> Behavior::s_behStack;
std::set<rf<Behavior>> Behavior::s_actionCommandBehaviors;

namespace {

/// Entries taken out of s_actionCommandBehaviors, each holding no behaviour.
std::vector<std::set<rf<Behavior>>::node_type>& spareCommandEntries() {
  static std::vector<std::set<rf<Behavior>>::node_type> spare;
  return spare;
}

void keep(std::set<rf<Behavior>>::node_type entry) {
  // Emptied only once kept: the last reference may end the behaviour, as an erase would.
  std::vector<std::set<rf<Behavior>>::node_type>& spare = spareCommandEntries();
  spare.push_back(std::move(entry));
  spare.back().value().destroy();
}

} // namespace

void Behavior::clearActionCommands() {
  while (!s_actionCommandBehaviors.empty()) {
    auto first = s_actionCommandBehaviors.begin();
    (*first)->d_commandListed = false;
    keep(s_actionCommandBehaviors.extract(first));
  }
}

void Behavior::addActionCommand(Behavior* behavior) {
  behavior->d_commandListed = true;
  std::vector<std::set<rf<Behavior>>::node_type>& spare = spareCommandEntries();
  if (spare.empty()) {
    s_actionCommandBehaviors.insert(rf<Behavior>(behavior));
    return;
  }
  std::set<rf<Behavior>>::node_type entry = std::move(spare.back());
  spare.pop_back();
  entry.value() = rf<Behavior>(behavior);
  auto result = s_actionCommandBehaviors.insert(std::move(entry));
  // Already in: the entry goes back.
  if (!result.inserted)
    keep(std::move(result.node));
}

void Behavior::removeActionCommand(Behavior* behavior) {
  if (!behavior->d_commandListed)
    return;
  behavior->d_commandListed = false;
  // Looked up by address: a temporary reference to the behaviour must not be the one that frees it.
  for (auto it = s_actionCommandBehaviors.begin(); it != s_actionCommandBehaviors.end(); ++it)
    if (it->get() == behavior) {
      keep(s_actionCommandBehaviors.extract(it));
      return;
    }
}
sigc::signal<void, rf<BehaviorEvent>> Behavior::behavior_signal;
sigc::signal<void, rf<AchieveGoalSuccessEvent>> Behavior::achieveGoal_success_signal;

BehaviorNode::BehaviorNode(rf<Behavior> const& behavior)
    : AST::Node(Behavior::BEHAVIOR_NODE), d_behavior(behavior) {}

Behavior::Behavior(std::string const& type, std::string const& id, std::string behaviorTreeId)
    : d_type(type), d_id(id), d_curStep(-1), d_curStepStart(0), d_behaviorTreeId(std::move(behaviorTreeId)),
      d_capability(0, 0.2), d_commit(false), d_committed(false), d_keepLastChosen(false), d_scicc(false),
      d_lastUpdate(0), d_capableLow(0), d_capableHigh(0.5) {
  d_capableLow = getConfParam<double>("/capability/@low", 0);
  d_capableHigh = getConfParam<double>("/capability/@high", 0.5);
}

Behavior::Behavior(std::string const& type, std::string const& id) : Behavior(type, id, std::string()) {}

Behavior::~Behavior() {
  // Children that outlive this behaviour (held by another one too) must not reach back to it.
  if (!d_tree)
    return;
  for (rf<AST::Node> const& step : *d_tree)
    for (rf<AST::Node> const& slot : *step)
      for (rf<AST::Node> const& node : *slot) {
        // A tree may hold other nodes where behaviours belong (an error its update reports).
        auto const* held = dynamic_cast<BehaviorNode const*>(node.get());
        if (!held || !held->d_behavior)
          continue;
        std::vector<Behavior*>& parents = held->d_behavior->d_parents;
        parents.erase(std::remove(parents.begin(), parents.end(), this), parents.end());
      }
}

namespace {

rf<StateNode> emptyState() {
  rf<StateNode> state = new StateNode();
  state->addDisjunct()->addConjunct();
  return state;
}

/// Still one disjunct holding one empty conjunct: nobody has added to it.
bool stillEmpty(StateNode const& state) {
  if (state.size() != 1)
    return false;
  AST::Node const& disjunct = **state.begin();
  return disjunct.size() == 1 && (*disjunct.begin())->empty();
}

} // namespace

void Behavior::preGenerateGoal(unsigned) {}

rf<StateNode> Behavior::generateGoal(unsigned, unsigned) {
  return emptyState();
}

rf<StateNode> Behavior::getCurrentState() {
  // Asked for on every setGoal. The state is handed out again while nobody else holds it and nobody
  // has added to it, when it cannot be told from a new one.
  static rf<StateNode> s_state;
  if (!s_state || s_state->getRefCount() != 1 || !stillEmpty(*s_state))
    s_state = emptyState();
  return s_state;
}

ConfidenceInterval Behavior::getCapability(rf<StateNode>, rf<StateNode>) {
  return capable(true);
}

void Behavior::constructed() {}

ConfidenceInterval Behavior::setGoal(rf<StateNode> goal) {
  touch();
  rf<StateNode> state = getCurrentState();
  assert(goal && "g");
  ConfidenceInterval capability = getCapability(state, goal);
  d_capability = capability;
  d_goal = goal;
  return capability;
}

ConfidenceInterval Behavior::capable(bool high) const {
  return ConfidenceInterval(high ? d_capableHigh : d_capableLow, 0.2);
}

void Behavior::addToSlot(rf<Behavior> child, unsigned step, unsigned slot) {
  rf<AST::Node> node = new BehaviorNode(child);
  // A behaviour without a step tree has no steps: the configuration gave a leaf children.
  if (!d_tree || step >= d_tree->size())
    throw std::runtime_error("Not enough steps trying to add " + child->d_id + " to " + d_id);
  rf<AST::Node> stepNode = d_tree->getChild(step);
  if (slot >= stepNode->size())
    throw std::runtime_error("Not enough slots trying to add " + child->d_id + " to " + d_id);
  stepNode->getChild(slot)->addChild(node);
  child->d_parents.push_back(this);
  // A reset of this one must reach the newcomer.
  touch();
}

void Behavior::buildStepTree(std::vector<unsigned> const& slotsPerStep) {
  d_tree = new AST::Node(ROOT_NODE);
  for (unsigned slots : slotsPerStep) {
    rf<AST::Node> step = new AST::Node(STEP_NODE);
    for (unsigned s = 0; s < slots; ++s)
      step->addChild(new AST::Node(SLOT_NODE));
    d_tree->addChild(step);
  }
}

void Behavior::update() {
  touch();
  double now = Singleton<Clock>::getInstance().getTime();
  d_keepLastChosen = false;
  for (rf<Behavior> const& child : d_lastChosen) {
    if (now > child->d_lastUpdate) {
      child->touch();
      child->update();
    }
    if (child->d_commit && child->d_committed)
      d_keepLastChosen = true;
  }
  d_committed = d_scicc && d_keepLastChosen;
  d_lastUpdate = now;
}

void Behavior::generateConf(std::ostream& out) {
  unsigned stepCounter = 0;
  generateConf(out, d_tree, stepCounter);
}

void Behavior::generateConf(std::ostream& out, rf<AST::Node> node, unsigned& stepCounter) {
  auto open = [&] { out << "<behavior type=\"" << d_id << "\" id=\"\">\n"; };
  auto close = [&] { out << "</behavior><!-- " << d_id << " -->\n"; };
  if (!node) {
    open();
    close();
    return;
  }
  switch (node->getType()) {
  case ROOT_NODE:
    open();
    for (rf<AST::Node> const& step : *node)
      generateConf(out, step, stepCounter);
    close();
    break;
  case STEP_NODE:
    for (unsigned s = 0; s < node->size(); ++s)
      out << "\t<slot index=\"" << stepCounter << "-" << s << "\">\n"
          << "\t\t<behavior refid=\"\"/>\n"
          << "\t</slot>\n";
    ++stepCounter;
    break;
  default:
    break;
  }
}

void Behavior::dumpStack() {
  for (rf<Behavior> const& b : s_behStack)
    std::cout << b->d_type << "::" << b->d_id << std::endl;
}

} // namespace nalt

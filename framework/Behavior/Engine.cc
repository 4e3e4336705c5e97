#include "Behavior/Behavior.hh"

#include "Clock/Clock.hh"
#include "NaltException/NaltException.hh"
#include "Singleton/Singleton.hh"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

// Each engine operation adds where it was to a framework exception on its way out.
#define NALT_PASS_ON(e)                                                                                      \
  do {                                                                                                       \
    *(e) << __FILE__ << ":" << __LINE__ << "\n";                                                             \
    throw(e);                                                                                                \
  } while (false)

namespace nalt {

namespace {

double now() {
  return Singleton<Clock>::getInstance().getTime();
}

Behavior& behaviorOf(rf<AST::Node> const& node) {
  assert(node->getType() == Behavior::BEHAVIOR_NODE);
  return *static_cast<BehaviorNode&>(*node).d_behavior;
}

void refresh(Behavior& child, double time) {
  if (time > child.d_lastUpdate)
    child.update();
}

/// Keeps a behaviour on the stack of running behaviours for as long as it runs, however it leaves.
class StackEntry {
public:
  explicit StackEntry(Behavior* behavior) { Behavior::s_behStack.push_back(behavior); }
  ~StackEntry() { pop(); }

  void pop() {
    if (d_pushed) {
      d_pushed = false;
      Behavior::s_behStack.pop_back();
    }
  }

private:
  bool d_pushed = true;
};

/// Rank of a capability value: hundredths, values that are not a number below everything.
bool rankAbove(double a, double b) {
  if (std::isnan(a))
    return false;
  if (std::isnan(b))
    return true;
  return std::round(100 * a) / 100 > std::round(100 * b) / 100;
}

} // namespace

bool CapabilityCompare::operator()(ConfidenceInterval const& a, ConfidenceInterval const& b) const {
  return rankAbove(a.d_value, b.d_value);
}

bool CapabilityCompare::operator()(rf<AST::Node> const& a, rf<AST::Node> const& b) const {
  return (*this)(behaviorOf(a).d_capability, behaviorOf(b).d_capability);
}

void Behavior::publish(BehaviorEvent* event) {
  behavior_signal.emit(rf<BehaviorEvent>(event));
}

void Behavior::publishMessage(std::string const& message) {
  publish(new BehaviorEvent(d_type, d_id, message));
}

rf<AST::Node> Behavior::getStep(int step) const {
  if (!d_tree || step < 0 || static_cast<unsigned>(step) >= d_tree->size())
    return rf<AST::Node>();
  return d_tree->getChild(static_cast<unsigned>(step));
}

bool Behavior::achieveGoal() {
  publish(new AchieveGoalStartEvent(d_type, d_id));
  StackEntry entry(this);
  try {
    if (!d_tree)
      return true;
    bool result;
    // A choice can only be kept within a step that exists (not after a reset, for instance).
    if (d_keepLastChosen && getStep(d_curStep)) {
      result = doLastChosen();
      publishMessage(result ? ": doLastChosen: succes" : ": doLastChosen: fail");
    } else {
      d_lastChosen.clear();
      double time = now();
      if (d_curStep < 0) {
        d_curStep = 0;
        d_curStepStart = time;
        result = doCurrentStep();
        publishMessage(result ? ": doCurrentStep: succes" : ": fail");
      } else {
        double saved = d_curStepStart;
        d_curStepStart = time;
        result = doNextStep();
        publishMessage(result ? ": doNextStep: succes" : ": fail");
        if (!result) {
          d_curStepStart = saved;
          result = doCurrentStep();
          publishMessage(result ? ": doCurrentStep: succes" : ": fail");
        }
      }
    }
    entry.pop();
    if (result) {
      publish(new AchieveGoalSuccessEvent(d_type, d_id));
      achieveGoal_success_signal.emit(rf<AchieveGoalSuccessEvent>(new AchieveGoalSuccessEvent(d_type, d_id)));
    }
    return result;
  } catch (NaltException* e) {
    entry.pop();
    NALT_PASS_ON(e);
  }
}

unsigned Behavior::rateStep(AST::Node& step, unsigned stepIndex, double time, int& badSlot) {
  unsigned served = 0;
  badSlot = -1;
  for (unsigned s = 0; s < step.size(); ++s) {
    rf<AST::Node> slot = step.getChild(s);
    if (slot->empty())
      continue;
    ++served;
    rf<StateNode> goal = generateGoal(stepIndex, s);
    assert(goal && "g");
    for (rf<AST::Node> const& node : *slot) {
      Behavior& child = behaviorOf(node);
      refresh(child, time);
      child.setGoal(goal);
    }
    // Stable, so children of equal rank keep their previous order.
    std::stable_sort(slot->begin(), slot->end(), CapabilityCompare());
    if (!behaviorOf(slot->getChild(0)).d_capability.isCapable()) {
      badSlot = static_cast<int>(s);
      return served;
    }
  }
  return served;
}

bool Behavior::runStep(AST::Node& step, bool report) {
  std::size_t chosenBefore = d_lastChosen.size();
  for (rf<AST::Node> const& slot : step) {
    if (slot->empty())
      continue;
    Behavior* chosen = nullptr;
    for (rf<AST::Node> const& node : *slot) {
      Behavior& child = behaviorOf(node);
      if (child.d_capability.isCapable() && child.achieveGoal()) {
        chosen = &child;
        d_lastChosen.push_back(&child);
        break;
      }
    }
    for (rf<AST::Node> const& node : *slot)
      if (&behaviorOf(node) != chosen)
        behaviorOf(node).reset();
    if (!chosen) {
      if (report)
        publishMessage(": no behavior ran succesfully");
      // The step is abandoned: its children were reset, so none of them counts as chosen.
      d_lastChosen.resize(chosenBefore);
      resetStep(step);
      return false;
    }
  }
  return true;
}

void Behavior::resetStep(AST::Node& step) {
  for (rf<AST::Node> const& slot : step)
    for (rf<AST::Node> const& node : *slot)
      behaviorOf(node).reset();
}

bool Behavior::doCurrentStep() {
  try {
    publish(new CurrentStepStartEvent(d_type, d_id, static_cast<unsigned>(d_curStep)));
    rf<AST::Node> step = getStep(d_curStep);
    if (!step)
      return false;
    double time = now();
    preGenerateGoal(static_cast<unsigned>(d_curStep));
    if (step->empty())
      return true;
    int badSlot;
    rateStep(*step, static_cast<unsigned>(d_curStep), time, badSlot);
    if (badSlot >= 0) {
      std::ostringstream message;
      message << ": no behavior is capable in slot " << d_curStep << "-" << badSlot;
      publishMessage(message.str());
      return false;
    }
    return runStep(*step, true);
  } catch (NaltException* e) {
    NALT_PASS_ON(e);
  }
}

bool Behavior::doNextStep() {
  try {
    int next = d_curStep + 1;
    publish(new NextStepStartEvent(d_type, d_id, static_cast<unsigned>(next)));
    double time = now();
    rf<AST::Node> step = getStep(next);
    if (!step)
      return false;
    preGenerateGoal(static_cast<unsigned>(next));
    int badSlot;
    if (rateStep(*step, static_cast<unsigned>(next), time, badSlot) == 0 || badSlot >= 0)
      return false;
    if (!runStep(*step, false))
      return false;
    d_curStep = next;
    return true;
  } catch (NaltException* e) {
    NALT_PASS_ON(e);
  }
}

bool Behavior::doLastChosen() {
  try {
    publish(new LastChosenStartEvent(d_type, d_id));
    rf<AST::Node> step = getStep(d_curStep);
    if (!step)
      return false;
    double time = now();
    preGenerateGoal(static_cast<unsigned>(d_curStep));
    bool result = true;
    for (unsigned s = 0; s < step->size(); ++s) {
      rf<AST::Node> slot = step->getChild(s);
      if (slot->empty())
        continue;
      rf<StateNode> goal = generateGoal(static_cast<unsigned>(d_curStep), s);
      for (rf<AST::Node> const& node : *slot) {
        Behavior& child = behaviorOf(node);
        auto same = [&](rf<Behavior> const& chosen) { return chosen.get() == &child; };
        if (std::none_of(d_lastChosen.begin(), d_lastChosen.end(), same))
          continue;
        refresh(child, time);
        child.setGoal(goal);
        if (result)
          result = child.achieveGoal();
      }
    }
    return result;
  } catch (NaltException* e) {
    NALT_PASS_ON(e);
  }
}

void Behavior::reset() {
  try {
    d_committed = false;
    d_curStepStart = 0;
    d_lastChosen.clear();
    d_curStep = -1;
    // Nothing is chosen any more, so there is no choice to keep.
    d_keepLastChosen = false;
    if (!d_tree)
      return;
    for (rf<AST::Node> const& step : *d_tree)
      resetStep(*step);
  } catch (NaltException* e) {
    NALT_PASS_ON(e);
  }
}

} // namespace nalt

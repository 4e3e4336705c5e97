#include "Behavior/Behavior.hh"

#include "Clock/Clock.hh"
#include "NaltException/NaltException.hh"
#include "Singleton/Singleton.hh"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <string>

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
  if (time > child.d_lastUpdate) {
    child.touch();
    child.update();
  }
}

/// Entries that have left the stack of running behaviours, kept for the next behaviour to enter:
/// after the first decisions the stack grows and shrinks without allocating.
std::list<rf<Behavior>>& spareStackEntries() {
  static std::list<rf<Behavior>> spare;
  return spare;
}

/// Keeps a behaviour on the stack of running behaviours for as long as it runs, however it leaves.
class StackEntry {
public:
  explicit StackEntry(Behavior* behavior) {
    std::list<rf<Behavior>>& stack = Behavior::s_behStack;
    std::list<rf<Behavior>>& spare = spareStackEntries();
    if (spare.empty()) {
      stack.emplace_back(behavior);
    } else {
      stack.splice(stack.end(), spare, spare.begin());
      stack.back() = rf<Behavior>(behavior);
    }
  }
  ~StackEntry() { pop(); }

  void pop() {
    std::list<rf<Behavior>>& stack = Behavior::s_behStack;
    if (!d_pushed || stack.empty())
      return;
    d_pushed = false;
    std::list<rf<Behavior>>& spare = spareStackEntries();
    spare.splice(spare.begin(), stack, std::prev(stack.end()));
    // The entry's reference goes as it would with the entry itself.
    spare.front().destroy();
  }

private:
  bool d_pushed = true;
};

/// Emits only to listeners: without one, the signal's own emission would still allocate its
/// end-of-list marker every time.
template <class Event>
void emitTo(sigc::signal<void, rf<Event>>& signal, rf<Event> const& event) {
  if (!signal.empty())
    signal.emit(event);
}

/// Progress events are for whoever listens (a debugging tool); without a listener none is made.
bool progressHeard() {
  return !Behavior::behavior_signal.empty();
}

void publishProgress(BehaviorEvent* event) {
  emitTo(Behavior::behavior_signal, rf<BehaviorEvent>(event));
}

/// Ranks a slot in place. Stable, so children of equal rank keep their previous order; small slots
/// (all in practice) are ranked by insertion, which needs no buffer.
void rank(AST::Node& slot) {
  CapabilityCompare above;
  AST::Node::iterator first = slot.begin();
  AST::Node::iterator last = slot.end();
  if (last - first < 2)
    return;
  if (last - first > 32) {
    std::stable_sort(first, last, above);
    return;
  }
  for (AST::Node::iterator i = first + 1; i < last; ++i) {
    if (!above(*i, *(i - 1)))
      continue;
    rf<AST::Node> moving = *i;
    AST::Node::iterator j = i;
    do {
      *j = *(j - 1);
      --j;
    } while (j != first && above(moving, *(j - 1)));
    *j = moving;
  }
}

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

void Behavior::publishMessage(char const* message) {
  if (progressHeard())
    publishProgress(new BehaviorEvent(d_type, d_id, message));
}

void Behavior::publishSuccess() {
  if (progressHeard())
    publishProgress(new AchieveGoalSuccessEvent(d_type, d_id));
  if (achieveGoal_success_signal.empty())
    return;
  // A listener that kept the last record owns it; otherwise it is handed out again, its texts made
  // right in case a listener wrote to them.
  if (!d_successEvent || d_successEvent->getRefCount() != 1) {
    d_successEvent = new AchieveGoalSuccessEvent(d_type, d_id);
  } else {
    static AchieveGoalSuccessEvent const pristine("", "");
    AchieveGoalSuccessEvent& record = *d_successEvent;
    if (record.d_type != d_type)
      record.d_type = d_type;
    if (record.d_id != d_id)
      record.d_id = d_id;
    if (record.d_message != pristine.d_message)
      record.d_message = pristine.d_message;
  }
  // Held here too: a listener may end this behaviour.
  rf<AchieveGoalSuccessEvent> event = d_successEvent;
  emitTo(achieveGoal_success_signal, event);
}

rf<AST::Node> Behavior::getStep(int step) const {
  if (!d_tree || step < 0 || static_cast<unsigned>(step) >= d_tree->size())
    return rf<AST::Node>();
  return d_tree->getChild(static_cast<unsigned>(step));
}

bool Behavior::achieveGoal() {
  touch();
  if (progressHeard())
    publishProgress(new AchieveGoalStartEvent(d_type, d_id));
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
    if (result)
      publishSuccess();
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
    // Held by the step throughout: the step tree is built once and never changed while it runs.
    AST::Node& slot = **(step.begin() + s);
    if (slot.empty())
      continue;
    ++served;
    rf<StateNode> goal = generateGoal(stepIndex, s);
    assert(goal && "g");
    for (rf<AST::Node> const& node : slot) {
      Behavior& child = behaviorOf(node);
      refresh(child, time);
      child.setGoal(goal);
    }
    rank(slot);
    if (!behaviorOf(*slot.begin()).d_capability.isCapable()) {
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
      if (!child.d_capability.isCapable())
        continue;
      child.touch();
      if (child.achieveGoal()) {
        chosen = &child;
        d_lastChosen.push_back(&child);
        break;
      }
    }
    for (rf<AST::Node> const& node : *slot)
      if (&behaviorOf(node) != chosen)
        resetChild(behaviorOf(node));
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
      resetChild(behaviorOf(node));
}

void Behavior::resetChild(Behavior& child) {
  if (!child.d_resetDone)
    child.reset();
}

bool Behavior::doCurrentStep() {
  try {
    if (progressHeard())
      publishProgress(new CurrentStepStartEvent(d_type, d_id, static_cast<unsigned>(d_curStep)));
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
      if (progressHeard())
        publishProgress(new BehaviorEvent(d_type, d_id,
                                          ": no behavior is capable in slot " + std::to_string(d_curStep) +
                                              "-" + std::to_string(badSlot)));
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
    if (progressHeard())
      publishProgress(new NextStepStartEvent(d_type, d_id, static_cast<unsigned>(next)));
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
    if (progressHeard())
      publishProgress(new LastChosenStartEvent(d_type, d_id));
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
        if (result) {
          child.touch();
          result = child.achieveGoal();
        }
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
    if (d_tree)
      for (rf<AST::Node> const& step : *d_tree)
        resetStep(*step);
    d_resetDone = true;
  } catch (NaltException* e) {
    NALT_PASS_ON(e);
  }
}

} // namespace nalt

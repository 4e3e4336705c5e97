/*
 * Checks that a say behavior turns its goal's text into a say action for the cycle, and that it
 * refuses text the server would not deliver. Each test hands a goal to run() and then asks said(),
 * which looks in the static collection of behaviors with an action command before reading the
 * action itself. That collection outlives a test, so the fixture clears it on both sides.
 */
#include "Behavior/PrimitiveBehavior/Say/Say.hh"

#include "Cerebellum/Action.hh"
#include "SlotGoal/SlotGoal.hh"
#include "support/ConfText.hh"

#include <gtest/gtest.h>

#include <string>

namespace {

class SayTest : public ::testing::Test {
protected:
  SayTest() {
    testsupport::useConf("<conf/>");
    say = new vorn::Say("say", "tree");
    nalt::Behavior::s_actionCommandBehaviors.clear();
  }
  ~SayTest() override { nalt::Behavior::s_actionCommandBehaviors.clear(); }

  bool run(nalt::rf<nalt::StateNode> const& goal) {
    say->setGoal(goal);
    return say->achieveGoal();
  }
  // The text said this cycle; "-" when nothing is.
  std::string said() const {
    // Membership is checked first, because d_actionCommand alone doesn't tell whether the action
    // belongs to this cycle.
    if (!nalt::Behavior::s_actionCommandBehaviors.count(say))
      return "-";
    nalt::rf<nalt::SayAction> action = nalt::rf_dynamic_cast<nalt::SayAction>(say->d_actionCommand);
    return action ? action->d_text : "not a say action";
  }

  nalt::rf<nalt::Behavior> say;
};

} // namespace

TEST_F(SayTest, SaysTheGoalsTextWhenThereIsOne) {
  EXPECT_EQ("Say", say->d_type);
  nalt::ConfidenceInterval capability = say->getCapability(nullptr, nullptr);
  EXPECT_EQ(1.0, capability.d_value);
  EXPECT_EQ(0.0, capability.d_spread);
  EXPECT_FALSE(say->getCurrentState());

  vorn::SlotGoal goal("Say", "", {});
  EXPECT_TRUE(run(goal.goal()));
  EXPECT_EQ("-", said());

  goal.setText("2!3ZaB#&*e");
  EXPECT_TRUE(run(goal.goal()));
  EXPECT_EQ("2!3ZaB#&*e", said());

  // A goal without the variable says nothing.
  nalt::Behavior::s_actionCommandBehaviors.clear();
  // The text said above would still be registered here without the clearing, and said() would
  // return it.
  EXPECT_TRUE(run(vorn::SlotGoal({"Other"}).goal()));
  EXPECT_EQ("-", said());
}

TEST_F(SayTest, ATextTheServerWouldNotPassOnIsNotSaid) {
  // Too long (the server drops it for everybody) or able to break the framing of the whole cycle.
  for (std::string text :
       {std::string(21, 'a'), std::string("a b"), std::string("a)(b"), std::string("a\"")}) {
    SCOPED_TRACE(text);
    testing::internal::CaptureStderr();
    // A refused text makes the run fail and registers nothing, so the collection stays empty from
    // one text to the next without clearing.
    EXPECT_FALSE(run(vorn::SlotGoal("Say", text, {}).goal()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("(Say) Not said"));
    EXPECT_EQ("-", said());
  }
}

/*
 * Tests the Beam leaf, which turns a goal's X, Y and Z ranges into a BeamAction, and BeamTo, which
 * chooses the position to beam to from the configuration. For Beam the path is setGoal, then run
 * or achieveGoal, and the results show up in two places: the static list of behaviours with a
 * pending command, and the beams the localiser was told of. Both outlive a single leaf, so tests
 * clear them or call reset between cases. For BeamTo the world state fed in through receive
 * decides which configured position, capability and commitment come out.
 */
#include "Behavior/Beam.hh"
#include "PrimitiveFixture.hh"

#include <cmath>
#include <gmock/gmock.h>

using namespace nalt;
using behaviortest::PrimitiveFixture;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

/// A goal of one disjunct holding one conjunct with the given ranges.
rf<StateNode> goalOf(std::vector<std::tuple<std::string, double, double>> const& vars) {
  // The conjunct is added before any variable, so goalOf({}) still yields one disjunct with one
  // empty conjunct, unlike a bare StateNode, which has no disjunct at all.
  rf<StateNode> goal = new StateNode();
  rf<AndNode> conjunct = goal->addDisjunct()->addConjunct();
  for (auto const& [name, low, high] : vars)
    conjunct->addVar(name, low, high);
  return goal;
}

// Looks the leaf up in the static list by pointer, so a second leaf with the same id would not be
// mistaken for it.
bool pending(rf<Behavior> const& b) {
  return Behavior::s_actionCommandBehaviors.count(b) == 1;
}

// Without a BeamAction the result is all NaN, which equals no expected position. The caller's
// comparison then fails too, instead of a null pointer being followed.
Eigen::Vector3d commanded(rf<Behavior> const& b) {
  rf<BeamAction> action = rf_dynamic_cast<BeamAction>(b->d_actionCommand);
  EXPECT_TRUE(action);
  return action ? action->d_position : Eigen::Vector3d::Constant(NAN);
}

class BeamTest : public PrimitiveFixture {};

// A range is reduced to its middle and then clamped: x to -15..0, y to -10..10. For example
// -20..-18 has the middle -19 and becomes -15, and 1..3 has the middle 2 and becomes 0. The angle
// passes through as given, even 400.
TEST_F(BeamTest, BeamsToTheGoalClampedToWhereTheServerPutsThePlayer) {
  struct Case {
    double xLow, xHigh, y, angle;
    Eigen::Vector3d expected;
  } cases[] = {
      {-3, -1, 1, 90, {-2, 1, 90}},
      {-15, -15, 10, -180, {-15, 10, -180}},
      // Past the halfway line, the goal line and the side lines of a 30 x 20 field.
      {1, 3, 0, 0, {0, 0, 0}},
      {-20, -18, 12, 45, {-15, 10, 45}},
      {-1, -1, -10.5, 400, {-1, -10, 400}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(testing::Message() << "goal x " << c.xLow << ".." << c.xHigh << ", y " << c.y);
    rf<Beam> beam = new Beam("beam");
    rf<StateNode> goal = goalOf({{"X", c.xLow, c.xHigh}, {"Y", c.y, c.y}, {"Z", c.angle, c.angle}});
    ConfidenceInterval capability = beam->setGoal(goal);
    EXPECT_EQ(1.0, capability.d_value);
    EXPECT_EQ(0.0, capability.d_spread);
    // Emptied after setGoal, so that the one beam counted below must come from achieveGoal.
    beams().clear();
    ASSERT_TRUE(beam->achieveGoal());
    // The localiser hears of it at once, with the position the command carries.
    ASSERT_EQ(1u, beams().size());
    EXPECT_EQ(c.expected, beams()[0]);
    EXPECT_EQ(c.expected, commanded(beam));
    EXPECT_TRUE(pending(beam));
    // The pending list is static; withdrawing the command here lets the next case start with
    // nothing listed.
    beam->reset();
  }
}

// A goal counts when X, Y and Z are all there and finite. The range 0..INFINITY has no finite
// middle, so it is refused just like a missing variable, with the value -1.
TEST_F(BeamTest, GoalWithoutAWholePositionIsNotCapableAndBeamsNothing) {
  struct Case {
    char const* what;
    rf<StateNode> goal;
  } cases[] = {
      {"empty goal", new StateNode()},
      {"no variables", goalOf({})},
      {"x only", goalOf({{"X", -1, -1}})},
      {"no angle", goalOf({{"X", -1, -1}, {"Y", 0, 0}})},
      {"no x", goalOf({{"Y", 0, 0}, {"Z", 0, 0}})},
      {"y not a number", goalOf({{"X", -1, -1}, {"Y", NAN, NAN}, {"Z", 0, 0}})},
      {"infinite angle", goalOf({{"X", -1, -1}, {"Y", 0, 0}, {"Z", 0, INFINITY}})},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    rf<Beam> beam = new Beam("beam");
    ConfidenceInterval capability = beam->setGoal(c.goal);
    EXPECT_EQ(-1.0, capability.d_value);
    EXPECT_FALSE(capability.isCapable());
    // achieveGoal is called despite the bad rating: it must refuse by itself and leave neither a
    // command, a list entry nor a message to the localiser.
    EXPECT_FALSE(beam->achieveGoal());
    EXPECT_TRUE(beams().empty());
    EXPECT_FALSE(beam->d_actionCommand);
    EXPECT_FALSE(pending(beam));
  }
}

// Follows one leaf through the life of its command: replaced by a second run, withdrawn by reset,
// dropped by clearActionCommands and listed again by a later run.
TEST_F(BeamTest, OneCommandPerCycleWithdrawnByReset) {
  rf<Beam> beam = new Beam("beam", "prim");
  EXPECT_EQ("Beam", beam->d_type);
  // Built like the factory builds it: the tree id comes from the tree later.
  EXPECT_EQ("", beam->d_behaviorTreeId);
  beam->setGoal(goalOf({{"X", -5, -5}, {"Y", 0, 0}, {"Z", 0, 0}}));
  ASSERT_TRUE(beam->run());
  // Nothing is cleared between the two runs, so the second command has to replace the first: the
  // list keeps one entry, and it carries (-6, 1, 30).
  beam->setGoal(goalOf({{"X", -6, -6}, {"Y", 1, 1}, {"Z", 30, 30}}));
  ASSERT_TRUE(beam->run());
  EXPECT_EQ(1u, Behavior::s_actionCommandBehaviors.size());
  EXPECT_EQ(Eigen::Vector3d(-6, 1, 30), commanded(beam));
  beam->reset();
  EXPECT_TRUE(Behavior::s_actionCommandBehaviors.empty());
  // Reset of a leaf that sent nothing, and a second reset, change nothing.
  rf<Beam> other = new Beam("other");
  other->reset();
  beam->reset();
  EXPECT_TRUE(Behavior::s_actionCommandBehaviors.empty());
  // Over the next cycles: emptied for the new cycle, listed again, left by another leaf's reset,
  // withdrawn by its own.
  beam->setGoal(goalOf({{"X", -4, -4}, {"Y", 0, 0}, {"Z", 0, 0}}));
  ASSERT_TRUE(beam->run());
  EXPECT_TRUE(pending(beam));
  Behavior::clearActionCommands();
  EXPECT_FALSE(pending(beam));
  // Asks for x -3 after -4, because a place that is merely held is not beamed to again on the next
  // run.
  beam->setGoal(goalOf({{"X", -3, -3}, {"Y", 0, 0}, {"Z", 0, 0}}));
  ASSERT_TRUE(beam->run());
  EXPECT_TRUE(pending(beam));
  other->reset();
  EXPECT_TRUE(pending(beam));
  beam->reset();
  EXPECT_TRUE(Behavior::s_actionCommandBehaviors.empty());
  // The list must have let go of the leaf as well; one reference means that the local variable is
  // the sole owner again.
  EXPECT_EQ(1, beam->getRefCount());
}

// Repeated beams to one place are held back, so the steps are traced by message: 1 beams, 2 and 3
// hold, 4 beams because the place is new, 5 holds, 6 does not run, 7 beams because of that gap, 8
// holds.
TEST_F(BeamTest, BeamsOnceWhileHeldAndAgainAfterAPauseANewPlaceOrLong) {
  rf<Beam> beam = new Beam("beam");
  rf<StateNode> here = goalOf({{"X", -5, -5}, {"Y", 0, 0}, {"Z", 0, 0}});
  rf<StateNode> there = goalOf({{"X", -6, -6}, {"Y", 1, 1}, {"Z", 30, 30}});
  double now = 1;
  // Per message: the goal, whether the beam runs, whether a beam goes out.
  struct Step {
    rf<StateNode> goal;
    bool runs, beams;
  } steps[] = {
      {here, true, true},   {here, true, false},   {here, true, false}, {there, true, true},
      {there, true, false}, {there, false, false}, {there, true, true}, {there, true, false},
  };
  int message = 0;
  for (Step const& step : steps) {
    SCOPED_TRACE(testing::Message() << "message " << ++message);
    receive(now += 0.02, "(t 0.00) (pm BeforeKickOff)");
    // Cleared for each message, so that pending tells whether this very run issued a command and
    // not whether an earlier one did.
    Behavior::s_actionCommandBehaviors.clear();
    beams().clear();
    if (!step.runs)
      continue;
    beam->setGoal(step.goal);
    ASSERT_TRUE(beam->run());
    EXPECT_EQ(step.beams, pending(beam));
    EXPECT_EQ(step.beams ? 1u : 0u, beams().size());
  }
  // Held long enough, the same beam goes out again in case the server missed it.
  int sent = 0;
  // No goal is set in this loop; the leaf keeps the one from the last step. Message 7 sent the
  // latest beam, so exactly one more must fall within these s_rebeamMessages messages.
  for (int i = 0; i < Beam::s_rebeamMessages; ++i) {
    receive(now += 0.02, "(t 0.00) (pm BeforeKickOff)");
    Behavior::s_actionCommandBehaviors.clear();
    beam->run();
    sent += pending(beam);
  }
  EXPECT_EQ(1, sent);
}

// setGoal works without the localiser, but run throws, and it must do so without leaving a command
// behind on the leaf.
TEST_F(BeamTest, NeedsALocaliser) {
  Singleton<Localizer>::destroy();
  rf<Beam> beam = new Beam("beam");
  beam->setGoal(goalOf({{"X", -5, -5}, {"Y", 0, 0}, {"Z", 0, 0}}));
  EXPECT_THROW(beam->run(), std::runtime_error);
  EXPECT_FALSE(beam->d_actionCommand);
}

// The positions are kept as configured, so (2, 12, 45) comes back although it lies outside what
// Beam would send.
TEST_F(BeamTest, BeamToReadsThePlayersTwoPositions) {
  struct Case {
    unsigned unum;
    Eigen::Vector3d kickOff, other;
  } cases[] = {
      {3, {-0.5, 0, 0}, {-4, 3, 90}},
      // As configured; the beam clamps them.
      {7, {2, 12, 45}, {-20, -11, -30}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.unum);
    // The number has to be set before the BeamTo is built, since its constructor looks the
    // positions up by player number.
    model().setUnum(c.unum);
    rf<BeamTo> beamTo = new BeamTo("beamto", "prim");
    EXPECT_EQ("BeamTo", beamTo->d_type);
    EXPECT_EQ(c.kickOff, beamTo->getKickOffPosition());
    EXPECT_EQ(c.other, beamTo->getOtherPosition());
    ASSERT_TRUE(beamTo->d_tree);
    ASSERT_EQ(1u, beamTo->d_tree->size());
    // The tree is a single step with two slots; generateGoal is asked for both of them in the next
    // test.
    EXPECT_EQ(2u, beamTo->d_tree->getChild(0)->size());
  }
}

TEST_F(BeamTest, BeamToGoalFollowsWhoKicksOff) {
  // One BeamTo serves all the cases, so the goal has to follow the world at the time of the call
  // and cannot be settled on construction.
  rf<BeamTo> beamTo = new BeamTo("beamto", "prim");
  struct Case {
    std::string gameState;
    bool weGetKickOff;
    Eigen::Vector3d position;
  } cases[] = {
      {"(unum 3) (team left) (t 0.00) (pm BeforeKickOff)", true, {-0.5, 0, 0}},
      {"(t 5.00) (pm PlayOn)", false, {-4, 3, 90}},
      {"(t 6.00) (pm Goal_Right)", true, {-0.5, 0, 0}},
  };
  double now = 1;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.gameState);
    receive(now += 0.02, c.gameState);
    // Checks the world's own reading first, so that a misread message is not taken for a wrong
    // goal. Goal_Right gives the left team the kick-off.
    ASSERT_EQ(c.weGetKickOff, world().weGetKickOff());
    for (unsigned slot : {0u, 1u}) {
      rf<StateNode> goal = beamTo->generateGoal(0, slot);
      // Exact ranges, one disjunct holding one conjunct.
      ASSERT_EQ(1u, goal->size());
      ASSERT_EQ(1u, goal->getChild(0)->size());
      EXPECT_EQ(c.position, goal->getVector(""));
      // Equal bounds make the range a point, so its middle is the configured x itself.
      EXPECT_EQ(goal->findVar("X")->getLow(), goal->findVar("X")->getHigh());
    }
  }
}

// The cases build on each other: the team side arrives with the second message alone, and later
// modes such as Goal_Left become GOAL_US through it. Reordering them would change the expected
// modes.
TEST_F(BeamTest, BeamToIsCapableAndCommittedWhileTheGameStandsStill) {
  rf<BeamTo> beamTo = new BeamTo("beamto", "prim");
  struct Case {
    std::string gameState;
    Types::PlayMode mode;
    double value, spread;
    bool committed;
  } cases[] = {
      // No game state yet: committed, but not capable.
      {"", Types::UNKNOWN_PLAYMODE, 0, 0.2, true},
      {"(unum 3) (team left) (t 0.00) (pm BeforeKickOff)", Types::BEFORE_KICKOFF, 1, 0, true},
      {"(t 0.00) (pm KickOff_Left)", Types::KICKOFF_US, 0, 0.2, false},
      {"(t 5.00) (pm PlayOn)", Types::PLAY_ON, 0, 0.2, false},
      {"(t 6.00) (pm Goal_Left)", Types::GOAL_US, 1, 0, true},
      {"(t 9.00) (pm Goal_Right)", Types::GOAL_THEM, 1, 0, true},
      {"(t 12.00) (pm free_kick_left)", Types::FREEKICK_US, 0, 0.2, false},
  };
  double now = 1;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.gameState);
    if (!c.gameState.empty())
      receive(now += 0.02, c.gameState);
    else
      receive("(time (now " + std::to_string(now += 0.02) + "))");
    ASSERT_EQ(c.mode, world().getPlayMode());
    // Commitment is derived in update, so it has to run after the message and before d_committed
    // is read.
    beamTo->update();
    EXPECT_EQ(c.committed, beamTo->d_committed);
    // The goal is empty and the same in each case, so the differences in capability come from the
    // play mode.
    ConfidenceInterval capability = beamTo->setGoal(new StateNode());
    EXPECT_EQ(c.value, capability.d_value);
    EXPECT_EQ(c.spread, capability.d_spread);
  }
}

TEST_F(BeamTest, BeamToWithoutItsPositionsIsAConfigurationError) {
  // Ends the set-up made for this test before starting on another configuration; the test
  // framework calls TearDown again after the body, which ends the second one.
  TearDown();
  start("bad-primitives.xml", 3);
  struct Case {
    char const* id;
    char const* missing;
  } cases[] = {
      {"nowhere", "param/where[@wegetkickoff=1 and @unum=3]/@x"},
      {"halfwhere", "param/where[@wegetkickoff=0 and @unum=3]/@x"},
      {"noangle", "param/where[@wegetkickoff=1 and @unum=3]/@z"},
      {"wordy", "param/where[@wegetkickoff=0 and @unum=3]/@x"},
      {"otherplayer", "param/where[@wegetkickoff=1 and @unum=3]/@x"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.id);
    // The constructor itself must throw, so a wrong configuration shows up when the tree is built
    // and not at the first beam. The message has to name the behaviour, the tree, the player and
    // the path of the attribute that was not found.
    std::string error = naltError([&] { rf<BeamTo> b = new BeamTo(c.id, "bad"); });
    EXPECT_THAT(error, StartsWith(std::string("BeamTo behavior '") + c.id +
                                  "' in behavior tree 'bad' has no beam position for player 3"));
    EXPECT_THAT(error, HasSubstr(c.missing));
  }
  // Player 4 has its positions where player 3 has none.
  model().setUnum(4);
  EXPECT_EQ("", naltError([] { rf<BeamTo> b = new BeamTo("otherplayer", "bad"); }));
}

} // namespace

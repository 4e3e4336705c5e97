#include "Behavior/AssignRoles/AssignRoles.hh"

#include "Message/Message.hh"
#include "MessageReader/MessageReader.hh"
#include "Shape/Labels.hh"
#include "Shape/Round.hh"
#include "support/GoalRecorder.hh"
#include "support/PlayerScene.hh"
#include "support/RecordingDebugger.hh"
#include "support/TeamRoles.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::PlayerScene;
using testsupport::TeamRoles;
using vorn::AssignRoles;
using vorn::Message;

namespace {

// The roles of shirt numbers 2 to 11 in a role-assignment message of the left side.
std::vector<unsigned> rolesIn(std::string const& text) {
  vorn::MessageReader reader(text);
  EXPECT_EQ(Message::ROLE_ASSIGNMENT, reader.readMessageType());
  EXPECT_EQ(0u, reader.readSide());
  EXPECT_EQ(Message::TEAM_MARKER, reader.readUnsignedIntBits(16));
  std::vector<unsigned> roles;
  for (unsigned u = 2; u <= 11; ++u)
    roles.push_back(reader.readUnum());
  return roles;
}

std::vector<unsigned> const identity = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
std::vector<unsigned> const swapped = {2, 3, 4, 5, 6, 8, 7, 9, 10, 11};

/// The goalkeeper among eleven classes, everybody on the point of their role, in play.
class AssignRolesTest : public ::testing::Test {
protected:
  AssignRolesTest() : scene(1), team(scene) {
    scene.playMode(nalt::Types::PLAY_ON);
    team.everyoneOnTheirPoint();
    assign = new AssignRoles("assign", "keeper");
  }

  // What the behaviour gives its Say child at Clock time t.
  std::string said(double t) {
    scene.time(t);
    return testsupport::textOf(*assign->generateGoal(0, 0), "Say");
  }
  std::vector<unsigned> roles() const {
    std::vector<unsigned> roles;
    for (auto const& entry : assign->getRoles())
      if (entry.first >= 2)
        roles.push_back(entry.second);
    return roles;
  }

  PlayerScene scene;
  TeamRoles team;
  nalt::rf<AssignRoles> assign;
};

} // namespace

TEST_F(AssignRolesTest, CapableOnTheGoalkeeperOnceThePlayHasBegun) {
  EXPECT_TRUE(assign->getCapability(nullptr, nullptr).d_value >= 0.5);
  scene.playMode(nalt::Types::BEFORE_KICKOFF);
  EXPECT_FALSE(assign->getCapability(nullptr, nullptr).d_value >= 0.5);
}

TEST(AssignRolesElsewhere, NeverCapableOnAFieldPlayer) {
  PlayerScene scene(4);
  TeamRoles team(scene);
  scene.playMode(nalt::Types::PLAY_ON);
  nalt::rf<AssignRoles> assign = new AssignRoles("assign", "keeper");
  testing::internal::CaptureStderr();
  nalt::ConfidenceInterval capability = assign->getCapability(nullptr, nullptr);
  EXPECT_EQ("Only goalie (unum 1) should use the AssignRoles behavior\n",
            testing::internal::GetCapturedStderr());
  EXPECT_LT(capability.d_value + capability.d_spread, 0.5);
}

TEST_F(AssignRolesTest, SaysNothingWhileEveryoneHoldsTheirRole) {
  for (double t : {0.48, 3.02, 3.36, 3.84, 7.2})
    EXPECT_EQ("", said(t)) << t;
  EXPECT_EQ(identity, roles());
  EXPECT_EQ(11u, assign->getRoles().size());
}

TEST_F(AssignRolesTest, AChangeIsSaidInTheFirstRoleSlotAfterTheAssignPeriod) {
  team.standOn(7, 8);
  team.standOn(8, 7);
  // A role slot, but within the first assign period: nothing is even computed.
  EXPECT_EQ("", said(2.88));
  EXPECT_EQ(identity, roles());
  // Computed once the period has passed, but not the role slot.
  EXPECT_EQ("", said(3.02));
  EXPECT_EQ(swapped, roles());
  std::string text = said(3.36);
  EXPECT_EQ(10u, text.size());
  EXPECT_TRUE(Message::isSayable(text));
  EXPECT_EQ(swapped, rolesIn(text));
  // Said once; the next role slot lies within the assign period.
  EXPECT_EQ("", said(3.84));

  // Back on their own points: the change back is said once the period has passed again.
  team.everyoneOnTheirPoint();
  EXPECT_EQ("", said(6.24));
  EXPECT_EQ(swapped, roles());
  EXPECT_EQ(identity, rolesIn(said(6.72)));
}

TEST_F(AssignRolesTest, PlayersThatGetNoRoleKeepTheirs) {
  team.standOn(7, 8);
  team.standOn(8, 7);
  said(3.02);
  // Player 8 gone: roles 11 to 9 stay, 8 goes to 7 and 7 to 5 (the nearest left), and so on down;
  // nobody is left for role 2, and player 8's entry keeps the role it had.
  scene.mate(8).dead();
  said(3.36);
  EXPECT_EQ((std::vector<unsigned>{3, 5, 4, 7, 6, 8, 7, 9, 10, 11}), roles());
}

TEST_F(AssignRolesTest, DrawsEachRolesPlaceWithItsPlayer) {
  team.standOn(7, 8);
  team.standOn(8, 7);
  said(3.02); // debugger off: nothing drawn
  testsupport::RecordingDebugger& debugger = scene.debugger();
  EXPECT_TRUE(debugger.drawings().empty());
  debugger.start();
  said(3.04);
  std::vector<nalt::rf<nalt::Circle>> circles = debugger.shapesOf<nalt::Circle>();
  std::vector<nalt::rf<nalt::Annotation>> labels = debugger.shapesOf<nalt::Annotation>();
  ASSERT_EQ(10u, circles.size());
  ASSERT_EQ(10u, labels.size());
  for (unsigned i = 0; i < 10; ++i) {
    unsigned unum = i + 2;
    unsigned role = unum == 7 ? 8 : unum == 8 ? 7 : unum;
    EXPECT_EQ("Role.Position", circles[i]->getName());
    EXPECT_EQ(testsupport::rolePoint(role), circles[i]->getCentre());
    EXPECT_EQ(0.6, circles[i]->getRadius());
    EXPECT_EQ("Role.Unum", labels[i]->getName());
    EXPECT_EQ(std::to_string(unum), labels[i]->getText());
    EXPECT_EQ(testsupport::rolePoint(role), labels[i]->getPosition());
  }
}

#include "Behavior/Roll/Roll.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "support/JointTree.hh"

#include <Eigen/Geometry>
#include <cmath>
#include <cstring>

namespace {

/// A torso whose forward axis points `forwardUp` up (field z) or, when `side` is set, whose right
/// axis does; the element the behaviours read is set exactly.
Eigen::Matrix3d lying(double up, bool side = false) {
  Eigen::Matrix3d r;
  if (side) {
    r = Eigen::AngleAxisd(-std::asin(up), Eigen::Vector3d::UnitY()).toRotationMatrix();
    r(2, 0) = up;
  } else {
    r = Eigen::AngleAxisd(std::asin(up), Eigen::Vector3d::UnitX()).toRotationMatrix();
    r(2, 1) = up;
  }
  return r;
}

/// "win", a Dummy, offers the three get-ups in its first slot, each committed to its motion (which
/// repeats every 10 s, so it asks for commitment throughout) and passing that commitment on.
class GetUpTest : public testsupport::JointFixture {
protected:
  void SetUp() override {
    std::string xml = "<behavior id=\"win\" type=\"Dummy\"><slot index=\"0-0\">"
                      "<behavior refid=\"front\" commit=\"1\" scicc=\"1\"/>"
                      "<behavior refid=\"back\" commit=\"1\" scicc=\"1\"/>"
                      "<behavior refid=\"roll\" commit=\"1\" scicc=\"1\"/></slot></behavior>";
    for (char const* getUp : {"front:StandUpFront", "back:StandUpBack", "roll:Roll"}) {
      std::string id(getUp, std::strchr(getUp, ':'));
      xml += "<behavior id=\"" + id + "\" type=\"" + std::string(std::strchr(getUp, ':') + 1) +
             "\"><slot index=\"0-0\"><behavior refid=\"motion\" commit=\"1\"/></slot></behavior>";
    }
    xml += "<behavior id=\"motion\" type=\"JointTrajectories\"><param><trajectories>2: 0 0, 1 -20; 22: "
           "10;</trajectories></param><slot index=\"0-2\"><behavior refid=\"pid2\"/></slot></behavior>" +
           jointMovers();
    start(xml);
  }

  bool capable(std::string const& id) {
    nalt::rf<nalt::Behavior> b = getUp(id);
    return b->getCapability(b->getCurrentState(), new nalt::StateNode()).isCapable();
  }

  nalt::rf<nalt::Behavior> getUp(std::string const& id) {
    return nalt::BehaviorTree::s_behaviorTrees.at("t")->getBehaviors().at(id);
  }
};

TEST_F(GetUpTest, CapableByPostureExceptBeforeKickOff) {
  build();
  struct Case {
    char const* what;
    Eigen::Matrix3d torso;
    bool front, back, roll;
  } cases[] = {
      {"upright", Eigen::Matrix3d::Identity(), false, false, false},
      {"face down", lying(-1), true, false, false},
      {"nearly face down", lying(-0.91), true, false, false},
      {"at the front threshold", lying(-0.9), false, false, false},
      {"on the back", lying(0.95), false, true, false},
      {"at the back threshold", lying(0.9), false, false, false},
      {"on the right side", lying(0.95, true), false, false, true},
      {"on the left side", lying(-0.95, true), false, false, true},
      {"at the side threshold", lying(0.9, true), false, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setTorso(c.torso);
    receive(4.0, "PlayOn");
    EXPECT_EQ(c.front, capable("front"));
    EXPECT_EQ(c.back, capable("back"));
    EXPECT_EQ(c.roll, capable("roll"));
    receive(4.5, "BeforeKickOff");
    EXPECT_FALSE(capable("front") || capable("back") || capable("roll"));
  }
}

TEST_F(GetUpTest, CommitmentEndsByPostureTimeAndPlayMode) {
  struct Case {
    char const* what;
    char const* getUp;
    Eigen::Matrix3d from;
    double after;
    char const* playMode;
    Eigen::Matrix3d now;
    bool committed;
  } cases[] = {
      {"front: still down", "front", lying(-1), 0.5, "PlayOn", lying(-1), true},
      {"front: at the turn-over threshold", "front", lying(-1), 0.5, "PlayOn", lying(0.9), true},
      {"front: turned onto its back", "front", lying(-1), 0.5, "PlayOn", lying(0.95), false},
      {"front: 7 s", "front", lying(-1), 7.0, "PlayOn", lying(-1), true},
      {"front: past 7 s", "front", lying(-1), 7.001, "PlayOn", lying(-1), false},
      {"front: our goal", "front", lying(-1), 0.5, "Goal_Left", lying(-1), false},
      {"front: their goal", "front", lying(-1), 0.5, "Goal_Right", lying(-1), false},
      {"front: before kick-off", "front", lying(-1), 0.5, "BeforeKickOff", lying(-1), false},
      {"back: still down", "back", lying(1), 0.5, "PlayOn", lying(1), true},
      {"back: nearly face down", "back", lying(1), 0.5, "PlayOn", lying(-0.95), true},
      {"back: turned face down", "back", lying(1), 0.5, "PlayOn", lying(-0.99), false},
      {"back: 7 s", "back", lying(1), 7.0, "PlayOn", lying(1), true},
      {"back: past 7 s", "back", lying(1), 7.001, "PlayOn", lying(1), false},
      {"back: our goal", "back", lying(1), 0.5, "Goal_Left", lying(1), false},
      // Roll keeps its motion's commitment whatever happens.
      {"roll: past 7 s", "roll", lying(1, true), 7.001, "PlayOn", lying(1, true), true},
      {"roll: our goal", "roll", lying(1, true), 0.5, "Goal_Left", lying(-1), true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    nalt::rf<nalt::Behavior> win = build();
    setTorso(c.from);
    receive(10.0, "PlayOn");
    decide(win);
    ASSERT_EQ(1u, win->d_lastChosen.size());
    ASSERT_EQ(getUp(c.getUp), win->d_lastChosen[0]);
    setTorso(c.now);
    receive(10.0 + c.after, c.playMode);
    win->update();
    EXPECT_EQ(c.committed, getUp(c.getUp)->d_committed);
    TearDown();
  }
}

} // namespace

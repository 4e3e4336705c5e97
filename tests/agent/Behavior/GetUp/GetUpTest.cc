#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/Roll/Roll.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "StepTime/StepTime.hh"
#include "support/JointTree.hh"
#include "support/TestData.hh"

#include <Eigen/Geometry>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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

/// A torso whose right and forward axes point `right` and `forward` up (field z); its up axis takes
/// the rest, pointing up.
Eigen::Matrix3d tilted(double right, double forward) {
  Eigen::Vector3d fieldUp(right, forward, std::sqrt(1 - right * right - forward * forward));
  // Row 2 of the torso's rotation is the field's up axis in torso coordinates.
  return Eigen::Quaterniond::FromTwoVectors(fieldUp, Eigen::Vector3d::UnitZ()).toRotationMatrix();
}

/// The knees' perceived angles (degrees), both alike unless `right` is given.
std::string kneeAngles(double left, double right) {
  return "(HJ (n llj4) (ax " + std::to_string(left) + "))(HJ (n rlj4) (ax " + std::to_string(right) + "))";
}
std::string kneeAngles(double degrees) {
  return kneeAngles(degrees, degrees);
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
           "10;</trajectories></param><slot index=\"0-2\"><behavior refid=\"pid2\"/></slot>"
           "<slot index=\"0-8\"><behavior refid=\"pid8\"/></slot></behavior>" +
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

// Lying flat on a side counts at once; otherwise lying is more than 37 degrees from upright and no
// longer turning fast, and whichever of front, back and side points down most decides, so every
// lying pose, however tilted, has exactly one get-up.
TEST_F(GetUpTest, CapableByPostureExceptBeforeKickOff) {
  build();
  struct Case {
    char const* what;
    Eigen::Matrix3d torso;
    double turning; // degrees a second
    bool front, back, roll;
  } cases[] = {
      {"upright", Eigen::Matrix3d::Identity(), 0, false, false, false},
      {"face down", lying(-1), 0, true, false, false},
      {"face down, still falling", lying(-1), 90, true, false, false},
      {"leaning 45 degrees forward, still falling", tilted(0, -0.71), 90, false, false, false},
      {"on the back", lying(0.95), 0, false, true, false},
      {"on the right side", lying(0.95, true), 0, false, false, true},
      {"on the left side", lying(-0.95, true), 0, false, false, true},
      {"half on a side, still rolling", tilted(0.6, 0.7), -70, false, false, false},
      {"leaning 30 degrees forward", tilted(0, -0.5), 0, false, false, false},
      {"leaning 45 degrees forward", tilted(0, -0.71), 0, true, false, false},
      {"sitting up at 45 degrees", tilted(0, 0.71), 0, false, true, false},
      {"leaning 45 degrees sideways", tilted(0.71, 0), 0, false, false, true},
      {"half on the back, half on the side", tilted(0.6, 0.7), 0, false, true, false},
      {"half on the side, half on the back", tilted(-0.7, 0.6), 0, false, false, true},
      {"half on the front, half on the side", tilted(0.65, -0.7), 0, true, false, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setTorso(c.torso);
    std::string const gyro = "(GYR (n torso) (rt " + std::to_string(c.turning) + " 0 0))";
    receive(4.0, "PlayOn", gyro);
    EXPECT_EQ(c.front, capable("front"));
    EXPECT_EQ(c.back, capable("back"));
    EXPECT_EQ(c.roll, capable("roll"));
    receive(4.5, "BeforeKickOff");
    EXPECT_FALSE(capable("front") || capable("back") || capable("roll"));
  }
}

// Upright on both knees (each knee folded and down near its foot) the body is down on its front:
// the gait cannot stand it from there. A leg that stands, steps or squats keeps its knee well above
// its foot, and straight legs stretched out in front are sitting, not kneeling.
TEST_F(GetUpTest, KneelingUprightIsDownOnItsFront) {
  build();
  using P = vorn::GetUp::Posture;
  struct Case {
    char const* what;
    Eigen::Matrix3d torso;
    double left[3], right[3]; // hip pitch, knee, ankle pitch, degrees
    double turning;           // degrees a second
    P posture;
  } cases[] = {
      {"kneeling upright", Eigen::Matrix3d::Identity(), {0, -100, -45}, {0, -100, -45}, 0, P::Front},
      {"kneeling, leaning 30 degrees back", tilted(0, 0.5), {-20, -110, -45}, {-20, -110, -45}, 0, P::Front},
      {"kneeling, leaning 30 degrees forward", tilted(0, -0.5), {30, -95, -30}, {30, -95, -30}, 0, P::Front},
      {"kneeling, still falling",
       Eigen::Matrix3d::Identity(),
       {0, -100, -45},
       {0, -100, -45},
       90,
       P::Falling},
      {"standing", Eigen::Matrix3d::Identity(), {0, 0, 0}, {0, 0, 0}, 0, P::Up},
      {"the gait's stance", Eigen::Matrix3d::Identity(), {34, -68, 34}, {34, -68, 34}, 0, P::Up},
      {"walking mid-step", tilted(0, -0.3), {25, -60, 30}, {50, -95, 45}, 0, P::Up},
      {"on one foot, the other folded behind",
       Eigen::Matrix3d::Identity(),
       {0, 0, 0},
       {0, -110, -45},
       0,
       P::Up},
      {"squatting, feet under the hips",
       Eigen::Matrix3d::Identity(),
       {100, -120, 45},
       {100, -120, 45},
       0,
       P::Up},
      {"sitting, legs stretched out", Eigen::Matrix3d::Identity(), {90, 0, 0}, {90, 0, 0}, 0, P::Up},
  };
  double now = 4.0;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    setTorso(c.torso);
    std::string message = "(GYR (n torso) (rt " + std::to_string(c.turning) + " 0 0))";
    for (auto const& [side, leg] : {std::pair{"l", c.left}, std::pair{"r", c.right}})
      for (int i = 0; i < 3; ++i)
        message += "(HJ (n " + std::string(side) + "lj" + std::to_string(i + 3) + ") (ax " +
                   std::to_string(leg[i]) + "))";
    // A new cycle: the body's pose follows the joints.
    receive(now += 0.02, "PlayOn", message);
    EXPECT_EQ(c.posture, vorn::GetUp::posture());
    EXPECT_EQ(c.posture == P::Front, capable("front"));
  }
}

// The roll's motion is written for lying on the right side (right axis down) and plays mirrored on
// the left; the side is read as the motion starts and kept while it is committed.
TEST_F(GetUpTest, RollMirrorsItsMotionOnTheLeftSide) {
  nalt::rf<nalt::Behavior> win = build();
  nalt::rf<vorn::JointTrajectories> motion = nalt::rf_dynamic_cast<vorn::JointTrajectories>(getUp("motion"));
  ASSERT_TRUE(motion);
  struct Step {
    char const* what;
    double now;
    Eigen::Matrix3d torso;
    bool mirrored;
  } const steps[] = {
      {"right side down: as written", 10, lying(-0.95, true), false},
      {"half a second in", 10.5, lying(-0.95, true), false},
      {"turned onto the left side in the first round: kept", 12, lying(0.95, true), false},
      {"left side down once the first round has played", 20.5, lying(0.95, true), true},
      {"right side down again", 21, lying(-0.95, true), false},
  };
  for (Step const& s : steps) {
    SCOPED_TRACE(s.what);
    setTorso(s.torso);
    receive(s.now, "PlayOn");
    std::array<double, nalt::Types::NJOINTS> speeds = decide(win);
    EXPECT_EQ(getUp("roll"), win->d_lastChosen.at(0));
    EXPECT_EQ(s.mirrored, motion->isMirrored());
    // The hip yaw-pitch of the side the motion plays on moves (once the motion has left its first
    // point, 0); the other holds 0.
    double const moved = s.mirrored ? speeds[nalt::Types::RLEG1] : speeds[nalt::Types::LLEG1];
    double const held = s.mirrored ? speeds[nalt::Types::LLEG1] : speeds[nalt::Types::RLEG1];
    if (s.now > steps[0].now) {
      EXPECT_LT(moved, 0);
    }
    EXPECT_EQ(0, held);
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
      // Roll keeps its motion's commitment whatever happens (its motion gives no "flatat":
      // FallingRollTest).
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

/// The front get-up after a fall, after the back get-up's fold and after the roll: "front" plays
/// "frontmotion" (joint 2 moves), or the body's "front.fall" (joint 8 moves) where the body has it and
/// the robot fell, or the body's "front.fold" (joint 3 moves) where the body has it and the back
/// get-up handed over, or its "front.tuckedfold" (joint 6 moves) where it has that and the back round
/// began with the knees tucked ("back" names -80 degrees), or its "front.fastfold" (joint 7 moves) where it
/// has that and the fold turns faster than the 550 deg/s it names. "back" and "roll" play rounds of 0.4 s
/// that move no joint; "stance" ranks below the get-ups, as the gait does. "front" also names "front.kneel"
/// as its motion from the knees: the body's (joint 4 moves) or the tree's (joint 10 moves) where either has
/// it.
class FrontStartTest : public testsupport::JointFixture {
protected:
  /// `bodyMotions`: which of "fall", "fold", "tuckedfold" and "fastfold" the body has ("unratedfastfold":
  /// that one without its rate), and "tree" where the tree holds a
  /// motion after a fall; `fallChildren`: more children of the motion after a fall ("settle",
  /// "bentknees", "straightknees"; the tree's where the body has none).
  /// `kneelChildren`: the children of the motion from the knees ("foldedknees"), where `bodyMotions`
  /// holds "kneel" (the body's) or "treekneel" (the tree's). `frontParams`: more of the front get-up's
  /// parameters; `slotChildren`: more children of the slot's motion.
  void start(std::string const& bodyMotions, std::string const& fallChildren = "",
             std::string const& kneelChildren = "", std::string const& headDownChildren = "",
             std::string const& frontParams = "", std::string const& slotChildren = "") {
    auto const has = [&](std::string const& word) {
      return (" " + bodyMotions + " ").find(" " + word + " ") != std::string::npos;
    };
    std::string body = "<xi:include href=\"" + testsupport::dataPath("../../conf/agentmodel.xml") + "\"/>";
    for (char const* kind : {"fall:8", "fold:3", "tuckedfold:6", "fastfold:7", "kneel:4", "headdown:12"}) {
      std::string name(kind, std::strchr(kind, ':'));
      std::string const more = name == "fall"                    ? fallChildren
                               : name == "kneel"                 ? kneelChildren
                               : name == "headdown"              ? headDownChildren
                               : name == "fastfold" && has(name) ? "<fastfold>550</fastfold>"
                                                                 : "";
      if (has(name) || (name == "fastfold" && has("unratedfastfold")))
        body += "<motion id=\"front." + name + "\">" + more + "<symmetric>0</symmetric><trajectories>" +
                (std::strchr(kind, ':') + 1) + ": 0 0, 1 -20; 22: 2;</trajectories></motion>";
    }
    // "tree": the tree holds a motion after a fall (joint 9 moves) for bodies without their own.
    bool const shared = has("tree");
    std::string xml = "<behavior id=\"win\" type=\"Dummy\"><slot index=\"0-0\">"
                      "<behavior refid=\"front\" commit=\"1\" scicc=\"1\"/>"
                      "<behavior refid=\"back\" commit=\"1\" scicc=\"1\"/>"
                      "<behavior refid=\"roll\" commit=\"1\" scicc=\"1\"/>"
                      "<behavior refid=\"stance\"/></slot></behavior>"
                      "<behavior id=\"stance\" type=\"ArmsDown\"><param><capability high=\"1\"/></param>" +
                      jointSlots() + "</behavior>";
    xml += "<behavior id=\"front\" type=\"StandUpFront\"><param><capability high=\"2\"/>"
           "<fallmotion>front.fall</fallmotion><foldmotion>front.fold</foldmotion>"
           "<kneelmotion>front.kneel</kneelmotion><tuckedfoldmotion>front.tuckedfold</tuckedfoldmotion>"
           "<headdownmotion>front.headdown</headdownmotion><fastfoldmotion>front.fastfold</fastfoldmotion>" +
           frontParams +
           "</param>"
           "<slot index=\"0-0\"><behavior refid=\"frontmotion\" commit=\"1\"/></slot></behavior>"
           "<behavior id=\"frontmotion\" type=\"JointTrajectories\"><param>" +
           slotChildren +
           "<trajectories>2: 0 0, 1 -20; 22: 2;"
           "</trajectories></param><slot index=\"0-2\"><behavior refid=\"pid2\"/></slot>"
           "<slot index=\"0-3\"><behavior refid=\"pid3\"/></slot>"
           "<slot index=\"0-4\"><behavior refid=\"pid4\"/></slot>"
           "<slot index=\"0-6\"><behavior refid=\"pid6\"/></slot>"
           "<slot index=\"0-7\"><behavior refid=\"pid7\"/></slot>"
           "<slot index=\"0-8\"><behavior refid=\"pid8\"/></slot>"
           "<slot index=\"0-9\"><behavior refid=\"pid9\"/></slot>"
           "<slot index=\"0-10\"><behavior refid=\"pid10\"/></slot>"
           "<slot index=\"0-12\"><behavior refid=\"pid12\"/></slot></behavior>";
    if (shared)
      xml += "<behavior id=\"front.fall\" type=\"JointTrajectories\"><param>" + fallChildren +
             "<trajectories>9: 0 0, 1 -20; 22: 2;</trajectories></param></behavior>";
    if (has("treekneel"))
      xml += "<behavior id=\"front.kneel\" type=\"JointTrajectories\"><param>" + kneelChildren +
             "<trajectories>10: 0 0, 1 -20; 22: 2;</trajectories></param></behavior>";
    for (char const* getUp : {"back:StandUpBack", "roll:Roll"}) {
      std::string id(getUp, std::strchr(getUp, ':'));
      xml += "<behavior id=\"" + id + "\" type=\"" + std::string(std::strchr(getUp, ':') + 1) +
             "\"><param><capability high=\"2\"/>" + (id == "back" ? "<tuckedknees>-80</tuckedknees>" : "") +
             "</param><slot index=\"0-0\"><behavior refid=\"" + id +
             "motion\" commit=\"1\"/></slot></behavior>" + "<behavior id=\"" + id +
             "motion\" type=\"JointTrajectories\"><param><trajectories>22: 0.4;" +
             "</trajectories></param></behavior>";
    }
    JointFixture::start(xml + jointMovers(), body);
  }

  /// The joint each motion moves: the slot's, the body's after the fold, after a tucked fold, after a
  /// fast fold, after a fall and from the knees, and the tree's after a fall and from the knees.
  enum Moves {
    Own = nalt::Types::LLEG1,
    Fold = nalt::Types::LLEG2,
    TuckedFold = nalt::Types::LLEG5,
    FastFold = nalt::Types::LLEG6,
    Fall = nalt::Types::RLEG1,
    Shared = nalt::Types::RLEG2,
    Kneel = nalt::Types::LLEG3,
    SharedKneel = nalt::Types::RLEG3,
    HeadDown = nalt::Types::RLEG5
  };

  /// Only the joint of the motion that plays moves.
  static void expectOnlyMoves(std::array<double, nalt::Types::NJOINTS> const& speeds, Moves moves) {
    for (Moves joint : {Own, Fold, TuckedFold, FastFold, Fall, Shared, Kneel, SharedKneel, HeadDown}) {
      if (joint == moves)
        EXPECT_LT(speeds[joint], 0) << "joint " << joint;
      else
        EXPECT_EQ(0, speeds[joint]) << "joint " << joint;
    }
  }

  /// What came before the front get-up: a fall, the back get-up's fold, the roll, or a front try (after
  /// a fall or after the fold) that left the body lying.
  enum Before { Fell, AfterBack, AfterRoll, AgainAfterFall, AgainAfterFold };

  /// Leads `win` to a front start (`before`, the knees at `knees` degrees, the clock from `base`, the
  /// forward axis `forwardUp` up as it starts) and gives the joint speeds half a second into it. After
  /// the roll the knees were at `rollKnees` while the body lay on its side; `headDown`: its up axis
  /// pointing down then, hips above the head; `turning`: degrees a second the body turns as it starts.
  std::array<double, nalt::Types::NJOINTS> frontSpeeds(nalt::rf<nalt::Behavior> const& win, double base,
                                                       Before before, double knees, double rollKnees = 0,
                                                       double forwardUp = -1, bool headDown = false,
                                                       double turning = 0) {
    std::string knee = kneeAngles(before == Before::AfterRoll ? rollKnees : knees);
    auto decideAt = [&](double at, Eigen::Matrix3d const& torso, double turning = 0) {
      setTorso(torso);
      receive(base + at, "PlayOn", "(GYR (n torso) (rt " + std::to_string(turning) + " 0 0))" + knee);
      return decide(win);
    };
    double faceDownAt = 0;
    if (before == Before::AfterRoll) {
      // On its side, then turning onto the front as the roll ends: the knees straighten on the way.
      decideAt(0, lying(-0.95, true));
      EXPECT_EQ("roll", win->d_lastChosen.at(0)->d_id);
      decideAt(0.3, lying(-0.95, true));
      knee = kneeAngles(knees);
      decideAt(0.5, tilted(0.65, -0.7), 90);
      faceDownAt = 0.9;
    } else if (before == Before::AfterBack) {
      decideAt(0, lying(1));
      decideAt(0.5, lying(1));
      faceDownAt = 0.52;
    } else if (before == Before::AgainAfterFold) {
      // The back get-up's fold, then a front get-up whose round ends with the body lying, a little turned.
      decideAt(0, lying(1));
      decideAt(0.5, lying(1));
      decideAt(0.52, lying(-1));
      decideAt(2.4, lying(-1));
      decideAt(2.6, tilted(0.65, -0.7), 90);
      faceDownAt = 3.1;
    } else if (before == Before::AgainAfterFall) {
      decideAt(0, lying(-1));
      decideAt(1.9, lying(-1));
      decideAt(2.1, tilted(0.65, -0.7), 90);
      faceDownAt = 2.6;
    }
    decideAt(faceDownAt,
             headDown
                 ? Eigen::Matrix3d(Eigen::AngleAxisd(-M_PI - std::asin(forwardUp), Eigen::Vector3d::UnitX()))
                 : lying(forwardUp),
             turning);
    EXPECT_EQ("front", win->d_lastChosen.at(0)->d_id);
    return decideAt(faceDownAt + 0.5, lying(-1));
  }
};

// A robot that fell onto its front plays the body's motion after a fall; one that the back get-up
// turned face down plays the body's motion after the fold, unless a front get-up fell back into that
// back get-up; one that the roll left there, or that a front get-up left lying (within a second), plays
// the slot's motion, as does a body without the motion a start asks for. The choice holds while the get-up
// plays on, into a second round.
TEST_F(FrontStartTest, PlaysTheMotionOfHowTheGetUpStarts) {
  struct Decision {
    double at;
    Eigen::Matrix3d torso;
    double turning; // degrees a second
  };
  struct Case {
    char const* what;
    char const* bodyMotions;
    std::vector<Decision> before;
    double faceDownAt;
    Moves moves;
  };
  Eigen::Matrix3d const upright = Eigen::Matrix3d::Identity();
  std::vector<Decision> const afterBack = {{0, lying(1), 0}, {0.5, lying(1), 0}};
  Case const cases[] = {
      {"fell onto its front", "fall fold", {}, 0, Fall},
      {"the back get-up turned it face down", "fall fold", afterBack, 0.52, Fold},
      {"the back get-up turned it face down, no motion after the fold", "fall", afterBack, 0.52, Own},
      {"the roll left it turning, then face down",
       "fall fold",
       {{0, lying(-0.95, true), 0},
        {0.3, lying(-0.95, true), 0},
        {0.5, tilted(0.65, -0.7), 90},
        {0.9, tilted(0.65, -0.7), 90}},
       1.2,
       Own},
      {"the front get-up after the fall left it lying",
       "fall fold",
       {{0, lying(-1), 0}, {1.9, lying(-1), 0}, {2.1, tilted(0.65, -0.7), 90}},
       2.6,
       Own},
      {"the front get-up after the fold left it lying",
       "fall fold",
       {{0, lying(1), 0},
        {0.5, lying(1), 0},
        {0.52, lying(-1), 0},
        {2.4, lying(-1), 0},
        {2.6, tilted(0.65, -0.7), 90}},
       3.1,
       Own},
      {"the front get-up after the fold fell back, the back get-up folded again",
       "fall fold",
       {{0, lying(1), 0},
        {0.5, lying(1), 0},
        {0.52, lying(-1), 0},
        {2.0, lying(-1), 0},
        {2.6, lying(1), 0},
        {3.0, lying(1), 0}},
       3.02,
       Own},
      {"a front get-up long before the back get-up",
       "fall fold",
       {{0, lying(-1), 0}, {1.0, lying(-1), 0}, {1.5, upright, 0}, {3.0, lying(1), 0}, {3.5, lying(1), 0}},
       3.52,
       Fold},
      {"stood for more than a second since the back get-up",
       "fall fold",
       {{0, lying(1), 0}, {0.5, upright, 0}, {1.0, upright, 0}},
       1.6,
       Fall},
      {"the body has neither motion", "", {}, 0, Own},
      {"the body has neither motion, after the back get-up", "", afterBack, 0.52, Own},
      {"only a motion after the fold: fell onto its front", "fold", {}, 0, Own},
      {"only a motion after the fold: after the back get-up", "fold", afterBack, 0.52, Fold},
  };
  // The record of the last back get-up or roll belongs to the process: each case plays at a time of
  // its own, later than any other test's.
  double base = 1000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.bodyMotions);
    nalt::rf<nalt::Behavior> win = build();
    auto decideAt = [&](double at, Eigen::Matrix3d const& torso, double turning) {
      setTorso(torso);
      receive(base + at, "PlayOn", "(GYR (n torso) (rt " + std::to_string(turning) + " 0 0))");
      return decide(win);
    };
    for (Decision const& d : c.before)
      decideAt(d.at, d.torso, d.turning);
    decideAt(c.faceDownAt, lying(-1), 0);
    ASSERT_EQ("front", win->d_lastChosen.at(0)->d_id);
    // Half a second into the first round and into the second.
    for (double into : {0.5, 2.5}) {
      std::array<double, nalt::Types::NJOINTS> speeds = decideAt(c.faceDownAt + into, lying(-1), 0);
      ASSERT_EQ("front", win->d_lastChosen.at(0)->d_id);
      for (Moves joint : {Own, Fold, Fall}) {
        if (joint == c.moves)
          EXPECT_LT(speeds[joint], 0) << into << " s in, joint " << joint;
        else
          EXPECT_EQ(0, speeds[joint]) << into << " s in, joint " << joint;
      }
    }
    TearDown();
  }
}

// A body whose motion after a fall names a wait starts that get-up once it rests face down: flat on
// its front, or propped up (more than 60 degrees from upright) and turning slowly; a slow lean just
// past 37 degrees waits, at most the named time from the first moment it counted as lying. Bodies
// without the wait, and front get-ups that carry on from another get-up, start at once.
TEST_F(FrontStartTest, MotionAfterAFallWaitsForTheBodyToRest) {
  struct Decision {
    double at;
    Eigen::Matrix3d torso;
    double turning; // degrees a second
  };
  struct Case {
    char const* what;
    char const* settle;
    std::vector<Decision> decisions;
    double frontFrom; // the first decision's time the front get-up is chosen at; negative: none
  };
  Eigen::Matrix3d const leaning = tilted(0, -0.62), propped = tilted(0, -0.88);
  Case const cases[] = {
      {"flat on its front at once", "0.8", {{0, lying(-0.95), 200}}, 0},
      {"a slow lean, then flat",
       "0.8",
       {{0, leaning, 20}, {0.2, leaning, 50}, {0.4, tilted(0, -0.8), 80}, {0.5, lying(-0.95), 200}},
       0.5},
      {"a slow lean that stays: the wait runs out",
       "0.8",
       {{0, leaning, 20}, {0.4, leaning, 20}, {0.78, leaning, 20}, {0.82, leaning, 20}},
       0.82},
      {"the wait counts from the first moment lying, across a faster turn",
       "0.8",
       {{0, leaning, 20}, {0.4, tilted(0, -0.7), 90}, {0.6, leaning, 20}, {0.82, leaning, 20}},
       0.82},
      {"propped up and still", "0.8", {{0, propped, 10}}, 0},
      {"propped up, still turning", "0.8", {{0, propped, 45}, {0.3, propped, 45}, {0.4, propped, 10}}, 0.4},
      {"no wait named: a slow lean starts it", "", {{0, leaning, 20}}, 0},
      {"a wait of 0 s: a slow lean starts it", "0", {{0, leaning, 20}}, 0},
      {"after the back get-up's fold: at once",
       "0.8",
       {{0, lying(1), 0}, {0.5, lying(1), 0}, {0.52, leaning, 20}},
       0.52},
  };
  double base = 5000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start("fall", *c.settle ? std::string("<settle>") + c.settle + "</settle>" : "");
    nalt::rf<nalt::Behavior> win = build();
    for (Decision const& d : c.decisions) {
      SCOPED_TRACE(d.at);
      setTorso(d.torso);
      receive(base + d.at, "PlayOn", "(GYR (n torso) (rt " + std::to_string(d.turning) + " 0 0))");
      decide(win);
      std::string const chosen = win->d_lastChosen.at(0)->d_id;
      bool const lyingOnBack = d.torso(2, 1) > 0.9;
      if (lyingOnBack)
        continue;
      EXPECT_EQ(d.at >= c.frontFrom ? "front" : "stance", chosen);
    }
    TearDown();
  }
}

// A body whose motion after a fall names a knee angle plays it only after a fall with the knees
// straighter than that (as the trials tip the robot; "bentknees") or only after one with them bent
// further ("straightknees"; as from the gait's bent stance); other falls get the slot's motion. One
// that serves tries again ("again") also plays where a front get-up from the back get-up's fold left the
// body lying with such knees, not after a try from a fall. Other starts keep their motions.
TEST_F(FrontStartTest, MotionAfterAFallServesTheKneesItNames) {
  struct Case {
    char const* what;
    char const* fallChildren;
    bool afterBack;
    double knees; // degrees
    Moves moves;
    char const* motions = "fall fold";
    // A front get-up left the body lying first: one from the back get-up's fold, or one after a fall.
    enum { No, AfterFold, AfterFall } again = No;
  } const cases[] = {
      {"straight knees", "<bentknees>-20</bentknees>", false, 0, Fall},
      {"knees bent less than named", "<bentknees>-20</bentknees>", false, -15, Fall},
      {"knees bent as the gait stands", "<bentknees>-20</bentknees>", false, -43, Own},
      {"knees bent, no angle named", "", false, -43, Fall},
      {"knees bent, from the back get-up's fold", "<bentknees>-20</bentknees>", true, -43, Fold},
      {"knees bent as the gait stands, a motion for bent knees", "<straightknees>-20</straightknees>", false,
       -43, Fall},
      {"straight knees, a motion for bent knees", "<straightknees>-20</straightknees>", false, 0, Own},
      {"knees bent less than named, a motion for bent knees", "<straightknees>-20</straightknees>", false,
       -15, Own},
      {"straight knees, a motion for bent knees, from the back get-up's fold",
       "<straightknees>-20</straightknees>", true, 0, Fold},
      {"the tree's motion, knees bent", "<straightknees>-20</straightknees>", false, -43, Shared,
       "tree fold"},
      {"the tree's motion, straight knees", "<straightknees>-20</straightknees>", false, 0, Own, "tree fold"},
      {"the tree's motion, after the back get-up's fold", "<straightknees>-20</straightknees>", true, -43,
       Fold, "tree fold"},
      {"the body's own motion before the tree's", "", false, -43, Fall, "tree fall fold"},
      {"again after the fold's try, knees bent, a motion for bent knees that serves tries again",
       "<straightknees>-20</straightknees><again>1</again>", false, -55, Fall, "fall fold", Case::AfterFold},
      {"again after the fold's try, knees bent, a motion for bent knees",
       "<straightknees>-20</straightknees>", false, -55, Own, "fall fold", Case::AfterFold},
      {"again after the fold's try, straight knees, a motion for bent knees that serves tries again",
       "<straightknees>-20</straightknees><again>1</again>", false, 0, Own, "fall fold", Case::AfterFold},
      {"again after the fold's try, knees bent, the tree's motion that serves tries again",
       "<straightknees>-20</straightknees><again>1</again>", false, -55, Shared, "tree fold",
       Case::AfterFold},
      {"again after a fall's try, knees bent, a motion for bent knees that serves tries again",
       "<straightknees>-20</straightknees><again>1</again>", false, -55, Own, "fall fold", Case::AfterFall},
      {"again after a fall's try, straight knees, a motion for bent knees that serves tries again",
       "<bentknees>-20</bentknees><again>1</again>", false, 0, Own, "fall fold", Case::AfterFall},
      {"from the back get-up's fold, straight knees, a motion that serves tries again",
       "<straightknees>-20</straightknees><again>1</again>", true, 0, Fold},
  };
  double base = 9000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.motions, c.fallChildren);
    nalt::rf<nalt::Behavior> win = build();
    Before const before = c.again == Case::AfterFold   ? Before::AgainAfterFold
                          : c.again == Case::AfterFall ? Before::AgainAfterFall
                          : c.afterBack                ? Before::AfterBack
                                                       : Before::Fell;
    std::array<double, nalt::Types::NJOINTS> speeds = frontSpeeds(win, base, before, c.knees);
    expectOnlyMoves(speeds, c.moves);
    TearDown();
  }
}

// A fall onto the knees, bent further than the motion from the knees names ("foldedknees"), plays that
// motion in place of the motion after a fall, and so does a try again with the knees so folded that
// would play the slot's motion; straighter knees, other starts, a try again that the motion after a
// fall serves, a motion naming no angle and a body whose own motion after a fall has no motion from
// the knees beside it keep theirs. After the roll the motion from the knees plays where the knees were
// bent further than it names for the roll ("rolledknees") as the roll began, however straight they are
// as it hands over, or bent further than it names as the roll hands over ("rollbentknees").
// A motion after a fall that serves tries again only down to a bend ("bentknees") leaves a try again
// after the fold's try with the knees folded further to the motion from the knees. A fall's get-up that
// starts with the torso more upright than the motion from the knees names ("uprightfall") plays it
// too, whatever the knees; other starts so upright keep theirs.
TEST_F(FrontStartTest, FallOntoTheKneesPlaysTheMotionFromTheKnees) {
  // The upright bound beside the motion from the knees, and a motion after a fall for straight knees.
  char const* const upright = "<foldedknees>-65</foldedknees><uprightfall>0.40</uprightfall>";
  char const* const straightOnly = "<straightknees>-20</straightknees><again>1</again>";
  struct Case {
    char const* what;
    char const* motions;
    char const* kneelChildren;
    Before start;
    double knees; // degrees
    Moves moves;
    double rollKnees = 0; // degrees, as the roll began
    char const* fallChildren = "<straightknees>-20</straightknees><again>1</again>";
    double forwardUp = -1; // as the front get-up starts: -0.91 leaves the up axis 0.41 up, -0.94 0.34
  } const cases[] = {
      {"knees folded", "tree fold treekneel", "<foldedknees>-65</foldedknees>", Fell, -85, SharedKneel},
      {"knees bent as the gait stands", "tree fold treekneel", "<foldedknees>-65</foldedknees>", Fell, -43,
       Shared},
      {"straight knees", "tree fold treekneel", "<foldedknees>-65</foldedknees>", Fell, 0, Own},
      {"knees folded, from the back get-up's fold", "tree fold treekneel", "<foldedknees>-65</foldedknees>",
       AfterBack, -85, Fold},
      {"knees folded, a try again after a fall's try", "tree fold treekneel",
       "<foldedknees>-65</foldedknees>", AgainAfterFall, -85, SharedKneel},
      {"knees bent as the gait stands, a try again after a fall's try", "tree fold treekneel",
       "<foldedknees>-65</foldedknees>", AgainAfterFall, -43, Own},
      {"knees folded, a try again after the fold's try that the motion after a fall serves",
       "tree fold treekneel", "<foldedknees>-65</foldedknees>", AgainAfterFold, -85, Shared},
      {"knees folded, no angle named", "tree fold treekneel", "", Fell, -85, Shared},
      {"knees folded, no motion after a fall", "fold treekneel", "<foldedknees>-65</foldedknees>", Fell, -85,
       SharedKneel},
      {"knees folded, the body's own motion after a fall", "fall fold treekneel",
       "<foldedknees>-65</foldedknees>", Fell, -85, Fall},
      {"knees folded, the body's own motions after a fall and from the knees", "fall fold kneel",
       "<foldedknees>-65</foldedknees>", Fell, -85, Kneel},
      {"rolled from folded knees, straight now", "fall fold kneel", "<rolledknees>-65</rolledknees>",
       AfterRoll, 0, Kneel, -85},
      {"rolled from folded knees, still folded", "tree fold treekneel",
       "<foldedknees>-65</foldedknees><rolledknees>-65</rolledknees>", AfterRoll, -85, SharedKneel, -85},
      {"rolled from knees bent as the gait stands", "fall fold kneel", "<rolledknees>-65</rolledknees>",
       AfterRoll, 0, Own, -43},
      {"rolled from straight knees, folded now", "fall fold kneel",
       "<foldedknees>-65</foldedknees><rolledknees>-65</rolledknees>", AfterRoll, -85, Own, 0},
      {"rolled from straight knees, bent again as it hands over", "fall fold kneel",
       "<rollbentknees>-20</rollbentknees>", AfterRoll, -40, Kneel, 0},
      {"rolled from knees bent as the gait stands, bent again as it hands over", "tree fold treekneel",
       "<foldedknees>-65</foldedknees><rolledknees>-65</rolledknees><rollbentknees>-20</rollbentknees>",
       AfterRoll, -40, SharedKneel, -43},
      {"rolled from folded knees, straight as it hands over, only the hand-over's bend named",
       "tree fold treekneel", "<foldedknees>-65</foldedknees><rollbentknees>-20</rollbentknees>", AfterRoll,
       0, Own, -85},
      {"rolled from folded knees, no angle named for the roll", "fall fold kneel",
       "<foldedknees>-65</foldedknees>", AfterRoll, -85, Own, -85},
      {"knees folded past what the motion after a fall serves, a try again after the fold's try",
       "tree fold treekneel", "<foldedknees>-65</foldedknees>", AgainAfterFold, -85, SharedKneel, 0,
       "<straightknees>-20</straightknees><bentknees>-65</bentknees><again>1</again>"},
      {"knees bent as the motion after a fall serves, a try again after the fold's try",
       "tree fold treekneel", "<foldedknees>-65</foldedknees>", AgainAfterFold, -50, Shared, 0,
       "<straightknees>-20</straightknees><bentknees>-65</bentknees><again>1</again>"},
      {"knees folded past what the motion after a fall serves, after a fall", "tree fold treekneel",
       "<foldedknees>-65</foldedknees>", Fell, -85, SharedKneel, 0,
       "<straightknees>-20</straightknees><bentknees>-65</bentknees><again>1</again>"},
      {"straight knees, the torso still upright past the bound as the fall's get-up starts",
       "tree fold treekneel", upright, Fell, 0, SharedKneel, 0, straightOnly, -0.91},
      {"straight knees, the torso below the bound", "tree fold treekneel", upright, Fell, 0, Own, 0,
       straightOnly, -0.94},
      {"knees bent as the gait stands, the torso still upright", "tree fold treekneel", upright, Fell, -43,
       SharedKneel, 0, straightOnly, -0.91},
      {"straight knees, the torso still upright, no bound named", "tree fold treekneel",
       "<foldedknees>-65</foldedknees>", Fell, 0, Own, 0, straightOnly, -0.91},
      {"the torso still upright, a try again after a fall's try", "tree fold treekneel", upright,
       AgainAfterFall, -43, Own, 0, straightOnly, -0.91},
      {"the torso still upright, from the back get-up's fold", "tree fold treekneel", upright, AfterBack, 0,
       Fold, 0, straightOnly, -0.91},
      {"the torso still upright, the body's own motion after a fall", "fall fold treekneel", upright, Fell, 0,
       Fall, 0, "", -0.91},
  };
  double base = 13000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.motions, c.fallChildren, c.kneelChildren);
    nalt::rf<nalt::Behavior> win = build();
    std::array<double, nalt::Types::NJOINTS> speeds =
        frontSpeeds(win, base, c.start, c.knees, c.rollKnees, c.forwardUp);
    expectOnlyMoves(speeds, c.moves);
    TearDown();
  }
}

// A fall's or a try again's get-up that starts head down, the up axis pointing further down than the
// motion for that names ("headdown"), plays that motion, whatever the knees; a start less head down, one
// from the back get-up's fold or the roll, and a motion naming no bound keep theirs. One that also serves
// the roll ("afterroll") plays where the roll handed over so head down and the motion from the knees would
// play (the knees bent past its "rollbentknees" or, as the roll began, its "rolledknees"), not from
// straight knees nor less head down.
TEST_F(FrontStartTest, HeadDownPlaysItsOwnMotion) {
  char const* const bound = "<headdown>-0.2</headdown>";
  char const* const afterRoll = "<headdown>-0.2</headdown><afterroll>1</afterroll>";
  char const* const rollBent = "<foldedknees>-30</foldedknees><rollbentknees>-20</rollbentknees>";
  char const* const rolled = "<foldedknees>-30</foldedknees><rolledknees>-30</rolledknees>";
  struct Case {
    char const* what;
    char const* headDownChildren;
    Before start;
    double knees;     // degrees
    double forwardUp; // as the front get-up starts, the up axis pointing down: -0.85 leaves it 0.53 down
    Moves moves;
    char const* kneelChildren = "<foldedknees>-30</foldedknees>";
  } const cases[] = {
      {"a fall, knees folded, head down past the bound", bound, Fell, -85, -0.85, HeadDown},
      {"a fall, straight knees, head down past the bound", bound, Fell, 0, -0.85, HeadDown},
      {"a try again after a fall's try, head down past the bound", bound, AgainAfterFall, -70, -0.85,
       HeadDown},
      {"a try again after the fold's try, head down past the bound", bound, AgainAfterFold, -70, -0.85,
       HeadDown},
      {"a fall, knees folded, head down within the bound", bound, Fell, -85, -0.99, Kneel},
      {"from the back get-up's fold, head down past the bound", bound, AfterBack, -85, -0.85, Fold},
      {"after the roll, head down past the bound", bound, AfterRoll, -85, -0.85, Own},
      {"a fall, knees folded, head down, no bound named", "", Fell, -85, -0.85, Kneel},
      {"after the roll, knees bent, head down, serving the roll", afterRoll, AfterRoll, -40, -0.85, HeadDown,
       rollBent},
      {"after the roll, knees bent as it began, head down, serving the roll", afterRoll, AfterRoll, -40,
       -0.85, HeadDown, rolled},
      {"after the roll, knees bent, head down within the bound, serving the roll", afterRoll, AfterRoll, -40,
       -0.99, Kneel, rollBent},
      {"after the roll, straight knees, head down, serving the roll", afterRoll, AfterRoll, 0, -0.85, Own,
       rollBent},
      {"after the roll, knees bent, head down, not serving the roll", bound, AfterRoll, -40, -0.85, Kneel,
       rollBent},
  };
  double base = 19000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start("fall fold kneel headdown", "<bentknees>-20</bentknees>", c.kneelChildren, c.headDownChildren);
    nalt::rf<nalt::Behavior> win = build();
    std::array<double, nalt::Types::NJOINTS> speeds =
        frontSpeeds(win, base, c.start, c.knees, c.knees, c.forwardUp, true);
    expectOnlyMoves(speeds, c.moves);
    TearDown();
  }
}

// A round whose motion has played past its "headdownat" (1 s here) ends once the body lies head down
// (up axis below the head-down motion's bound) and turns slower than "/stillrate" (30 degrees a second
// unless given) for "/stillfor" seconds: the motion for lying head down starts at once. A try that
// stands, a body flat on its front or still turning, one head down before that time or not yet for the
// while named, and a motion without the time play the round on. The slot's motion may name such a time
// for rounds begun after the roll alone ("rollheaddownat").
TEST_F(FrontStartTest, TryLyingHeadDownEndsItsRound) {
  char const* const at = "<foldedknees>-30</foldedknees><headdownat>1</headdownat>";
  char const* const rollAt = "<rollheaddownat>1</rollheaddownat>";
  Eigen::Matrix3d const headDown(Eigen::AngleAxisd(-M_PI - std::asin(-0.85), Eigen::Vector3d::UnitX()));
  struct Case {
    char const* what;
    char const* kneelChildren;
    std::string frontParams;
    double from;           // seconds into the round the body lies so
    Eigen::Matrix3d torso; // from then on
    double turning;        // degrees a second, from then on
    Moves moves;           // three quarters of a second later
    Before before = Fell;
    double knees = -85; // degrees, as the front round starts
    char const* bodyMotions = "fall kneel headdown";
    char const* slotChildren = "";
  } const cases[] = {
      {"head down and still", at, "", 1.2, headDown, 0, HeadDown},
      {"head down, still long enough", at, "<stillfor>0.5</stillfor>", 1.2, headDown, 0, HeadDown},
      {"head down, turning slower than the rate given", at, "<stillrate>60</stillrate>", 1.2, headDown, 45,
       HeadDown},
      {"head down, not still for the while named", at, "<stillfor>1</stillfor>", 1.2, headDown, 0, Kneel},
      {"head down, still turning", at, "", 1.2, headDown, 45, Kneel},
      {"head down before the time", at, "", 0.2, headDown, 0, Kneel},
      {"stood", at, "", 1.2, tilted(0, 0.3), 0, Kneel},
      {"flat on the front", at, "", 1.2, lying(-1), 0, Kneel},
      {"head down, the motion names no time", "<foldedknees>-30</foldedknees>", "", 1.2, headDown, 0, Kneel},
      {"after the roll, the slot's motion, head down and still", "", "", 1.2, headDown, 0, HeadDown,
       AfterRoll, 0, "fall kneel headdown", rollAt},
      {"after the roll, the slot's motion, head down before the time", "", "", 0.2, headDown, 0, Own,
       AfterRoll, 0, "fall kneel headdown", rollAt},
      {"after the roll, the slot's motion, head down, still turning", "", "", 1.2, headDown, 45, Own,
       AfterRoll, 0, "fall kneel headdown", rollAt},
      {"after a fall, the slot's motion naming the time after the roll only", "", "", 1.2, headDown, 0, Own,
       Fell, 0, "kneel headdown", rollAt},
  };
  double base = 21000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.bodyMotions, "<bentknees>-20</bentknees>", c.kneelChildren, "<headdown>-0.2</headdown>",
          c.frontParams, c.slotChildren);
    nalt::rf<nalt::Behavior> win = build();
    std::string const knees = kneeAngles(c.knees);
    double round = base;
    if (c.before == AfterRoll) {
      // On its side, then turning onto the front as the roll ends.
      for (double at : {0.0, 0.3}) {
        setTorso(lying(-0.95, true));
        receive(base + at, "PlayOn", knees);
        decide(win);
        ASSERT_EQ("roll", win->d_lastChosen.at(0)->d_id);
      }
      setTorso(tilted(0.65, -0.7));
      receive(base + 0.5, "PlayOn", "(GYR (n torso) (rt 90 0 0))" + knees);
      decide(win);
      round = base + 0.9;
    }
    setTorso(lying(-1));
    receive(round, "PlayOn", knees);
    decide(win);
    ASSERT_EQ("front", win->d_lastChosen.at(0)->d_id);
    setTorso(c.torso);
    std::array<double, nalt::Types::NJOINTS> speeds{};
    for (double after : {0.0, 0.25, 0.5, 0.75}) {
      receive(round + c.from + after, "PlayOn",
              "(GYR (n torso) (rt " + std::to_string(c.turning) + " 0 0))" + knees);
      speeds = decide(win);
      ASSERT_EQ("front", win->d_lastChosen.at(0)->d_id);
    }
    expectOnlyMoves(speeds, c.moves);
    TearDown();
  }
}

// A try of the motion from the knees that has played through (2 s here) with the body still face down
// plays again in a round of its own, whatever the knees now; a replay that fails too, and another
// motion, play on within their round. Where the motion names "failedat" (1 s here) and "failedup", a
// body lying still with the up axis below that bound as the motion passes that time (looked at once)
// ends the try there, and the replay is that motion even a little head down, not itself ended early,
// but played through it plays again once more; a body still turning then, risen past the bound, or a
// motion without the time plays on.
TEST_F(FrontStartTest, FailedTryFromTheKneesPlaysAgainInARoundOfItsOwn) {
  char const* const failedAt = "<foldedknees>-30</foldedknees><failedat>1</failedat><failedup>0.3</failedup>";
  Eigen::Matrix3d const littleHeadDown(Eigen::AngleAxisd(-M_PI - std::asin(-0.97), Eigen::Vector3d::UnitX()));
  struct Case {
    char const* what;
    double startKnees; // degrees, as the get-up starts; -10 from half a second in
    double at;         // seconds after the start, when the motion playing is looked at
    Moves moves;
    double inRound; // seconds into the front get-up's round then
    char const* kneelChildren = "<foldedknees>-30</foldedknees>";
    Eigen::Matrix3d lookTorso = lying(-1); // 1 s after the start; face down otherwise
    double lookTurning = 0;                // degrees a second, then
  } const cases[] = {
      {"through once", -85, 2.52, Kneel, 0.5},
      {"the replay through too", -85, 4.54, Kneel, 2.52},
      {"the motion after a fall, through", -10, 2.52, Fall, 2.52},
      {"face down and still past the time named", -85, 1.5, Kneel, 0.5, failedAt},
      {"a little head down and still past the time named", -85, 1.5, Kneel, 0.5, failedAt, littleHeadDown},
      {"the replay face down and still past that time", -85, 2.52, Kneel, 1.52, failedAt},
      {"the replay from there through", -85, 3.5, Kneel, 0.5, failedAt},
      {"still turning past the time named", -85, 1.75, Kneel, 1.75, failedAt, lying(-1), 45},
      {"risen past the bound", -85, 1.75, Kneel, 1.75, failedAt, tilted(0, 0.3)},
      {"face down and still, no time named", -85, 1.75, Kneel, 1.75},
  };
  double base = 22000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start("fall kneel headdown", "<bentknees>-20</bentknees>", c.kneelChildren, "<headdown>-0.2</headdown>");
    nalt::rf<nalt::Behavior> win = build();
    setTorso(lying(-1));
    receive(base, "PlayOn", kneeAngles(c.startKnees));
    decide(win);
    std::array<double, nalt::Types::NJOINTS> speeds{};
    for (double after : {0.5, 1.0, 1.5, 1.75, 2.02, 2.52, 3.0, 3.5, 4.04, 4.54}) {
      if (after > c.at)
        break;
      bool const look = after == 1.0;
      setTorso(look ? c.lookTorso : lying(-1));
      receive(base + after, "PlayOn",
              "(GYR (n torso) (rt " + std::to_string(look ? c.lookTurning : 0) + " 0 0))" + kneeAngles(-10));
      speeds = decide(win);
      ASSERT_EQ("front", win->d_lastChosen.at(0)->d_id);
    }
    expectOnlyMoves(speeds, c.moves);
    EXPECT_NEAR(c.inRound, vorn::secondsInStep(*win->d_lastChosen.at(0)), 0.05);
    TearDown();
  }
}

// The back get-up's fold from a round that began with the knees tucked (below the back get-up's bound),
// as after a fall onto the back with them folded, plays the body's motion after a tucked fold; a round
// that began with them bent or straight, a body without that motion, a fall and a try again keep theirs.
TEST_F(FrontStartTest, FoldFromTuckedKneesPlaysItsOwnMotion) {
  struct Case {
    char const* what;
    char const* motions;
    Before start;
    double knees; // degrees
    Moves moves;
  } const cases[] = {
      {"tucked knees", "fall fold tuckedfold", AfterBack, -100, TuckedFold},
      {"knees bent as the gait stands", "fall fold tuckedfold", AfterBack, -43, Fold},
      {"straight knees", "fall fold tuckedfold", AfterBack, 0, Fold},
      {"tucked knees, no motion for that", "fall fold", AfterBack, -100, Fold},
      {"tucked knees, no motion after other folds", "fall tuckedfold", AfterBack, -100, TuckedFold},
      {"straight knees, no motion after other folds", "fall tuckedfold", AfterBack, 0, Own},
      {"fell onto its front, knees tucked", "fall fold tuckedfold", Fell, -100, Fall},
      {"a try again after the tucked fold's try", "fall fold tuckedfold", AgainAfterFold, -100, Own},
  };
  double base = 17000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.motions);
    nalt::rf<nalt::Behavior> win = build();
    std::array<double, nalt::Types::NJOINTS> speeds = frontSpeeds(win, base, c.start, c.knees);
    expectOnlyMoves(speeds, c.moves);
    TearDown();
  }
}

// The back get-up's fold turning faster than the body's motion after a fast fold names as the front
// get-up starts (another robot beside it pushed it over) plays that motion; a slower fold, a fold from
// tucked knees, a body without that motion or its rate, a fall and a try again keep theirs.
TEST_F(FrontStartTest, FastFoldPlaysItsOwnMotion) {
  struct Case {
    char const* what;
    char const* motions;
    Before start;
    double knees;   // degrees
    double turning; // degrees a second
    Moves moves;
  } const cases[] = {
      {"fast fold", "fall fold tuckedfold fastfold", AfterBack, 0, 600, FastFold},
      {"slower fold", "fall fold tuckedfold fastfold", AfterBack, 0, 500, Fold},
      {"fast fold, knees bent as the gait stands", "fall fold fastfold", AfterBack, -43, 600, FastFold},
      {"fast fold from tucked knees", "fall fold tuckedfold fastfold", AfterBack, -100, 600, TuckedFold},
      {"fast fold, no motion for that", "fall fold tuckedfold", AfterBack, 0, 600, Fold},
      {"fast fold, that motion without its rate", "fall fold unratedfastfold", AfterBack, 0, 600, Fold},
      {"fast fold, no motion after other folds", "fall fastfold", AfterBack, 0, 600, FastFold},
      {"slower fold, no motion after other folds", "fall fastfold", AfterBack, 0, 500, Own},
      {"fell onto its front turning fast", "fall fold fastfold", Fell, 0, 600, Fall},
      {"a try again turning fast after the fold's try", "fall fold fastfold", AgainAfterFold, 0, 600, Own},
  };
  double base = 30000;
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    base += 100;
    start(c.motions);
    nalt::rf<nalt::Behavior> win = build();
    expectOnlyMoves(frontSpeeds(win, base, c.start, c.knees, 0, -1, false, c.turning), c.moves);
    TearDown();
  }
}

/// "back" (a StandUpBack, with "/bentknees" -30 and "/tuckedknees" -80 degrees or without) over
/// "backmotion", whose joint 2 goes from 0 to -20 degrees in 1 s, round after round every 2 s, and which
/// may hold its first pose 0.5 s where bent and 0.25 s where tucked ("/benthold", "/tuckedhold"); or
/// the body's own "backmotion", the same with or without "benthold" and "tuckedhold". `backParams`
/// are more of the StandUpBack's parameters, `treeMotions` more behaviours of the tree.
class BentBackTest : public testsupport::JointFixture {
protected:
  void start(bool bounds, char const* treeHold, char const* bodyMotion, std::string const& backParams = "",
             std::string const& treeMotions = "") {
    std::string const body =
        "<xi:include href=\"" + testsupport::dataPath("../../conf/agentmodel.xml") + "\"/>" + bodyMotion;
    std::string const xml =
        std::string("<behavior id=\"win\" type=\"Dummy\"><slot index=\"0-0\">"
                    "<behavior refid=\"back\" commit=\"1\" scicc=\"1\"/></slot></behavior>"
                    "<behavior id=\"back\" type=\"StandUpBack\"><param><capability high=\"2\"/>") +
        (bounds ? "<bentknees>-30</bentknees><tuckedknees>-80</tuckedknees>" : "") + backParams +
        "</param><slot index=\"0-0\"><behavior refid=\"backmotion\" commit=\"1\"/></slot></behavior>"
        "<behavior id=\"backmotion\" type=\"JointTrajectories\"><param>" +
        treeHold + "<trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></param>" + jointSlots() +
        "</behavior>" + treeMotions + jointMovers();
    JointFixture::start(xml, body);
  }

  /// The tree's "backmotion".
  static nalt::rf<vorn::JointTrajectories> backMotion() {
    return nalt::rf_dynamic_cast<vorn::JointTrajectories>(
        nalt::BehaviorTree::s_behaviorTrees.at("t")->getBehaviors().at("backmotion"));
  }
};

// Where the knees are bent as the back get-up starts (their mean below the bound), the motion holds
// its first pose for the seconds it gives, in every round, whatever the knees do meanwhile; tucked
// knees get the tucked hold; with straight knees, no bounds, or a motion that gives no hold (a body's
// own), it plays at once. A bent bound the motion gives (-10 here) takes the place of the behaviour's.
TEST_F(BentBackTest, HoldsTheFirstPoseWhereTheKneesStartBent) {
  char const* const ownHeld =
      "<motion id=\"backmotion\"><benthold>0.5</benthold><tuckedhold>0.25</tuckedhold>"
      "<trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const ownBound =
      "<motion id=\"backmotion\"><bentknees>-10</bentknees><benthold>0.5</benthold><tuckedhold>0.25"
      "</tuckedhold><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const heldBound =
      "<bentknees>-10</bentknees><benthold>0.5</benthold><tuckedhold>0.25</tuckedhold>";
  char const* const ownAtOnce =
      "<motion id=\"backmotion\"><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const held = "<benthold>0.5</benthold><tuckedhold>0.25</tuckedhold>";
  struct Case {
    char const* what;
    bool bounds;
    char const* treeHold;
    char const* bodyMotion;
    double leftKnee, rightKnee; // degrees
    double hold;                // seconds
  } const cases[] = {
      {"straight knees", true, held, "", 0, 0, 0},
      {"the gait's stance", true, held, "", -43, -43, 0.5},
      {"one knee bent, one straight", true, held, "", -80, 0, 0.5},
      {"one knee bent a little, one straight", true, held, "", -50, 0, 0},
      {"tucked", true, held, "", -120, -110, 0.25},
      {"bent knees, no bounds", false, held, "", -43, -43, 0},
      {"tucked, no bounds", false, held, "", -120, -120, 0},
      {"bent knees, the motion gives no hold", true, "", "", -43, -43, 0},
      {"tucked, the body's own motion gives no hold", true, held, ownAtOnce, -120, -120, 0},
      {"bent knees, the body's own motion holds", true, "", ownHeld, -43, -43, 0.5},
      {"tucked, the body's own motion holds", true, "", ownHeld, -120, -120, 0.25},
      {"knees a little bent, the body's own motion's bound", true, "", ownBound, -15, -15, 0.5},
      {"knees straighter than the body's own motion's bound", true, "", ownBound, -5, -5, 0},
      {"knees a little bent, the tree's motion's bound", true, heldBound, "", -15, -15, 0.5},
      {"knees a little bent, the motion's bound alone", false, heldBound, "", -15, -15, 0.5},
      {"tucked, the motion's bound alone", false, heldBound, "", -120, -120, 0.5},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.bounds, c.treeHold, c.bodyMotion);
    nalt::rf<nalt::Behavior> win = build();
    nalt::rf<vorn::JointTrajectories> motion = backMotion();
    ASSERT_TRUE(motion);
    setTorso(lying(1));
    receive(3000, "PlayOn", kneeAngles(c.leftKnee, c.rightKnee));
    decide(win);
    ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
    // The knees straighten as the motion plays: the choice made at the start holds.
    double const round = 2 + c.hold;
    for (double at : {0.125, 0.375, 0.75, round + 0.125, round + 0.375, round + 0.75}) {
      SCOPED_TRACE(at);
      receive(3000 + at, "PlayOn", kneeAngles(0));
      decide(win);
      double const into = std::max(0.0, std::fmod(at, round) - c.hold);
      EXPECT_NEAR(-20 * into / 180 * M_PI, motion->getAngle(nalt::Types::LLEG1), 1e-9);
    }
    EXPECT_EQ(round, motion->getEndTime());
    TearDown();
  }
}

// After a hold the motion "/heldmotion" names plays (joint 2 to -40 degrees in 1 s here, with its own
// holds), round after round, where the body has it as it has the slot's motion: the tree's for a body
// without a back motion of its own, the body's own for one with its own; within a second of a front try
// the one "/tumbledmotion" names (to -60 degrees) where there is one; after another tucked hold the one
// "/tuckedmotion" names (to -80 degrees) where there is one. From straight knees, or where nobody has
// them, the slot's motion plays (to -20 degrees).
TEST_F(BentBackTest, PlaysTheMotionAfterAHoldWhereTheKneesStartBent) {
  char const* const heldParam = "<heldmotion>backheld</heldmotion><tumbledmotion>backtumbled</tumbledmotion>"
                                "<tuckedmotion>backtucked</tuckedmotion>";
  std::string const treeHeld = "<behavior id=\"backheld\" type=\"JointTrajectories\"><param><benthold>0.5"
                               "</benthold><tuckedhold>0.25</tuckedhold><trajectories>2: 0 0, 1 -40; 22: 2;"
                               "</trajectories></param></behavior>";
  std::string const treeBoth = treeHeld +
                               "<behavior id=\"backtumbled\" type=\"JointTrajectories\"><param>"
                               "<benthold>0.5</benthold><tuckedhold>0.25</tuckedhold><trajectories>"
                               "2: 0 0, 1 -60; 22: 2;</trajectories></param></behavior>";
  std::string const treeAll = treeBoth + "<behavior id=\"backtucked\" type=\"JointTrajectories\"><param>"
                                         "<tuckedhold>0.25</tuckedhold><trajectories>2: 0 0, 1 -80; 22: 2;"
                                         "</trajectories></param></behavior>";
  char const* const ownAtOnce =
      "<motion id=\"backmotion\"><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  std::string const ownBoth = std::string(ownAtOnce) +
                              "<motion id=\"backheld\"><benthold>0.5</benthold><trajectories>2: 0 0, 1 -40; "
                              "22: 2;</trajectories></motion>";
  char const* const slotHold = "<benthold>0.75</benthold><tuckedhold>0.125</tuckedhold>";
  struct Case {
    char const* what;
    char const* treeHold;
    std::string bodyMotions;
    std::string treeMotions;
    double knees;        // degrees
    double hold;         // seconds
    double degree;       // joint 2's angle 1 s into the key times
    double frontTry = 0; // seconds before the start a front get-up played; 0: none
  } const cases[] = {
      {"straight knees", slotHold, "", treeHeld, 0, 0, -20},
      {"the gait's stance", slotHold, "", treeHeld, -43, 0.5, -40},
      {"tucked", slotHold, "", treeHeld, -120, 0.25, -40},
      {"tucked, right after a front try", slotHold, "", treeBoth, -120, 0.25, -60, 0.5},
      {"the gait's stance, a front try 2 s before", slotHold, "", treeBoth, -43, 0.5, -40, 2},
      {"straight knees, right after a front try", slotHold, "", treeBoth, 0, 0, -20, 0.5},
      {"tucked, right after a front try, no motion for that", slotHold, "", treeHeld, -120, 0.25, -40, 0.5},
      {"tucked, a motion after a tucked hold", slotHold, "", treeAll, -120, 0.25, -80},
      {"tucked, right after a front try, a motion after a tucked hold too", slotHold, "", treeAll, -120, 0.25,
       -60, 0.5},
      {"the gait's stance, a motion after a tucked hold too", slotHold, "", treeAll, -43, 0.5, -40},
      {"tucked, the body's own back motion, the tree's after a tucked hold", "", ownAtOnce, treeAll, -120, 0,
       -20},
      {"bent knees, nobody has the motion", slotHold, "", "", -43, 0.75, -20},
      {"bent knees, the body's own back motion, the tree's after a hold", "", ownAtOnce, treeHeld, -43, 0,
       -20},
      {"bent knees, the body's own of both", "", ownBoth, treeHeld, -43, 0.5, -40},
      {"straight knees, the body's own of both", "", ownBoth, treeHeld, 0, 0, -20},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(true, c.treeHold, c.bodyMotions.c_str(), heldParam, c.treeMotions);
    nalt::rf<nalt::Behavior> win = build();
    nalt::rf<vorn::JointTrajectories> motion = backMotion();
    ASSERT_TRUE(motion);
    setTorso(lying(1));
    std::string const knees = kneeAngles(c.knees);
    if (c.frontTry > 0) {
      receive(3000 - c.frontTry, "PlayOn", knees);
      vorn::GetUp::playing(vorn::GetUp::Posture::Front, *win);
    }
    receive(3000, "PlayOn", knees);
    decide(win);
    ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
    double const round = 2 + c.hold;
    for (double at : {0.375, 0.75, round + 0.375, round + 0.75}) {
      SCOPED_TRACE(at);
      receive(3000 + at, "PlayOn", kneeAngles(0));
      decide(win);
      double const into = std::max(0.0, std::fmod(at, round) - c.hold);
      EXPECT_NEAR(c.degree * into / 180 * M_PI, motion->getAngle(nalt::Types::LLEG1), 1e-9);
    }
    EXPECT_EQ(round, motion->getEndTime());
    TearDown();
  }
}

// Where the body's own motion gives a stall check, a torso whose up axis points less far up than
// "stallup" as the key times reach "stallat" (0.5 s here) has the motion play on from "stallfrom"
// (0.1 s, or 0: from the start), once a get-up; a torso that rises, a get-up that began from bent knees (with
// or without a hold), or a motion without the check plays on as it was.
TEST_F(BentBackTest, PlaysTheSitUpAgainWhereItStalls) {
  char const* const checked =
      "<motion id=\"backmotion\"><stallat>0.5</stallat><stallup>0.4</stallup>"
      "<stallfrom>0.1</stallfrom><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const fromStart =
      "<motion id=\"backmotion\"><stallat>0.5</stallat><stallup>0.4</stallup>"
      "<stallfrom>0</stallfrom><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const heldChecked =
      "<motion id=\"backmotion\"><benthold>0.5</benthold><stallat>0.5</stallat><stallup>0.4</stallup>"
      "<stallfrom>0.1</stallfrom><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  struct Case {
    char const* what;
    char const* bodyMotion;
    double knees; // degrees, as the get-up starts
    double up;    // the torso's up axis while the motion plays
    bool again;
    double from; // seconds of the key times played again from
  } const cases[] = {
      {"stalled low", checked, 0, 0.3, true, 0.1},
      {"stalled low, played again from the start", fromStart, 0, 0.3, true, 0},
      {"stalled low after the bent knees' hold", heldChecked, -43, 0.3, false, 0.1},
      {"stalled low, begun from bent knees", checked, -43, 0.3, false, 0.1},
      {"rising", checked, 0, 0.5, false, 0.1},
      {"stalled low, the motion gives no check", "", 0, 0.3, false, 0.1},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(true, "", c.bodyMotion);
    nalt::rf<nalt::Behavior> win = build();
    nalt::rf<vorn::JointTrajectories> motion = backMotion();
    ASSERT_TRUE(motion);
    setTorso(lying(1));
    std::string const knees = kneeAngles(c.knees);
    receive(3000, "PlayOn", knees);
    decide(win);
    ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
    double const hold = motion->firstHold();
    setTorso(tilted(0, std::sqrt(1 - c.up * c.up)));
    // Seconds the motion's key times were set back by, once.
    double back = 0;
    for (double at = 0.25; at < 2; at += 0.25) {
      SCOPED_TRACE(at);
      receive(3000 + at, "PlayOn", knees);
      decide(win);
      double const into = std::max(0.0, at - hold);
      if (c.again && back == 0 && into >= 0.5)
        back = into - c.from;
      // Joint 2 reaches -20 degrees 1 s into the key times and stays there.
      EXPECT_NEAR(-20 * std::min(1.0, into - back) / 180 * M_PI, motion->getAngle(nalt::Types::LLEG1), 1e-6);
      ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
    }
    TearDown();
  }
}

// A fold that came over the hips (the forward axis pointing down) and went back until its forward axis
// points more than "/satback" up (0.7 here) starts a new round at once, the knees there deciding its hold
// (0.5 s where bent); a fold still over the hips or only part way back, one that tipped on over the head
// (upside down), a sit-up that never came over, and a get-up without the bound play the round on. A bound
// outside 0 to 1 does not build.
TEST_F(BentBackTest, StartsAgainWhereTheFoldSitsBack) {
  std::string const bound = "<satback>0.7</satback>";
  struct Case {
    char const* what;
    std::string params;
    double over, back; // the forward axis a quarter and half a second in
    double knees;      // degrees, half a second in
    bool again;
    double hold = 0;
    bool upsideDown = false; // half a second in
  } const cases[] = {
      {"sat back", bound, -0.5, 0.8, 0, true},
      {"sat back flat", bound, -0.5, 0.95, 0, true},
      {"sat back onto bent knees", bound, -0.5, 0.8, -43, true, 0.5},
      {"still over the hips", bound, -0.9, -0.2, 0, false},
      {"part way back", bound, -0.5, 0.6, 0, false},
      {"tipped on over the head", bound, -0.5, 0.8, 0, false, 0, true},
      {"never came over", bound, 0.3, 0.95, 0, false},
      {"no bound", "", -0.5, 0.95, 0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(true, "<benthold>0.5</benthold>", "", c.params);
    nalt::rf<nalt::Behavior> win = build();
    nalt::rf<vorn::JointTrajectories> motion = backMotion();
    ASSERT_TRUE(motion);
    setTorso(lying(1));
    receive(3000, "PlayOn", kneeAngles(0));
    decide(win);
    ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
    setTorso(tilted(0, c.over));
    receive(3000.25, "PlayOn", kneeAngles(0));
    decide(win);
    // Upside down: the up axis takes the rest of the forward axis's tilt, pointing down.
    setTorso(c.upsideDown
                 ? Eigen::Matrix3d(Eigen::AngleAxisd(M_PI - std::asin(c.back), Eigen::Vector3d::UnitX()))
                 : tilted(0, c.back));
    std::string const knees = kneeAngles(c.knees);
    for (double at : {0.5, 0.75, 1.25}) {
      SCOPED_TRACE(at);
      receive(3000 + at, "PlayOn", knees);
      decide(win);
      ASSERT_EQ("back", win->d_lastChosen.at(0)->d_id);
      double const into = c.again ? std::max(0.0, at - 0.5 - c.hold) : at;
      EXPECT_NEAR(-20 * std::min(1.0, into) / 180 * M_PI, motion->getAngle(nalt::Types::LLEG1), 1e-6);
    }
    TearDown();
  }
  for (char const* wrong : {"<satback>1.5</satback>", "<satback>-0.1</satback>"}) {
    SCOPED_TRACE(wrong);
    start(true, "", "", wrong);
    EXPECT_THROW(build(), std::runtime_error);
    TearDown();
  }
}

/// "roll" over "rollmotion", which may give "fallingup" (or "flatat" and "flatup") among its
/// parameters or in the body's own motion of that id; "back", a back get-up, next to it.
class FallingRollTest : public testsupport::JointFixture {
protected:
  void start(std::string const& treeParam, std::string const& bodyMotion) {
    std::string body;
    if (!bodyMotion.empty())
      body = "<xi:include href=\"" + testsupport::dataPath("../../conf/agentmodel.xml") + "\"/>" + bodyMotion;
    std::string const xml =
        "<behavior id=\"win\" type=\"Dummy\"><slot index=\"0-0\">"
        "<behavior refid=\"roll\" commit=\"1\" scicc=\"1\"/>"
        "<behavior refid=\"back\" commit=\"1\" scicc=\"1\"/></slot></behavior>"
        "<behavior id=\"roll\" type=\"Roll\"><slot index=\"0-0\"><behavior refid=\"rollmotion\" "
        "commit=\"1\"/></slot></behavior><behavior id=\"rollmotion\" type=\"JointTrajectories\"><param>" +
        treeParam +
        "<trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></param>"
        "<slot index=\"0-2\"><behavior refid=\"pid2\"/></slot></behavior>"
        "<behavior id=\"back\" type=\"StandUpBack\"><slot index=\"0-0\"><behavior refid=\"backmotion\" "
        "commit=\"1\"/></slot></behavior><behavior id=\"backmotion\" type=\"JointTrajectories\"><param>"
        "<trajectories>22: 2;</trajectories></param></behavior>" +
        jointMovers();
    JointFixture::start(xml, body);
  }

  static std::string chosen(nalt::rf<nalt::Behavior> const& win) {
    return win->d_lastChosen.size() == 1 ? win->d_lastChosen[0]->d_id : "(not one)";
  }
};

// A motion that gives "fallingup" starts while the body still falls onto a side, once the up axis
// points less than that far up; a fall more forward or backward than sideways, or one still above
// it, waits as before, and without it every fall waits until the body lies.
TEST_F(FallingRollTest, StartsWhileFallingOntoASideBelowTheMotionsUpAxis) {
  char const* const tree = "<fallingup>0.6</fallingup>";
  char const* const own =
      "<motion id=\"rollmotion\"><fallingup>0.6</fallingup><trajectories>2: 0 0, 1 -20; 22: 2;"
      "</trajectories></motion>";
  struct Case {
    char const* what;
    char const* treeParam;
    char const* bodyMotion;
    Eigen::Matrix3d torso;
    bool roll;
  } const cases[] = {
      {"onto the right side, up axis 0.53", tree, "", tilted(-0.85, 0), true},
      {"onto the left side, up axis 0.53", tree, "", tilted(0.85, 0), true},
      {"onto the right side, up axis 0.53, the body's own motion", "", own, tilted(-0.85, 0), true},
      {"the body's own motion without it, the tree's ignored", tree,
       "<motion id=\"rollmotion\"><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>",
       tilted(-0.85, 0), false},
      {"onto a side, up axis 0.70", tree, "", tilted(-0.71, 0), false},
      {"sideways and forward alike", tree, "", tilted(-0.6, -0.55), false},
      {"onto a side, without it", "", "", tilted(-0.85, 0), false},
      {"tumbling head down onto a side, without it", "", "",
       Eigen::Quaterniond::FromTwoVectors(Eigen::Vector3d(0.8, 0.3, -0.52).normalized(),
                                          Eigen::Vector3d::UnitZ())
           .toRotationMatrix(),
       false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.treeParam, c.bodyMotion);
    build();
    nalt::rf<nalt::Behavior> roll = nalt::BehaviorTree::s_behaviorTrees.at("t")->getBehaviors().at("roll");
    auto capable = [&] {
      return roll->getCapability(roll->getCurrentState(), new nalt::StateNode()).isCapable();
    };
    setTorso(c.torso);
    // Turning fast: the body is still falling.
    receive(4.0, "PlayOn", "(GYR (n torso) (rt 200 0 0))");
    EXPECT_EQ(c.roll, capable());
    receive(4.5, "BeforeKickOff", "(GYR (n torso) (rt 200 0 0))");
    EXPECT_FALSE(capable());
    TearDown();
  }
}

// A motion that gives "flatat" and "flatup" lets go once the body lies on its back, its forward axis
// more than "flatup" up, "flatat" seconds or more into the key times (0.5 s here), and the back get-up
// takes over in that cycle: the sit-up was missed. Sooner, sitting up, at the bound, still on the side,
// or without them, the roll plays on.
TEST_F(FallingRollTest, HandsOverToTheBackGetUpOnceFlatOnItsBack) {
  char const* const tree = "<flatat>0.5</flatat><flatup>0.9</flatup>";
  char const* const own = "<motion id=\"rollmotion\"><flatat>0.5</flatat><flatup>0.9</flatup><trajectories>"
                          "2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  char const* const ownWithout =
      "<motion id=\"rollmotion\"><trajectories>2: 0 0, 1 -20; 22: 2;</trajectories></motion>";
  struct Case {
    char const* what;
    char const* treeParam;
    char const* bodyMotion;
    double after; // seconds since the roll started
    Eigen::Matrix3d torso;
    bool back;
  } const cases[] = {
      {"flat on its back past its time", tree, "", 0.75, lying(0.95), true},
      {"flat on its back at its time", tree, "", 0.5, lying(0.95), true},
      {"the body's own motion", "", own, 0.75, lying(0.95), true},
      {"the body's own motion without them, the tree's ignored", tree, ownWithout, 0.75, lying(0.95), false},
      {"on its back sooner", tree, "", 0.25, lying(0.95), false},
      {"at the bound", tree, "", 0.75, lying(0.9), false},
      {"sitting up", tree, "", 0.75, tilted(0, 0.5), false},
      {"still on its side", tree, "", 0.75, lying(-0.95, true), false},
      {"without them", "", "", 0.75, lying(0.95), false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.treeParam, c.bodyMotion);
    nalt::rf<nalt::Behavior> win = build();
    setTorso(lying(-0.95, true));
    receive(5000, "PlayOn");
    decide(win);
    ASSERT_EQ("roll", chosen(win));
    // On the back the roll is no longer capable: only its commitment keeps it.
    for (double at = 0.125; at <= c.after + 1e-9; at += 0.125) {
      setTorso(at < c.after ? lying(-0.95, true) : c.torso);
      receive(5000 + at, "PlayOn");
      decide(win);
    }
    EXPECT_EQ(c.back ? "back" : "roll", chosen(win));
    TearDown();
  }
}

// Either number without the other (or one that does not read), a negative time, or a forward axis that does
// not lie on the back more than on a side, stops the start-up with an error naming it.
TEST_F(FallingRollTest, FlatNumbersOutOfRangeAreConfigurationErrors) {
  struct Case {
    char const* param;
    char const* error;
  } const cases[] = {
      {"<flatat>1</flatat>", "\"flatat\" and \"flatup\" go together"},
      {"<flatup>0.9</flatup>", "\"flatat\" and \"flatup\" go together"},
      {"<flatat>-0.1</flatat><flatup>0.9</flatup>", "\"flatat\" must be a number of seconds, 0 or more"},
      {"<flatat>soon</flatat><flatup>0.9</flatup>", "\"flatat\" and \"flatup\" go together"},
      {"<flatat>1</flatat><flatup>0.4</flatup>", "\"flatup\" must be from 0.5 to 1"},
      {"<flatat>1</flatat><flatup>1.5</flatup>", "\"flatup\" must be from 0.5 to 1"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.param);
    start(c.param, "");
    try {
      build();
      ADD_FAILURE() << "built with a bad number";
    } catch (std::runtime_error const& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << e.what();
    }
    TearDown();
  }
}

} // namespace

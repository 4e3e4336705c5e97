#include "Behavior/Kick/Kick.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Shapes.hh"
#include "support/GaitScene.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

using nalt::Types;
using testsupport::GaitScene;
using V = Eigen::Vector3d;

namespace {

/// One Kick behaviour element of the test tree "tree".
std::string kickElement(std::string const& id, std::string const& params) {
  return "<behavior id='" + id + "' type='Kick'><param>" + params + "</param></behavior>";
}

/// The box of the usable example kicks: the ball 9 to 13 cm beside the standing foot (to its left for
/// the right-footed stance of side 0, to its right for side 1) and up to 13 cm ahead of it.
std::string const rightStance = "<side>0</side><stancefoot xmin='0.09' ymin='-0.13' xmax='0.13' ymax='0'/>";
std::string const leftStance = "<side>1</side><stancefoot xmin='-0.13' ymin='-0.13' xmax='-0.09' ymax='0'/>";

std::string trees() {
  return "<behavior-tree id='tree'><behaviors>" + kickElement("default", "") +
         kickElement("right", rightStance) + kickElement("left", leftStance) +
         kickElement("wide", rightStance + "<maxangle>45</maxangle>") +
         kickElement("back", rightStance + "<kickdir x='0' y='-1'/>") +
         kickElement("sideways", "<kickdir x='1' y='0'/><kickdist>2</kickdist>") +
         kickElement("near",
                     "<kickdir x='-0.0004999999791666669' y='0.999999875'/><despos x='0.05' y='-0.3'/>") +
         kickElement("twin", "") + "</behaviors></behavior-tree>";
}

/// A player on the shipped body standing straight at the centre facing their goal, the walking gait
/// (one step of 0.02 s is half a gait cycle) and the kicks above.
class KickTest : public ::testing::Test {
protected:
  KickTest()
      : scene(GaitScene::gait("iklocus", "<period>0.04</period>"), GaitScene::defaultKicks(), trees()) {
    nalt::SBehaviorFactory::initialize();
    nalt::SBehaviorFactory::getInstance().registerCreator("Kick", &nalt::createBehavior<vorn::Kick>);
    vorn::SGaitGeneratorFactory::initialize();
    vorn::SGaitGeneratorFactory::getInstance().registerCreator(
        "iklocus", &vorn::createGaitGenerator<vorn::IKLocusGaitGenerator>);
    vorn::SGaitGeneratorFactory::getInstance().registerCreator(
        "simplesine", &vorn::createGaitGenerator<vorn::SimpleSineGaitGenerator>);
    phase(0);
    feet(false, true);
  }
  ~KickTest() override {
    vorn::SGaitGeneratorFactory::destroy();
    nalt::SBehaviorFactory::destroy();
  }

  nalt::rf<vorn::Kick> kick(std::string const& id) {
    return nalt::rf_dynamic_cast<vorn::Kick>(
        nalt::SBehaviorFactory::getInstance().createBehavior("Kick", id, "tree"));
  }

  /// A new walking gait with its phase at halves of a cycle: 0 (fresh), 1 (pi: one walking step)
  /// or 2 (2 pi: standing).
  void phase(int halves) {
    testing::internal::CaptureStdout();
    vorn::SGaitGeneratorFactory::getInstance().createGaitGenerator();
    testing::internal::GetCapturedStdout();
    gait = nalt::rf_dynamic_cast<vorn::IKLocusGaitGenerator>(
        vorn::SGaitGeneratorFactory::getInstance().getGaitGenerator());
    vorn::GaitParams const request =
        halves == 2 ? vorn::GaitParams::stand() : vorn::GaitParams::walk({0, 1, 0}, {0, 1, 0});
    if (halves > 0) {
      scene.cycle();
      gait->generate(&request);
    }
    ASSERT_EQ(halves * M_PI, gait->getPhase());
  }

  /// The force sensors: a loaded foot carries 20 N. (The first force the Cochlea reads is not 0:
  /// until one arrives, it takes an unloaded foot for one it has not heard from yet.)
  void feet(bool leftLoaded, bool rightLoaded) {
    testsupport::perceive("(FRP (n lf) (c 0 0 0) (f 0 0 20))");
    std::ostringstream message;
    message.precision(12);
    message << "(time (now " << scene.now() << "))(FRP (n lf) (c 0 0 0) (f 0 0 " << (leftLoaded ? 20 : 0)
            << "))(FRP (n rf) (c 0 0 0) (f 0 0 " << (rightLoaded ? 20 : 0) << "))";
    testsupport::perceive(message.str());
    scene.model().update();
  }

  /// The standing foot's local position.
  V foot(Types::BodyPart part) const { return scene.model().getBodyPartPositionLocal(part); }

  /// The ball at exactly the local point (dx, dy) behind and beside the foot: foot - ball = (dx, dy).
  void ballFromFoot(Types::BodyPart part, double dx, double dy) {
    V f = foot(part);
    scene.ballLocal(f.x() - dx, f.y() - dy);
  }

  static nalt::rf<nalt::StateNode> towards(V const& dir) {
    nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
    goal->addDisjunct()->addConjunct()->addVar("Dir", dir);
    return goal;
  }

  static nalt::rf<nalt::StateNode> anyDirection() {
    nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
    goal->addDisjunct()->addConjunct();
    return goal;
  }

  bool capable(nalt::rf<vorn::Kick> const& k, nalt::rf<nalt::StateNode> const& goal = anyDirection()) {
    return k->setGoal(goal).isCapable();
  }

  GaitScene scene;
  nalt::rf<vorn::IKLocusGaitGenerator> gait;
};

TEST_F(KickTest, ParametersAndTheirChecks) {
  nalt::rf<vorn::Kick> k = kick("default");
  EXPECT_EQ(0, k->getSide());
  EXPECT_DOUBLE_EQ(5 / 180.0 * M_PI, k->getMaxAngle());
  EXPECT_EQ(V(0.055, -0.16, 0), k->getDesiredPos());
  EXPECT_EQ(3, k->getKickDist());
  EXPECT_EQ(0.03, k->getDuration());
  EXPECT_EQ(0, k->getKickAzimuth());
  EXPECT_EQ(-M_PI / 2, kick("sideways")->getKickAzimuth());

  struct Case {
    std::string params;
    std::string error;
  } const cases[] = {
      {"<minspeed>-0.1</minspeed>", "Kick: minspeed must be between 0 and 1."},
      {"<minspeed>1.5</minspeed>", "Kick: minspeed must be between 0 and 1."},
      {"<startturnatdist>0.5</startturnatdist>",
       "Kick: startturnatdist must be greater than fullyturnbydist."},
      {"<kickdir x='0' y='0'/>", "Kick: kickdir must be a direction."},
  };
  for (Case const& c : cases) {
    scene.configure(GaitScene::gait("iklocus"), GaitScene::defaultKicks(),
                    "<behavior-tree id='tree'><behaviors>" + kickElement("bad", c.params) +
                        "</behaviors></behavior-tree>");
    try {
      kick("bad");
      ADD_FAILURE() << c.params << " accepted";
    } catch (std::runtime_error const& e) {
      EXPECT_EQ(c.error, e.what());
    }
  }
}

TEST_F(KickTest, TheBallMustBeInTheBoxBesideTheStandingFoot) {
  nalt::rf<vorn::Kick> right = kick("right");
  // 11 cm to the left of the right foot and 5 cm ahead: the kicking foot is right behind the ball.
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  nalt::ConfidenceInterval c = right->setGoal(anyDirection());
  EXPECT_TRUE(c.isCapable());
  EXPECT_NEAR(0.5, c.d_value, 1e-12);
  EXPECT_EQ(0.2, c.d_spread);
  // 10 cm: capable, lowered by the kicking foot's centimetre off the ball.
  ballFromFoot(Types::RFOOT, 0.10, -0.05);
  EXPECT_NEAR(0.5 - 0.01 / 100, right->setGoal(anyDirection()).d_value, 1e-12);
  for (auto [dx, dy] : {std::pair{0.085, -0.05}, {0.135, -0.05}, {0.11, 0.005}, {0.11, -0.135}}) {
    ballFromFoot(Types::RFOOT, dx, dy);
    EXPECT_FALSE(capable(right)) << dx << " " << dy;
  }

  // The mirrored kick stands on the left foot while the right one swings (from phase pi).
  nalt::rf<vorn::Kick> left = kick("left");
  phase(2);
  feet(true, false);
  ballFromFoot(Types::LFOOT, -0.11, -0.05);
  EXPECT_TRUE(capable(left));
  ballFromFoot(Types::LFOOT, 0.11, -0.05);
  EXPECT_FALSE(capable(left));
}

TEST_F(KickTest, TheDefaultBoxHoldsNoBall) {
  nalt::rf<vorn::Kick> k = kick("default");
  for (double dx = -0.3; dx <= 0.3; dx += 0.01)
    for (double dy = -0.3; dy <= 0.3; dy += 0.01) {
      ballFromFoot(Types::RFOOT, dx, dy);
      ASSERT_FALSE(capable(k)) << dx << " " << dy;
    }
}

TEST_F(KickTest, TheStandingFootCarriesAndTheKickingFootSwings) {
  nalt::rf<vorn::Kick> right = kick("right");
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  struct Case {
    bool left, right, capable;
  } const cases[] = {{false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
  for (Case const& c : cases) {
    feet(c.left, c.right);
    EXPECT_EQ(c.capable, capable(right)) << c.left << c.right;
  }
}

TEST_F(KickTest, TheGaitPhaseMustSwingTheKickingFoot) {
  nalt::rf<vorn::Kick> right = kick("right");
  nalt::rf<vorn::Kick> left = kick("left");
  // Phase 0 and pi: the left foot swings (side 0); pi and 2 pi: the right foot (side 1). Pi serves both.
  struct Case {
    int halves;
    bool right, left;
  } const cases[] = {{0, true, false}, {1, true, true}, {2, false, true}};
  for (Case const& c : cases) {
    phase(c.halves);
    feet(false, true);
    ballFromFoot(Types::RFOOT, 0.11, -0.05);
    EXPECT_EQ(c.right, capable(right)) << c.halves;
    feet(true, false);
    ballFromFoot(Types::LFOOT, -0.11, -0.05);
    EXPECT_EQ(c.left, capable(left)) << c.halves;
  }
}

TEST_F(KickTest, OnlyTheWalkingGaitsPhaseCounts) {
  nalt::rf<vorn::Kick> right = kick("right");
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  ASSERT_TRUE(capable(right));
  // The sine gait has no phase that says which foot swings; no gait at all has none either.
  scene.configure(GaitScene::gait("simplesine"), GaitScene::defaultKicks(), trees());
  vorn::SGaitGeneratorFactory::getInstance().createGaitGenerator();
  EXPECT_FALSE(capable(right));
  vorn::SGaitGeneratorFactory::initialize();
  EXPECT_FALSE(capable(right));
}

TEST_F(KickTest, ATiltedTorsoCannotKick) {
  nalt::rf<vorn::Kick> right = kick("right");
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  ASSERT_TRUE(capable(right));
  scene.localizer().d_global.rotate(Eigen::AngleAxisd(0.5, V::UnitX()));
  ASSERT_LT(scene.localizer().getGlobalTransformation()(2, 2), 0.9);
  EXPECT_FALSE(capable(right));
}

TEST_F(KickTest, TheWantedDirectionMustBeCloseToTheKicks) {
  nalt::rf<vorn::Kick> wide = kick("wide");
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  // 45 degrees to the left, exactly the largest angle (the azimuth works out to it exactly).
  ASSERT_EQ(M_PI / 4, nalt::Math::cartesianToPolar(V(-1, 1, 0))(1));
  EXPECT_TRUE(capable(wide, towards(V(-1, 1, 0))));
  EXPECT_TRUE(capable(wide, towards(V(1, 1, 3))));
  EXPECT_FALSE(capable(wide, towards(V(-1, 0.99, 0))));
  EXPECT_FALSE(capable(wide, towards(V(0, -1, 0))));
  // Backward, just across the seam between pi and -pi on either side: the wrapped difference counts.
  nalt::rf<vorn::Kick> back = kick("back");
  EXPECT_TRUE(capable(back, towards(V(-0.05, -1, 0))));
  EXPECT_TRUE(capable(back, towards(V(0.05, -1, 0))));
  EXPECT_FALSE(capable(back, towards(V(0, 1, 0))));
  // A direction that is no number is no direction to kick in.
  EXPECT_FALSE(capable(wide, towards(V(NAN, 1, 0))));
  // "DirX" without the rest of the vector: the goal's error.
  nalt::rf<nalt::StateNode> broken = new nalt::StateNode();
  broken->addDisjunct()->addConjunct()->addVar("DirX", 0, 0);
  EXPECT_THROW(wide->setGoal(broken), std::runtime_error);
}

TEST_F(KickTest, CommittedWhileTheKickIsUnderWay) {
  nalt::rf<vorn::Kick> k = kick("sideways");
  testsupport::RecordingDebugger& debugger = scene.debugger();
  debugger.start();
  scene.ballLocal(0.1, 0.15);
  // The step began 0.02 s ago: the kick (0.03 s) is under way.
  scene.time(5);
  k->d_curStepStart = 4.98;
  k->update();
  EXPECT_TRUE(k->d_committed);
  ASSERT_EQ(3u, debugger.drawings().size());
  V const target = scene.localizer().localToGlobal(V(2, 0, 0), true);
  for (auto const& drawing : debugger.drawings()) {
    EXPECT_EQ(testsupport::RecordingDebugger::Mode::FOR_PERIOD, drawing.mode);
    EXPECT_EQ(3.0, drawing.time);
    EXPECT_EQ("Kick", drawing.shape->getName());
  }
  auto line = debugger.shapesOf<nalt::LineSegment>().at(0);
  EXPECT_TRUE(line->getStart().isApprox(scene.ball().record()->getPositionGlobal(true)));
  EXPECT_TRUE(line->getEnd().isApprox(target));
  EXPECT_EQ(0.1, debugger.shapesOf<nalt::Circle>().at(0)->getRadius());
  EXPECT_EQ("sideways", debugger.shapesOf<nalt::Annotation>().at(0)->getText());

  // Each of these ends it: nothing is drawn and the base update's flag stands.
  struct Case {
    char const* what;
    std::function<void()> change;
  } const cases[] = {
      {"step older than the duration", [&] { k->d_curStepStart = 4.97; }},
      {"ball farther than 0.3 m", [&] { scene.ballLocal(0.1, 0.3); }},
      {"torso tilted", [&] { scene.localizer().d_global.rotate(Eigen::AngleAxisd(0.8, V::UnitX())); }},
  };
  for (Case const& c : cases) {
    k->d_curStepStart = 4.98;
    scene.ballLocal(0.1, 0.15);
    scene.localizer().placeMe(0, 0, 0);
    c.change();
    debugger.clear();
    k->update();
    EXPECT_FALSE(k->d_committed) << c.what;
    EXPECT_TRUE(debugger.drawings().empty()) << c.what;
  }

  // Without the debugger: committed, nothing drawn.
  scene.localizer().placeMe(0, 0, 0);
  scene.ballLocal(0.1, 0.15);
  k->d_curStepStart = 4.98;
  nalt::Singleton<nalt::Debugger>::initialize<testsupport::RecordingDebugger>();
  k->update();
  EXPECT_TRUE(k->d_committed);
  EXPECT_TRUE(testsupport::RecordingDebugger::installed().drawings().empty());
}

// A body's own numbers for a kick, under its id at the top of the configuration, replace the tree's
// where it has them; other kicks keep the tree's.
TEST_F(KickTest, ABodysOwnNumbersReplaceTheTrees) {
  scene.configure(GaitScene::gait("iklocus", "<period>0.04</period>"), GaitScene::defaultKicks(),
                  trees() + "<motion id='right'><stancefoot xmin='0.13' xmax='0.17' ymin='-0.13' ymax='0'/>"
                            "<despos x='0.073' y='-0.13'/></motion>"
                            "<motion id='near'><maxangle>30</maxangle></motion>");
  phase(0);
  feet(false, true);
  nalt::rf<vorn::Kick> right = kick("right");
  EXPECT_EQ(0, right->getSide());
  EXPECT_EQ(V(0.073, -0.13, 0), right->getDesiredPos());
  ballFromFoot(Types::RFOOT, 0.15, -0.05);
  EXPECT_TRUE(capable(right));
  ballFromFoot(Types::RFOOT, 0.11, -0.05);
  EXPECT_FALSE(capable(right));
  nalt::rf<vorn::Kick> near = kick("near");
  EXPECT_DOUBLE_EQ(30 / 180.0 * M_PI, near->getMaxAngle());
  EXPECT_EQ(V(0.05, -0.3, 0), near->getDesiredPos());
  EXPECT_EQ(V(0.055, -0.16, 0), kick("left")->getDesiredPos());
}

// The shipped kicks on robot type 3 (feet farther apart: conf/motions-type3.xml) stand elsewhere than on
// type 0, and the gait walks the player to the same place the Kick needs.
TEST_F(KickTest, OnTypeThreeTheShippedKicksAndTheGaitAgreeOnTheirOwnPlace) {
  auto include = [](std::string const& file, std::string const& path) {
    return "<xi:include xmlns:xi='http://www.w3.org/2001/XInclude' href='" +
           testsupport::dataPath("../../conf/" + file) + "' xpointer='xpointer(" + path + ")'/>";
  };
  double shared = 0;
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "type 3" : "type 0");
    scene.configure(
        GaitScene::gait("iklocus"), include("kicks.xml", "/kicks"),
        "<behavior-tree id='tree'><behaviors>" + include("kick-behaviors.xml", "/kick-behaviors/behavior") +
            "</behaviors></behavior-tree>" + (own ? include("motions-type3.xml", "/motions/node()") : ""));
    testing::internal::CaptureStdout();
    vorn::IKLocusGaitGenerator gait("g");
    testing::internal::GetCapturedStdout();
    for (auto [kickId, gaitKick] :
         {std::pair{"kick.left", "forward-left"}, {"kick.right", "forward-right"}}) {
      V const place = kick(kickId)->getDesiredPos();
      bool found = false;
      for (vorn::IKLocusGaitGenerator::Kick const& k : gait.getKicks())
        if (k.id == gaitKick) {
          found = true;
          EXPECT_TRUE(place.isApprox(k.requiredPos)) << kickId;
        }
      EXPECT_TRUE(found) << gaitKick;
      if (!own)
        shared = std::abs(place.x());
      else
        EXPECT_GT(std::abs(place.x()), shared + 0.01) << kickId;
    }
  }
}

TEST_F(KickTest, RequiredPositionAndFacingForAWantedDirection) {
  // The kick sends the ball to the right: to send it ahead the agent faces left, and the ball's
  // place beside the foot turns with it.
  nalt::rf<vorn::Kick> k = kick("sideways");
  V position, direction;
  k->getRequiredPositionAndDirectionLocal(position, direction, V(0, 3, 0));
  EXPECT_TRUE(direction.isApprox(V(-1, 0, 0)));
  EXPECT_TRUE(position.isApprox(V(0.16, 0.055, 0)));
}

TEST_F(KickTest, SelectKickTurnsLeastThenNearestThenFirst) {
  auto slotOf = [](std::vector<nalt::rf<vorn::Kick>> const& kicks) {
    nalt::rf<nalt::AST::Node> slot = new nalt::AST::Node(nalt::Behavior::SLOT_NODE);
    for (auto const& k : kicks)
      slot->addChild(new nalt::BehaviorNode(k));
    return slot;
  };
  V const ball(0.2, 0.5, 0), ahead(0, 1, 0);
  V position(1, 1, 1), facing(1, 1, 1);
  EXPECT_FALSE(vorn::Kick::selectKick(slotOf({}), ball, ahead, position, facing));
  EXPECT_EQ(V::Zero(), position);
  EXPECT_EQ(V::Zero(), facing);

  nalt::rf<vorn::Kick> sideways = kick("sideways"), straight = kick("default"), twin = kick("twin"),
                       near = kick("near");
  // The least turn wins wherever it is listed.
  EXPECT_EQ(straight, vorn::Kick::selectKick(slotOf({sideways, straight}), ball, ahead, position, facing));
  EXPECT_TRUE(position.isApprox(ball + V(0.055, -0.16, 0)));
  EXPECT_TRUE(facing.isApprox(ahead));
  // Half a thousandth of a radian more turn counts as none: the nearer ball position wins.
  EXPECT_EQ(near, vorn::Kick::selectKick(slotOf({straight, near}), ball, ahead, position, facing));
  EXPECT_TRUE(position.isApprox(ball + V(0.05, -0.3, 0), 1e-3));
  EXPECT_EQ(near, vorn::Kick::selectKick(slotOf({near, straight}), ball, ahead, position, facing));
  // A full tie: the first listed.
  EXPECT_EQ(straight, vorn::Kick::selectKick(slotOf({straight, twin}), ball, ahead, position, facing));
  EXPECT_EQ(twin, vorn::Kick::selectKick(slotOf({twin, straight}), ball, ahead, position, facing));

  // Only kicks belong in the slot.
  nalt::rf<nalt::AST::Node> slot = slotOf({straight});
  slot->addChild(new nalt::BehaviorNode(new nalt::Behavior("Other", "other", "tree")));
  try {
    vorn::Kick::selectKick(slot, ball, ahead, position, facing);
    FAIL() << "accepted";
  } catch (std::runtime_error const& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("Other 'other'")) << e.what();
  }
}

} // namespace

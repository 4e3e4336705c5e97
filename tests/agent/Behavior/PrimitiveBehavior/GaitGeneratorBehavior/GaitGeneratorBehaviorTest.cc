/*
 * Runs a gait generator behavior against a recording gait and checks how the goal it is given
 * becomes a request. The fixture configures the scene, registers and builds the gait through the
 * singleton factory, and keeps a reference to that same gait. A test then builds a goal from a
 * list of variables, and requestFor() or errorFor() runs the behavior and reads back what the gait
 * recorded or what was thrown. The last tests change the factory itself: none built, none present,
 * and a real walking gait driven through a configured behavior tree.
 */
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"

#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Clock/Clock.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "support/GaitScene.hh"

#include <gtest/gtest.h>

#include <vector>

using testsupport::GaitScene;
using vorn::GaitParams;
using vorn::SGaitGeneratorFactory;

namespace {

/// A gait that keeps the requests it is given.
class RecordingGait : public vorn::GaitGenerator {
public:
  explicit RecordingGait(std::string const& id) : GaitGenerator(id) {}
  // Copies the request, so it can still be examined after the run that made it is over.
  void generate(GaitParams const* params) override { requests.push_back(*params); }
  std::vector<GaitParams> requests;
};

/// One goal variable or vector for a test's goal.
struct Var {
  std::string name;
  std::string text;
  Eigen::Vector3d low = Eigen::Vector3d::Zero(), high = Eigen::Vector3d::Zero();
  // Chooses which fields goal() reads: low and high when true, text when false.
  bool vector = true;
};

Var text(std::string const& name, std::string const& value) {
  return Var{name, value, {}, {}, false};
}
// Uses the same vector for both bounds, so the range has no width and its midpoint is exactly v.
Var vec(std::string const& name, Eigen::Vector3d const& v) {
  return Var{name, "", v, v, true};
}

// Puts all the variables into a single conjunct of a single disjunct, in the order given. An empty
// list still yields a goal, only one without variables.
nalt::rf<nalt::StateNode> goal(std::vector<Var> const& vars) {
  nalt::rf<nalt::StateNode> g = new nalt::StateNode();
  nalt::rf<nalt::AndNode> and_ = g->addDisjunct()->addConjunct();
  for (Var const& v : vars)
    if (v.vector)
      and_->addVar(v.name, v.low, v.high);
    else
      and_->addVar(v.name, v.text);
  return g;
}

class GaitBehavior : public testing::Test {
protected:
  GaitBehavior() : scene(GaitScene::gait("recording")) {
    SGaitGeneratorFactory::initialize();
    // The creator has to be registered under the configured name before createGaitGenerator() is
    // called, since the factory builds the gait through it.
    SGaitGeneratorFactory::getInstance().registerCreator("recording",
                                                         &vorn::createGaitGenerator<RecordingGait>);
    SGaitGeneratorFactory::getInstance().createGaitGenerator();
    gait = nalt::rf_dynamic_cast<RecordingGait>(SGaitGeneratorFactory::getInstance().getGaitGenerator());
  }
  // One test has already destroyed the factory by the time this runs, so destroy() must accept
  // being called twice.
  ~GaitBehavior() override { SGaitGeneratorFactory::destroy(); }

  /// The request one run with the goal makes.
  GaitParams requestFor(nalt::rf<nalt::StateNode> const& g) {
    gait->requests.clear();
    behavior->setGoal(g);
    EXPECT_TRUE(behavior->achieveGoal());
    EXPECT_EQ(1u, gait->requests.size());
    // The expectations above don't stop the function, so an empty list is handled here rather than
    // calling back() on it.
    return gait->requests.empty() ? GaitParams() : gait->requests.back();
  }

  /// The message of the std::runtime_error a run with the goal throws; no request may be made.
  std::string errorFor(nalt::rf<nalt::StateNode> const& g) {
    gait->requests.clear();
    behavior->setGoal(g);
    try {
      behavior->achieveGoal();
    } catch (std::runtime_error const& e) {
      EXPECT_TRUE(gait->requests.empty());
      return e.what();
    }
    // Reached only when nothing was thrown. The empty result then differs from the message a
    // caller expects, and the test fails there.
    return "";
  }

  GaitScene scene;
  nalt::rf<RecordingGait> gait;
  // Built before the constructor's body sets up the factory, so constructing the behavior must not
  // need a generator; it is looked up later.
  nalt::rf<vorn::GaitGeneratorBehavior> behavior = new vorn::GaitGeneratorBehavior("gait", "t");
};

TEST_F(GaitBehavior, TheGoalBecomesOneRequest) {
  Eigen::Vector3d const target(1, 2, 0), face(-1, 1, 0), kick(0.5, 1, 0);
  GaitParams::Values walkParams(6);
  // Target first, then facing: (1, 2, 0, -1, 1, 0). Both walking and dribbling expect this order,
  // wherever the variables stand in the goal.
  walkParams << target, face;
  // By its rows, type 0 is walk, 1 dribble, 2 kick and 3 stand. Walk and dribble carry six values,
  // kick three, and stand a single zero. Without a type, "Dir" alone decides for walking and takes
  // the target's place; a lone "TargetPos" leaves the robot standing.
  struct Case {
    char const* what;
    std::vector<Var> vars;
    int type;
    GaitParams::Values params;
  } const cases[] = {
      {"walk", {text("Type", "Walk"), vec("TargetPos", target), vec("FaceDir", face)}, 0, walkParams},
      {"dribble", {vec("TargetPos", target), vec("FaceDir", face), text("Type", "Dribble")}, 1, walkParams},
      {"any other type walks",
       {text("Type", "Run"), vec("TargetPos", target), vec("FaceDir", face)},
       0,
       walkParams},
      {"kick", {text("Type", "Kick"), vec("TargetKickDir", kick)}, 2, kick},
      {"stand", {text("Type", "Stand")}, 3, GaitParams::Values::Zero(1)},
      {"walk direction",
       {vec("Dir", target), Var{"Speed", "", {}, {}, false}, vec("FaceDir", face)},
       0,
       walkParams},
      {"no type, no direction", {vec("TargetPos", target)}, 3, GaitParams::Values::Zero(1)},
      {"empty", {}, 3, GaitParams::Values::Zero(1)},
  };
  // One behavior serves all the rows, so a value kept from an earlier goal would show up in a
  // later request.
  for (Case const& c : cases) {
    GaitParams request = requestFor(goal(c.vars));
    EXPECT_EQ(c.type, request.type) << c.what;
    EXPECT_EQ(c.params, request.params) << c.what;
  }
  // A range gives its midpoint.
  nalt::rf<nalt::StateNode> ranged =
      goal({text("Type", "Kick"), Var{"TargetKickDir", "", {0, 0, 0}, {1, 2, 0}, true}});
  // Halfway between (0, 0, 0) and (1, 2, 0) is (0.5, 1, 0).
  EXPECT_EQ(Eigen::Vector3d(0.5, 1, 0), Eigen::Vector3d(requestFor(ranged).params));
  // No goal given yet: stand.
  behavior = new vorn::GaitGeneratorBehavior("fresh", "t");
  gait->requests.clear();
  EXPECT_TRUE(behavior->run());
  ASSERT_EQ(1u, gait->requests.size());
  EXPECT_EQ(GaitParams::STAND, gait->requests[0].type);
}

TEST_F(GaitBehavior, AMissingVectorIsNamedAndNothingIsRequested) {
  EXPECT_EQ("Vector var node 'TargetKickDir' not found in Goal", errorFor(goal({text("Type", "Kick")})));
  // With both vectors missing it is the facing that is named, so it is looked up before the
  // target. The next case supplies it to get as far as "TargetPos".
  EXPECT_EQ("Vector var node 'FaceDir' not found in Goal", errorFor(goal({text("Type", "Walk")})));
  EXPECT_EQ("Vector var node 'TargetPos' not found in Goal",
            errorFor(goal({text("Type", "Dribble"), vec("FaceDir", {0, 1, 0})})));
  EXPECT_EQ("Vector var node 'FaceDir' not found in Goal", errorFor(goal({vec("Dir", {0, 1, 0})})));
}

TEST_F(GaitBehavior, AlwaysCapableAndWithoutState) {
  // No goal, an empty one and a kick without its direction: the last would throw when run, yet
  // capability stays 1 with no spread.
  for (nalt::rf<nalt::StateNode> g : {nalt::rf<nalt::StateNode>(), goal({}), goal({text("Type", "Kick")})}) {
    nalt::ConfidenceInterval c = behavior->getCapability(behavior->getCurrentState(), g);
    EXPECT_EQ(1, c.d_value);
    EXPECT_EQ(0, c.d_spread);
  }
  EXPECT_FALSE(behavior->getCurrentState());
  EXPECT_EQ("GaitGeneratorBehavior", behavior->d_type);
}

TEST_F(GaitBehavior, WithoutAGeneratorItIsAClearError) {
  SGaitGeneratorFactory::initialize(); // a factory that has built nothing
  // An empty goal would otherwise just stand, so the error can only come from the factory.
  EXPECT_EQ("(GaitGeneratorBehavior) No gait generator has been created", errorFor(goal({})));
  SGaitGeneratorFactory::destroy();
  EXPECT_NE(std::string::npos, errorFor(goal({})).find("must be initialized before use"));
}

TEST_F(GaitBehavior, AConfiguredTreeDrivesTheWalkingGait) {
  scene.configure(GaitScene::gait("iklocus"), GaitScene::defaultKicks(),
                  "<behavior-tree id='t'><behaviors><behavior id='win' type='GaitGeneratorBehavior'/>"
                  "</behaviors></behavior-tree>");
  // The fixture registered only "recording", so the newly configured type needs its own creator
  // before the gait is built again.
  SGaitGeneratorFactory::getInstance().registerCreator(
      "iklocus", &vorn::createGaitGenerator<vorn::IKLocusGaitGenerator>);
  // Captures what building the gait prints and drops it, to keep the test's output readable.
  testing::internal::CaptureStdout();
  SGaitGeneratorFactory::getInstance().createGaitGenerator();
  testing::internal::GetCapturedStdout();
  // The tree creates its behaviors by type name, so the factory and this creator must be in place
  // before it is built.
  nalt::SBehaviorFactory::initialize();
  nalt::SBehaviorFactory::getInstance().registerCreator("GaitGeneratorBehavior",
                                                        &nalt::createBehavior<vorn::GaitGeneratorBehavior>);
  nalt::rf<nalt::BehaviorTree> tree = new nalt::BehaviorTree("t");
  nalt::rf<nalt::Behavior> root = tree->getWin();

  scene.cycle();
  root->update();
  root->setGoal(goal({text("Type", "Walk"), vec("TargetPos", {0, 5, 0}), vec("FaceDir", {0, 1, 0})}));
  EXPECT_TRUE(root->achieveGoal());
  auto walking = nalt::rf_dynamic_cast<vorn::IKLocusGaitGenerator>(
      SGaitGeneratorFactory::getInstance().getGaitGenerator());
  ASSERT_TRUE(walking);
  // Equal times show that the goal reached the gait in this very cycle.
  EXPECT_EQ(nalt::SClock::getInstance().getTime(), walking->getLastTime());
  EXPECT_NEAR(M_PI / 10, walking->getPhase(), 1e-9);
  nalt::SBehaviorFactory::destroy();
}

} // namespace

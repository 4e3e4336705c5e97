// One decision of the joint-level motion trees per cycle, as the player's think runs it: a get-up
// (StandUpFront over a 22-joint key-point motion over a proportional move and a MoveJoint per
// joint) and the ArmsDown stance over the same joint behaviours. Each cycle first takes a small
// server message (time and play mode), so the motion advances; BM_MessageOnly is that part alone.
// "allocs" counts the heap allocations (malloc calls) of the measured work itself, per cycle.
#include "Behavior/ArmsDown/ArmsDown.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/MoveJoint.hh"
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BehaviorTree/BehaviorTree.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "PortableParser/PortableParser.hh"
#include "WorldModel/WorldModel.hh"

#include "support/BenchScene.hh"
#include "support/CountingMalloc.hh"
#include "support/TestData.hh"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

/// Four key points per joint over 2.4 s, repeated every 3 s.
std::string getUpMotion() {
  std::ostringstream text;
  for (int joint = 0; joint < nalt::Types::NJOINTS; ++joint)
    text << joint << ": 0 0, 0.8 " << (joint % 7) * 5 - 15 << ":0.2, 1.6 " << 10 - joint % 5 * 4
         << ", 2.4 0;\n";
  text << "22: 3;";
  return text.str();
}

/// 22 PIDMoveJointTo "pid<i>", each over a MoveJoint "move<i>", and the slots that hold them.
void jointMovers(std::string& slots, std::string& movers) {
  for (int i = 0; i < nalt::Types::NJOINTS; ++i) {
    std::string n = std::to_string(i);
    slots += "<slot index=\"0-" + n + "\"><behavior refid=\"pid" + n + "\"/></slot>";
    movers += "<behavior id=\"pid" + n + "\" type=\"PIDMoveJointTo\"><param><joint>" + n +
              "</joint></param><slot index=\"0-0\"><behavior refid=\"move" + n +
              "\"/></slot></behavior>"
              "<behavior id=\"move" +
              n + "\" type=\"MoveJoint\"><param><joint>" + n + "</joint></param></behavior>";
  }
}

/// Tree "getup": StandUpFront over the motion; tree "stance": ArmsDown.
std::string configuration() {
  std::string slots, movers;
  jointMovers(slots, movers);
  return "<conf xmlns:xi=\"http://www.w3.org/2001/XInclude\"><parameters>"
         "<numberofplayers>11</numberofplayers></parameters><xi:include href=\"" +
         testsupport::dataPath("../../conf/agentmodel.xml") +
         "\"/><behavior-tree id=\"getup\"><behaviors>"
         "<behavior id=\"win\" type=\"StandUpFront\"><slot index=\"0-0\">"
         "<behavior refid=\"motion\" commit=\"1\"/></slot></behavior>"
         "<behavior id=\"motion\" type=\"JointTrajectories\"><param><trajectories>" +
         getUpMotion() + "</trajectories></param>" + slots + "</behavior>" + movers +
         "</behaviors></behavior-tree><behavior-tree id=\"stance\"><behaviors>"
         "<behavior id=\"win\" type=\"ArmsDown\">" +
         slots + "</behavior>" + movers + "</behaviors></behavior-tree></conf>";
}

/// Shirt 2 with the shipped body, its trees those of configuration().
struct Player {
  Player() {
    nalt::SBehaviorFactory::initialize();
    nalt::BehaviorFactory& factory = nalt::SBehaviorFactory::getInstance();
    factory.registerCreator("StandUpFront", &nalt::createBehavior<vorn::StandUpFront>);
    factory.registerCreator("JointTrajectories", &nalt::createBehavior<vorn::JointTrajectories>);
    factory.registerCreator("ArmsDown", &nalt::createBehavior<vorn::ArmsDown>);
    factory.registerCreator("PIDMoveJointTo", &nalt::createBehavior<vorn::PIDMoveJointTo>);
    factory.registerCreator("MoveJoint", &nalt::createBehavior<nalt::MoveJoint>);
    d_getUp = new nalt::BehaviorTree("getup");
    d_stance = new nalt::BehaviorTree("stance");
    // Ten seconds of messages, one per 0.02 s cycle.
    for (int cycle = 0; cycle < 500; ++cycle) {
      std::ostringstream message;
      message << "(time (now " << 0.02 + cycle * 0.02 << "))(GS (unum 2) (team left) (t 50) (pm PlayOn))";
      d_parser.reset();
      for (char c : message.str())
        d_parser.parse(static_cast<unsigned char>(c));
      d_parser.parse('\n');
      d_messages.push_back(d_parser.getTop());
    }
  }

  ~Player() {
    d_getUp = nullptr;
    d_stance = nullptr;
  }

  void receive(std::size_t cycle) {
    nalt::SCochlea::getInstance().update(d_messages[cycle % d_messages.size()]);
    nalt::SClock::getInstance().update();
    nalt::SWorldModel::getInstance().update();
  }

  // Not inlined, so a profiler can count the instructions of a decision alone.
  [[gnu::noinline]] bool decide(nalt::rf<nalt::Behavior> const& root) {
    nalt::Behavior::s_actionCommandBehaviors.clear();
    root->update();
    root->setGoal(new nalt::StateNode());
    return root->achieveGoal();
  }

  benchsupport::BenchScene d_scene{2, configuration()};
  nalt::PortableParser d_parser;
  nalt::rf<nalt::BehaviorTree> d_getUp;
  nalt::rf<nalt::BehaviorTree> d_stance;
  std::vector<nalt::rf<nalt::Predicate>> d_messages;
};

void runTree(benchmark::State& state, nalt::rf<nalt::BehaviorTree> Player::*tree) {
  Player player;
  nalt::rf<nalt::Behavior> root = (player.*tree)->getWin();
  std::size_t cycle = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    // The messages start over: so does the motion.
    if (cycle % player.d_messages.size() == 0)
      root->reset();
    player.receive(cycle++);
    std::size_t before = testsupport::s_mallocCalls;
    benchmark::DoNotOptimize(player.decide(root));
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_GetUpCycle(benchmark::State& state) {
  runTree(state, &Player::d_getUp);
}
BENCHMARK(BM_GetUpCycle);

void BM_ArmsDownCycle(benchmark::State& state) {
  runTree(state, &Player::d_stance);
}
BENCHMARK(BM_ArmsDownCycle);

// The key-point motion's own work in a cycle: the 22 targets and the 22 slot goals.
void BM_TrajectoryGoals(benchmark::State& state) {
  Player player;
  nalt::rf<nalt::Behavior> motion = player.d_getUp->getBehaviors().at("motion");
  std::size_t cycle = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    player.receive(cycle++);
    std::size_t before = testsupport::s_mallocCalls;
    motion->preGenerateGoal(0);
    for (unsigned slot = 0; slot < nalt::Types::NJOINTS; ++slot)
      benchmark::DoNotOptimize(motion->generateGoal(0, slot));
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrajectoryGoals);

// One proportional move's work in a cycle, toward a target that changes every cycle.
void BM_ProportionalMove(benchmark::State& state) {
  Player player;
  nalt::rf<nalt::Behavior> pid = player.d_getUp->getBehaviors().at("pid5");
  std::vector<nalt::rf<nalt::StateNode>> goals;
  for (int i = 0; i < 64; ++i) {
    goals.push_back(new nalt::StateNode());
    goals.back()->addDisjunct()->addConjunct()->addVar("Angle", -0.01 * i, -0.01 * i);
    goals.back()->getChild(0)->getChild(0)->addChild(new nalt::StateVarNode("Gain", 0.2, 0.2));
  }
  std::size_t cycle = 0;
  std::size_t allocations = 0;
  for (auto _ : state) {
    std::size_t before = testsupport::s_mallocCalls;
    pid->setGoal(goals[cycle++ % goals.size()]);
    benchmark::DoNotOptimize(pid->generateGoal(0, 0));
    allocations += testsupport::s_mallocCalls - before;
  }
  state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProportionalMove);

void BM_MessageOnly(benchmark::State& state) {
  Player player;
  std::size_t cycle = 0;
  for (auto _ : state)
    player.receive(cycle++);
}
BENCHMARK(BM_MessageOnly);

} // namespace

// The shipped get-up (conf/getup.xml) taken into a tree the way the team trees take it in.
#include "BehaviorTree/BehaviorTree.hh"
#include "Cerebellum/Cerebellum.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"
#include "support/JointTree.hh"
#include "support/Perception.hh"
#include "support/TestData.hh"
#include "support/Wire.hh"

#include <Eigen/Geometry>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

/// "win" offers the three get-ups and, below them, a stance that ranks as the gait does (1).
class ShippedGetUpTest : public testsupport::JointFixture {
protected:
  void SetUp() override {
    std::string stanceSlots;
    for (int i = 0; i < 22; ++i)
      stanceSlots += "<slot index=\"0-" + std::to_string(i) + "\"><behavior refid=\"getup.joint" +
                     std::to_string(i) + "\"/></slot>";
    start("<behavior id=\"win\" type=\"Dummy\"><slot index=\"0-0\">"
          "<behavior refid=\"standup.front\" commit=\"1\" scicc=\"1\"/>"
          "<behavior refid=\"standup.back\" commit=\"1\" scicc=\"1\"/>"
          "<behavior refid=\"standup.side\" commit=\"1\" scicc=\"1\"/>"
          "<behavior refid=\"stance\"/></slot></behavior>"
          "<behavior id=\"stance\" type=\"ArmsDown\"><param><capability high=\"1\"/></param>" +
          stanceSlots + "</behavior><xi:include href=\"" + testsupport::dataPath("../../conf/getup.xml") +
          "\" xpointer=\"xpointer(/getup/behavior)\"/>");
  }

  static std::string chosen(nalt::rf<nalt::Behavior> const& win) {
    return win->d_lastChosen.size() == 1 ? win->d_lastChosen[0]->d_id : "(not one)";
  }
};

TEST_F(ShippedGetUpTest, TakesOverWhereTheRobotLiesAndPlaysItsMotionToTheEnd) {
  struct Case {
    char const* standUp;
    Eigen::AngleAxisd turn;
    double start;
  } const cases[] = {{"standup.front", Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitX()), 4.0},
                     {"standup.back", Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX()), 20.0},
                     {"standup.side", Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitY()), 36.0}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.standUp);
    nalt::rf<nalt::Behavior> win = build();
    setTorso(c.turn.toRotationMatrix());
    receive(c.start, "PlayOn");
    std::array<double, 22> speeds = decide(win);
    ASSERT_EQ(c.standUp, chosen(win));
    for (int joint = 0; joint < 22; ++joint)
      EXPECT_TRUE(std::isfinite(speeds[joint])) << "joint " << joint << " is not driven";

    // Up at once: the motion plays on to its end all the same, then the stance takes over.
    setTorso(Eigen::Matrix3d::Identity());
    double now = c.start;
    while (chosen(win) == c.standUp && now < c.start + 10) {
      now += 0.02;
      receive(now, "PlayOn");
      decide(win);
    }
    EXPECT_EQ("stance", chosen(win));
    // The shortest motion, the roll, takes about 1 s.
    EXPECT_GT(now - c.start, 0.85);
    EXPECT_LT(now - c.start, 7.0);
  }
}

using testsupport::Wire;

// The get-up played on a recording of another motion (a leg swing): the proportional law sees
// angles far from its key frames and asks for large speeds, and one perceived angle is absurd.
// Every hinge command that leaves stays within the server's 6.1395 rad/s, and the body model
// predicts with the speed that was sent.
TEST_F(ShippedGetUpTest, EveryJointCommandOfAMotionStaysWithinTheServersLimit) {
  std::vector<std::string> messages =
      testsupport::readLines(testsupport::dataPath("samples/b-teamA-unum1-playon-leg-swing-300.txt"));
  ASSERT_GT(messages.size(), 100u);
  // The head's yaw perceived at 1e300 degrees, as a finite but absurd number.
  std::size_t const absurd = 60;
  std::string const headYaw = "(HJ (n hj1) (ax ";
  std::size_t at = messages[absurd].find(headYaw);
  ASSERT_NE(std::string::npos, at);
  messages[absurd].insert(at + headYaw.size(), "1e300");
  messages[absurd].erase(at + headYaw.size() + 5,
                         messages[absurd].find(')', at + headYaw.size()) - (at + headYaw.size() + 5));

  std::map<std::string, nalt::rf<nalt::Joint>> byEffector;
  for (auto const& entry : model().getJointMap())
    byEffector[entry.second->d_effector] = entry.second;
  nalt::rf<nalt::Behavior> win = build();
  setTorso(Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitX()).toRotationMatrix());
  nalt::Cerebellum cerebellum;
  Wire wire;
  double fastest = 0;
  std::size_t commands = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE("message " + std::to_string(i));
    testsupport::perceive(messages[i]);
    nalt::SWorldModel::getInstance().update();
    model().update();
    double headBefore = model().getJoint(nalt::Types::HEAD1)->getAngle();
    model().predict();
    if (i == absurd) {
      EXPECT_EQ(headBefore, model().getJoint(nalt::Types::HEAD1)->getAngle()) << "taken as not seen";
    }
    ASSERT_LT(std::fabs(model().getJoint(nalt::Types::HEAD1)->getAngle()), 4.0);

    decide(win);
    for (nalt::rf<nalt::Behavior> const& behavior : nalt::Behavior::s_actionCommandBehaviors)
      cerebellum.addAction(behavior->d_actionCommand);
    cerebellum.outputCommands(wire);
    std::string text = wire.take();
    // " (effector speed)" for each joint whose speed changed.
    for (std::size_t open = text.find(" ("); open != std::string::npos; open = text.find(" (", open + 1)) {
      std::size_t blank = text.find(' ', open + 2);
      std::string effector = text.substr(open + 2, blank - open - 2);
      double sent = std::strtod(text.c_str() + blank + 1, nullptr);
      ASSERT_EQ(1u, byEffector.count(effector)) << text;
      EXPECT_LE(std::fabs(sent), 6.1395) << effector << " in " << text;
      // Five significant digits on the wire.
      EXPECT_NEAR(sent, byEffector[effector]->d_speed / 0.02, 5e-4) << effector;
      fastest = std::max(fastest, std::fabs(sent));
      ++commands;
    }
  }
  // The motion asked for the limit, so the limit was what held it.
  EXPECT_EQ(6.1395, fastest);
  EXPECT_GT(commands, messages.size());
}

} // namespace

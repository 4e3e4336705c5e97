// The shipped get-up (conf/getup.xml) taken into a tree the way the team trees take it in.
#include "BehaviorTree/BehaviorTree.hh"
#include "support/JointTree.hh"
#include "support/TestData.hh"

#include <Eigen/Geometry>
#include <cmath>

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
    EXPECT_GT(now - c.start, 1.0);
    EXPECT_LT(now - c.start, 7.0);
  }
}

} // namespace

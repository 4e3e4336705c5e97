// The body of the shipped configuration against the simulator's robot model.
#include "ShippedBodyFixture.hh"
#include "support/Perception.hh"

#include <cmath>
#include <gtest/gtest.h>

using namespace nalt;
using testsupport::perceive;

namespace {

// Compares the body built from the shipped configuration with independent tables of masses,
// centres and perceptor names. A typical test sends joint angles with perceiveJoints, which also
// runs update, and then reads limb poses in the torso frame. The centre of mass is a separate
// step: updateCOM has to follow the cycle whose poses it should use. predict overwrites the angles
// and poses with extrapolated ones until the next update puts the perceived ones back.
double const pi = 3.141592653589793;

void expectNear(Eigen::Vector3d const& expected, Eigen::Vector3d const& actual,
                std::string const& what = "") {
  // The bound applies to the length of the difference, not to single components. A NaN fails too,
  // since no comparison with it is true.
  EXPECT_LT((expected - actual).norm(), 1e-12) << what << ": " << actual.transpose();
}

/// Centre and mass of each part relative to the torso centre, standing, as the simulator places them.
struct PartFact {
  Types::BodyPart part;
  // Compared exactly with the limb's weight, so it must be written with the same decimal value as
  // in the configuration.
  double mass;
  // x points to the robot's right, y to its front and z up, so the right-hand parts have positive
  // x.
  Eigen::Vector3d centre;
};

// Three parts on the middle line and ten pairs make 23, with masses adding up to 4.6071. Each pair
// has equal masses and differs only in the sign of x, which the centre of mass test relies on.
std::vector<PartFact> const robot = {
    {Types::TORSO, 1.2171, {0, 0, 0}},
    {Types::NECK, 0.05, {0, 0, 0.09}},
    {Types::HEAD, 0.35, {0, 0, 0.155}},
    {Types::RSHOULDER, 0.07, {0.098, 0, 0.075}},
    {Types::LSHOULDER, 0.07, {-0.098, 0, 0.075}},
    {Types::RUPPERARM, 0.15, {0.108, 0.02, 0.075}},
    {Types::LUPPERARM, 0.15, {-0.108, 0.02, 0.075}},
    {Types::RELBOW, 0.035, {0.098, 0.09, 0.084}},
    {Types::LELBOW, 0.035, {-0.098, 0.09, 0.084}},
    {Types::RLOWERARM, 0.2, {0.098, 0.14, 0.084}},
    {Types::LLOWERARM, 0.2, {-0.098, 0.14, 0.084}},
    {Types::RHIP1, 0.09, {0.055, -0.01, -0.115}},
    {Types::LHIP1, 0.09, {-0.055, -0.01, -0.115}},
    {Types::RHIP2, 0.125, {0.055, -0.01, -0.115}},
    {Types::LHIP2, 0.125, {-0.055, -0.01, -0.115}},
    {Types::RUPPERLEG, 0.275, {0.055, 0, -0.155}},
    {Types::LUPPERLEG, 0.275, {-0.055, 0, -0.155}},
    {Types::RLOWERLEG, 0.225, {0.055, 0.005, -0.28}},
    {Types::LLOWERLEG, 0.225, {-0.055, 0.005, -0.28}},
    {Types::RANKLE, 0.125, {0.055, -0.005, -0.335}},
    {Types::LANKLE, 0.125, {-0.055, -0.005, -0.335}},
    {Types::RFOOT, 0.2, {0.055, 0.025, -0.375}},
    {Types::LFOOT, 0.2, {-0.055, 0.025, -0.375}},
};

/// The server's joint perceptors in Types::Joint order. A leg's second joint is its hip pitch (the
/// server's lj3) and its third the hip roll (lj2).
char const* const perceptors[] = {"hj1",  "hj2",  "llj1", "llj3", "llj2", "llj4", "llj5", "llj6",
                                  "rlj1", "rlj3", "rlj2", "rlj4", "rlj5", "rlj6", "laj1", "laj2",
                                  "laj3", "laj4", "raj1", "raj2", "raj3", "raj4"};

class ShippedBody : public ShippedBodyFixture {
protected:
  /// One cycle at time `now` with the given joint angles in degrees (perceptor name, angle).
  void perceiveJoints(double now, std::vector<std::pair<std::string, double>> const& angles = {}) {
    // std::to_string writes six decimals. That is exact for the times and whole degrees used here,
    // but an angle with more decimals would be rounded by more than the tests tolerate.
    std::string message = "(time (now " + std::to_string(now) + "))";
    for (auto const& a : angles)
      message += "(HJ (n " + a.first + ") (ax " + std::to_string(a.second) + "))";
    perceive(message);
    // Without update the angles would stay in the Cochlea and the limb poses would be those of the
    // cycle before.
    model().update();
  }
};

TEST_F(ShippedBody, PartsJointsAndWeights) {
  EXPECT_EQ("nao/nao.rsg", model().getRsg());
  EXPECT_EQ(23u, model().getLimbMap().size());
  // One joint fewer than limbs, because each limb except the torso hangs from exactly one joint.
  EXPECT_EQ(22u, model().getJointMap().size());
  double total = 0;
  for (auto const& fact : robot) {
    rf<Limb> limb = model().getLimb(fact.part);
    // Stops the test on a missing limb, since the next lines dereference it.
    ASSERT_TRUE(limb) << Types::nameOf(fact.part);
    EXPECT_EQ(fact.part, limb->d_id);
    EXPECT_EQ(fact.mass, limb->d_weight) << limb->d_name;
    total += fact.mass;
  }
  EXPECT_NEAR(4.6071, model().getTotalWeight(), 1e-12);
  EXPECT_NEAR(total, model().getTotalWeight(), 1e-12);
  double relative = 0;
  for (auto const& entry : model().getLimbMap())
    relative += entry.second->d_relativeWeight;
  // The shares are weights divided by the total and so must add up to 1, within rounding.
  EXPECT_NEAR(1, relative, 1e-12);
  EXPECT_EQ(model().getLimb(Types::TORSO), model().getTorso());
  EXPECT_EQ(Eigen::Vector3d(0.08, 0.16, 0.02), model().getLimb(Types::LFOOT)->d_size);
}

// Ties together three orderings that have to agree: the Types::Joint values, the perceptor table
// above and the joint slots of the Cochlea. A mismatch would send an angle to the wrong joint.
TEST_F(ShippedBody, JointsAndTheirPerceptors) {
  Cochlea& cochlea = Singleton<Cochlea>::getInstance();
  for (int j = 0; j < Types::NJOINTS; ++j) {
    rf<Joint> joint = model().getJoint(static_cast<Types::Joint>(j));
    ASSERT_TRUE(joint) << j;
    EXPECT_EQ(j, joint->d_id);
    EXPECT_EQ(Types::HINGE_JOINT, joint->d_type);
    EXPECT_EQ(perceptors[j], joint->d_perceptor);
    // The effector is the perceptor with "e" for "j": hj1 / he1, rlj4 / rle4.
    std::string effector = joint->d_perceptor;
    // The letter to replace is second from the end whether the name has three characters or four.
    effector[effector.size() - 2] = 'e';
    EXPECT_EQ(effector, joint->d_effector);
    EXPECT_EQ(model().getJointName(joint->d_id), joint->d_name);
    // Decoded angles of the perceptor land in the joint's slot.
    EXPECT_EQ(Cochlea::iHeadJoint1 + j, cochlea.translateInfo(joint->d_perceptor)) << joint->d_perceptor;
    EXPECT_NEAR(1, joint->d_axis.norm(), 1e-12);
    // Guards against limits that were swapped or left at 0 in the configuration.
    EXPECT_LT(joint->d_min, joint->d_max);
  }
  // The hip pitch turns about x and carries the thigh; the hip roll, above it, turns about y.
  for (Types::Joint pitch : {Types::LLEG2, Types::RLEG2}) {
    EXPECT_EQ(Eigen::Vector3d::UnitX(), model().getJoint(pitch)->d_axis) << Types::nameOf(pitch);
    // The right leg's parts are expected six places after the left's, matching the six parts per
    // leg from the first hip to the foot.
    EXPECT_EQ(Types::LUPPERLEG + (pitch == Types::RLEG2 ? 6 : 0),
              rf_dynamic_cast<Limb>(model().getJoint(pitch)->d_child)->d_id);
  }
  for (Types::Joint roll : {Types::LLEG3, Types::RLEG3})
    EXPECT_EQ(Eigen::Vector3d::UnitY(), model().getJoint(roll)->d_axis) << Types::nameOf(roll);
  EXPECT_DOUBLE_EQ(-130 * pi / 180, model().getJoint(Types::RLEG4)->d_min);
  EXPECT_DOUBLE_EQ(pi / 180, model().getJoint(Types::RLEG4)->d_max);
  // The arms mirror each other: the right one reaches -95 degrees on the side where the left one
  // reaches 95.
  EXPECT_DOUBLE_EQ(-95 * pi / 180, model().getJoint(Types::RARM2)->d_min);
  EXPECT_DOUBLE_EQ(95 * pi / 180, model().getJoint(Types::LARM2)->d_max);
}

TEST_F(ShippedBody, NameTables) {
  EXPECT_EQ("head2", model().getJointName(Types::HEAD2));
  EXPECT_EQ("rarm4", model().getJointName(Types::RARM4));
  // The count itself is no joint, and the lookup answers with a fixed word instead of failing.
  EXPECT_EQ("unknown", model().getJointName(Types::NJOINTS));
  EXPECT_EQ(22u, model().getJointNameMap().size());
  EXPECT_EQ(Types::LLEG3, model().getJointNameMap().at("lleg3"));
  // One name more than the body has limbs: lowertorso is in the table, but the shipped body has no
  // such part.
  EXPECT_EQ(24u, model().getBodyPartNameMap().size());
  EXPECT_EQ(Types::LOWERTORSO, model().getBodyPartNameMap().at("lowertorso"));
  EXPECT_EQ(Types::RFOOT, model().getBodyPartNameMap().at("rfoot"));
  EXPECT_EQ(0u, model().getBodyPartNameMap().count("lhand1"));
  // Looking up a part or joint the body lacks gives an empty pointer, so callers have to test the
  // result.
  EXPECT_FALSE(model().getLimb(Types::LHAND1));
  EXPECT_FALSE(model().getJoint(Types::NJOINTS));
}

// No angles are sent, so the joints stand at 0 and each limb's frame is parallel to the torso's.
// The centres then depend on the anchors alone.
TEST_F(ShippedBody, StandingPose) {
  perceiveJoints(1.0);
  for (auto const& fact : robot) {
    expectNear(fact.centre, pose(fact.part).translation(), Types::nameOf(fact.part));
    EXPECT_TRUE(pose(fact.part).linear().isIdentity(1e-15)) << Types::nameOf(fact.part);
  }
  // The soles are where the simulator puts the ground under a straight standing robot.
  for (Types::BodyPart foot : {Types::LFOOT, Types::RFOOT}) {
    // The foot's centre is at z -0.375 and it is 0.02 high, so its sole lies at -0.375 - 0.01 =
    // -0.385.
    double sole = pose(foot).translation().z() - model().getLimb(foot)->d_size.z() / 2;
    EXPECT_NEAR(-0.385, sole, 1e-12);
  }
  // Each joint sits at the anchor of the limb it hangs from.
  expectNear({0.055, -0.005, -0.235}, model().getJoint(Types::RLEG4)->d_transform.translation());
  expectNear({-0.098, 0.09, 0.084}, model().getJoint(Types::LARM3)->d_transform.translation());
  // The neck's centre is at z 0.09 and the head's at 0.155, so this joint is 0.06 above the one
  // and 0.005 below the other.
  expectNear({0, 0, 0.15}, model().getJoint(Types::HEAD2)->d_transform.translation());
}

TEST_F(ShippedBody, CentreOfMassStanding) {
  perceiveJoints(1.0);
  // The poses come from the cycle just perceived; updateCOM then weights them by mass.
  model().updateCOM();
  Eigen::Vector3d expected = Eigen::Vector3d::Zero();
  for (auto const& fact : robot)
    expected += fact.mass * fact.centre;
  expected /= 4.6071;
  expectNear(expected, model().getCOM());
  // Between the feet, above the soles, over the support area.
  Eigen::Vector3d com = model().getCOM();
  // The left and right parts cancel out in x.
  EXPECT_NEAR(0, com.x(), 1e-15);
  // The feet are centred at y 0.025 and are 0.16 long, so the support area runs from -0.055 to
  // 0.105.
  EXPECT_GT(com.y(), 0.025 - 0.08);
  EXPECT_LT(com.y(), 0.025 + 0.08);
  EXPECT_GT(com.z(), pose(Types::LFOOT).translation().z());
}

TEST_F(ShippedBody, KneeBend) {
  // The knee is at y -0.005, z -0.235. A turn of -90 degrees about x takes an offset (y, z) to (z,
  // -y), so the shank's (0.01, -0.045) becomes (-0.045, -0.01) and its centre lands at y -0.05, z
  // -0.245.
  perceiveJoints(1.0, {{"rlj4", -90}});
  // The shank swings back: the foot ends up behind the knee, its sole facing backward.
  expectNear({0.055, -0.05, -0.245}, pose(Types::RLOWERLEG).translation());
  // The foot's offset from the knee, (0.03, -0.14), becomes (-0.14, -0.03) in the same way.
  expectNear({0.055, -0.145, -0.265}, pose(Types::RFOOT).translation());
  expectNear({0, 1, 0}, pose(Types::RFOOT).linear().col(2));
  expectNear({-0.055, 0.025, -0.375}, pose(Types::LFOOT).translation());
  EXPECT_NEAR(-pi / 2, model().getJoint(Types::RLEG4)->getAngle(), 1e-12);

  // The centre of mass moves back with the leg.
  model().updateCOM();
  // Saved before the next cycle straightens the leg and updateCOM replaces the value.
  double bent = model().getCOM().y();
  perceiveJoints(1.02);
  model().updateCOM();
  EXPECT_LT(bent, model().getCOM().y());
}

TEST_F(ShippedBody, HeadTurnsAsTheServerMeasures) {
  // Positive neck yaw looks to the left (toward -x).
  perceiveJoints(1.0, {{"hj1", 90}});
  // Column 1 is the head's forward axis. The head's centre lies on the yaw axis, so turning does
  // not move it.
  expectNear({-1, 0, 0}, pose(Types::HEAD).linear().col(1));
  expectNear({0, 0, 0.155}, pose(Types::HEAD).translation());
  // A hinge about x at +90 degrees turns the child's y axis into the joint's z axis.
  perceiveJoints(1.02, {{"hj2", 90}});
  expectNear({0, 0, 1}, pose(Types::HEAD).linear().col(1));
  // The centre is 0.005 above the joint and swings to y -0.005. hj1 is absent from this message
  // and counts as 0 again; had its 90 degrees remained, the shift would have been along x.
  expectNear({0, -0.005, 0.15}, pose(Types::HEAD).translation());
}

TEST_F(ShippedBody, JointAnglesInJointOrder) {
  std::vector<std::pair<std::string, double>> angles;
  // Each joint gets a different angle, from 1 to 22 degrees, so two exchanged joints would be
  // noticed. Index 3, for example, is lleg2, which reads llj3 and must report 4 degrees.
  for (int j = 0; j < Types::NJOINTS; ++j)
    angles.emplace_back(perceptors[j], j + 1);
  perceiveJoints(1.0, angles);
  Eigen::VectorXd result = model().getJointAngles();
  ASSERT_EQ(22, result.size());
  for (int j = 0; j < Types::NJOINTS; ++j)
    EXPECT_NEAR((j + 1) / 180.0 * pi, result(j), 1e-12) << j;
}

// Follows the remaining readings from the message to the model, then sends a second cycle to see
// how the previous gyro value is kept.
TEST_F(ShippedBody, RatesTorquesAndSensors) {
  perceive("(time (now 2.00))(GS (t 0.00) (pm PlayOn))(GYR (n torso) (rt 90 -180 0))(ACC (n torso) (a 0.1 "
           "0.2 9.81))"
           "(HJ (n rlj3) (ax 10) (rt 2.5) (tq 0.75))"
           "(FRP (n lf) (c 0.01 0.02 -0.01) (f 1 2 20))(FRP (n rf) (c 0.03 0.04 -0.02) (f 0 0 15))");
  model().update();
  rf<Joint> hip = model().getJoint(Types::RLEG2);
  // The joint's rate and torque arrive unchanged, whereas the gyro below is converted from degrees
  // to radians: 90 becomes pi/2.
  EXPECT_EQ(2.5, hip->d_rate);
  EXPECT_EQ(0.75, hip->d_torque);
  expectNear({0.01, 0.02, -0.01}, model().getFootContactLeft());
  expectNear({0.03, 0.04, -0.02}, model().getFootContactRight());
  expectNear({1, 2, 20}, model().getFootForceLeft());
  expectNear({0, 0, 15}, model().getFootForceRight());
  expectNear({pi / 2, -pi, 0}, model().getGyro());
  // There was no cycle before this one, so the previous value is still zero.
  expectNear({0, 0, 0}, model().getPrevGyro());
  expectNear({0.1, 0.2, 9.81}, model().getAcc());
  perceive("(time (now 2.02))(GYR (n torso) (rt 0 0 45))");
  model().update();
  // The second update moves the old reading here before storing the new one.
  expectNear({pi / 2, -pi, 0}, model().getPrevGyro());
  expectNear({0, 0, pi / 4}, model().getGyro());
}

// predict carries the perceived angles forward by the commanded speeds. It changes the joints and
// limb poses in place, so they hold predicted values afterwards.
TEST_F(ShippedBody, PredictionByCommandedSpeeds) {
  perceiveJoints(1.0, {{"rlj4", -30}});
  rf<Joint> knee = model().getJoint(Types::RLEG4);
  // Nothing commanded yet: the prediction is the perception.
  model().predict();
  EXPECT_NEAR(-pi / 6, knee->getAngle(), 1e-12);

  knee->d_speed = 0.1;
  // The command dates from 0.06 s before the current time of 1.0. At 0.02 s per cycle that is
  // three cycles, and three steps of 0.1 give the expected gain of 0.3.
  model().setJointCommandTime(0.94);
  model().predict();
  EXPECT_NEAR(-pi / 6 + 0.3, knee->getAngle(), 1e-12);
  // A predicted angle carries a variance of 1.
  EXPECT_EQ(1.0, knee->d_angle->getSigma()(0, 0));
  // The other knee has no commanded speed, so it stays where it was perceived.
  EXPECT_EQ(0, model().getJoint(Types::LLEG4)->getAngle());
  // The foot follows the predicted angle.
  Eigen::Vector3d predicted = pose(Types::RFOOT).translation();
  // Without a new message, update brings back the perceived angle, and the foot moves back with
  // it.
  model().update();
  EXPECT_NEAR(-pi / 6, knee->getAngle(), 1e-12);
  EXPECT_GT((predicted - pose(Types::RFOOT).translation()).norm(), 0.01);
}

// Walks through a copy of the body, comparing each part with its original, then bends the copy to
// show that the two share no state. The knee starts at -30 degrees so that a copied angle can be
// told from a default of 0.
TEST_F(ShippedBody, CopiesAreIndependent) {
  perceiveJoints(1.0, {{"rlj4", -30}});
  rf<Limb> copy = rf_dynamic_cast<Limb>(model().getBodyCopy());
  ASSERT_TRUE(copy);
  EXPECT_NE(model().getTorso(), copy);

  // Find the copies of the right leg's knee and foot.
  rf<Joint> knee;
  rf<Limb> foot;
  // Used as a stack, so the walk goes depth first; the order does not matter to the checks. It
  // ends because the parts form a tree.
  std::vector<rf<BodyPart>> queue{copy};
  size_t limbs = 0;
  while (!queue.empty()) {
    rf<BodyPart> part = queue.back();
    queue.pop_back();
    if (rf<Limb> limb = rf_dynamic_cast<Limb>(part)) {
      ++limbs;
      // The original is found by name, which leads to the part's id and from there to the limb.
      // at() throws if either step finds nothing.
      rf<Limb> original = model().getLimbMap().at(model().getBodyPartNameMap().at(limb->d_name));
      EXPECT_NE(original, limb);
      EXPECT_EQ(original->d_weight, limb->d_weight);
      EXPECT_EQ(original->d_relativeWeight, limb->d_relativeWeight);
      EXPECT_EQ(original->d_size, limb->d_size);
      EXPECT_EQ(original->d_joints.size(), limb->d_joints.size());
      if (limb->d_name == "rfoot")
        foot = limb;
      for (auto const& joint : limb->d_joints)
        queue.push_back(joint);
    } else {
      // The body consists of limbs and joints, so whatever is not a Limb is taken as a Joint.
      rf<Joint> joint = rf_cast<Joint>(part);
      rf<Joint> original = model().getJoint(joint->d_id);
      EXPECT_NE(original, joint);
      EXPECT_EQ(original->d_name, joint->d_name);
      EXPECT_EQ(original->d_anchor1, joint->d_anchor1);
      EXPECT_EQ(original->d_anchor2, joint->d_anchor2);
      EXPECT_EQ(original->d_axis, joint->d_axis);
      EXPECT_EQ(original->d_effector, joint->d_effector);
      EXPECT_EQ(original->getAngle(), joint->getAngle());
      if (joint->d_name == "rleg4")
        knee = joint;
      queue.push_back(joint->d_child);
    }
  }
  // As many limbs as the original has, so no branch was lost or visited twice.
  EXPECT_EQ(23u, limbs);
  ASSERT_TRUE(knee && foot);

  knee->setAngle(-pi / 2, 0);
  // Recomputes the poses of the tree starting at the copied torso from the angle just set, leaving
  // the model's own tree alone.
  model().updatePosture(false, copy, false);
  // The same place the foot reaches in KneeBend with -90 degrees, here while the original knee
  // stays at -30.
  expectNear({0.055, -0.145, -0.265}, foot->d_transform.translation());
  EXPECT_NEAR(-pi / 6, model().getJoint(Types::RLEG4)->getAngle(), 1e-12);
  EXPECT_GT((pose(Types::RFOOT).translation() - foot->d_transform.translation()).norm(), 0.05);
  // Copying an empty pointer gives an empty pointer.
  EXPECT_FALSE(model().getBodyPartCopy(rf<BodyPart>()));
}

TEST_F(ShippedBody, PositionsInTheAgentLocalFrame) {
  perceiveJoints(1.0);
  // Torso tilted forward by 0.2 rad: the local frame turns it upright and puts the ground at z 0.
  localizer().d_local = Eigen::Translation3d(0, 0, 0.385) * Eigen::AngleAxisd(0.2, Eigen::Vector3d::UnitX());
  // d_local takes torso coordinates to the local frame, rotating first and then raising by 0.385.
  // The vector is the left foot's standing centre from the table.
  Eigen::Vector3d expected = localizer().d_local * Eigen::Vector3d(-0.055, 0.025, -0.375);
  expectNear(expected, model().getBodyPartPositionLocal(Types::LFOOT));
  // The shipped body has no such limb, and unlike getLimb this call throws for it.
  EXPECT_THROW(model().getBodyPartPositionLocal(Types::LHAND1), std::runtime_error);
  EXPECT_THROW(model().getBodyPartPositionLocal(Types::NBODYPARTS), std::runtime_error);
}

// Takes the singletons away one after another and expects exceptions from the calls that need
// them.
TEST_F(ShippedBody, NeedsItsSingletons) {
  Singleton<Clock>::destroy();
  EXPECT_THROW(model().update(), std::runtime_error);
  // The clock is put back so that the next two throws are down to the missing localiser.
  Singleton<Clock>::initialize<RC3DClock>();
  Singleton<Localizer>::destroy();
  EXPECT_THROW(model().onMyFeet(), std::runtime_error);
  EXPECT_THROW(model().update(), std::runtime_error);
  Singleton<Cochlea>::destroy();
  EXPECT_THROW(model().predict(), std::runtime_error);
}

// Uses no fixture, so it prepares the singletons itself and never calls initBody. The getters must
// give defaults while the model is empty.
TEST(AgentModel, PostureBeforeTheBodyIsBuilt) {
  testsupport::useShippedConf();
  Singleton<Cochlea>::initialize();
  Singleton<Clock>::initialize<RC3DClock>();
  AgentModel model;
  EXPECT_EQ("nao/nao.rsg", model.getRsg());
  EXPECT_EQ(0u, model.getUnum());
  EXPECT_FALSE(model.getTorso());
  EXPECT_THROW(model.update(), std::runtime_error);
  // The vector has an entry for each of the 22 joints even when none of them exists.
  EXPECT_EQ(Eigen::VectorXd::Zero(22), model.getJointAngles());
  // With no limbs the total weight is 0, and the centre of mass must come out as zero and not as
  // the NaN of 0/0.
  model.updateCOM();
  EXPECT_EQ(Eigen::Vector3d::Zero(), model.getCOM());
}

} // namespace

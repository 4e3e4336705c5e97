// Set-up of the Kalman localiser, the operations that feed it from outside the cycle, and the cycle.
#include "Localizer/KalmanLocalizer.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Debugger/Debugger.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace nalt {

namespace {

// The server's beam noise, uniform up to 0.05 m along x and y and 10 degrees in the heading, as
// variances.
double const beamPositionVariance = 0.05 * 0.05 / 3;
double const beamHeadingVariance = (10 * M_PI / 180) * (10 * M_PI / 180) / 3;

} // namespace

KalmanLocalizer::KalmanLocalizer()
    : d_newVision(false), d_headingVariance(0),
      d_beamPending(false), d_stepTimes{-std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()} {
  WorldModel const& world = SWorldModel::getInstance();
  double fl = world.getFieldLength();
  double fw = world.getFieldWidth();
  double gw = world.getGoalWidth();
  double gh = world.getGoalHeight();
  int players = world.getNumberOfPlayers();

  // Without a record of our own every estimate of the agent would be missing: refuse at once.
  unsigned unum = SAgentModel::getInstance().getUnum();
  if (unum < 1 || unum > static_cast<unsigned>(players))
    throw std::runtime_error("(KalmanLocalizer) Own shirt number " + std::to_string(unum) +
                             " is not between 1 and the number of players, " + std::to_string(players) + ".");

  // Until the first estimate the agent faces the opponents' goal: torso forward along field +x.
  d_globalTransformation = Eigen::Affine3d(Eigen::AngleAxisd(-M_PI / 2, Eigen::Vector3d::UnitZ()));
  d_globalRotation = Eigen::Affine3d::Identity();
  d_globalRotation.linear() = d_globalTransformation.linear();
  d_selfTranslation = Eigen::Affine3d::Identity();
  d_localTransformation = Eigen::Affine3d::Identity();

  createObjectModel(world.getBallRadius(), players);

  // One 0.02 s cycle: the ball rolls on with its velocity; a control acceleration moves the position
  // by a t^2 / 2 and the velocity by a t.
  d_ballTransition = Matrix6d::Identity();
  d_ballTransition(0, 3) = d_ballTransition(1, 4) = d_ballTransition(2, 5) = 0.02;
  d_control << 0.0002 * Eigen::Matrix3d::Identity(), 0.02 * Eigen::Matrix3d::Identity();

  Eigen::Vector3d const positions[] = {{-fl / 2, fw / 2, 0}, {-fl / 2, -fw / 2, 0}, {fl / 2, fw / 2, 0},
                                       {fl / 2, -fw / 2, 0}, {-fl / 2, gw / 2, gh}, {-fl / 2, -gw / 2, gh},
                                       {fl / 2, gw / 2, gh}, {fl / 2, -gw / 2, gh}, {0, 0, 0}};
  for (size_t i = 0; i < d_landmarks.size(); ++i)
    d_landmarks[i]->globalDistribution->init(
        joinPositionAndVelocityVectors(positions[i], Eigen::Vector3d::Zero()),
        Eigen::MatrixXd::Identity(6, 6));

  d_pairsAlongY = {
      {d_flag2Us, d_flag1Us}, {d_goal2Us, d_goal1Us}, {d_flag2Them, d_flag1Them}, {d_goal2Them, d_goal1Them}};
  d_pairsAlongX = {
      {d_flag1Us, d_flag1Them}, {d_flag2Us, d_flag2Them}, {d_goal1Us, d_goal1Them}, {d_goal2Us, d_goal2Them}};
  d_landmarkTriples = {{{d_flag1Us, d_goal1Us}, {d_flag1Us, d_goal2Us}},
                       {{d_flag1Us, d_goal1Us}, {d_flag1Us, d_flag2Us}},
                       {{d_flag1Us, d_goal2Us}, {d_flag1Us, d_flag2Us}},
                       {{d_goal1Us, d_goal2Us}, {d_goal1Us, d_flag2Us}},
                       {{d_flag1Them, d_goal1Them}, {d_flag1Them, d_goal2Them}},
                       {{d_flag1Them, d_goal1Them}, {d_flag1Them, d_flag2Them}},
                       {{d_flag1Them, d_goal2Them}, {d_flag1Them, d_flag2Them}},
                       {{d_goal1Them, d_goal2Them}, {d_goal1Them, d_flag2Them}}};
}

KalmanLocalizer::~KalmanLocalizer() {
  // The server link may outlive us; it must not call into a released localiser.
  d_beamConnection.disconnect();
}

void KalmanLocalizer::init() {
  AgentSocketComm& comm = SAgentSocketComm::getInstance();
  d_beamConnection.disconnect();
  d_beamConnection = comm.beam_signal.connect(sigc::mem_fun(*this, &KalmanLocalizer::onBeam));
}

void KalmanLocalizer::onBeam(rf<BeamEvent> event) {
  Eigen::Vector3d const& beam = event->getPosition();
  if (!beam.allFinite())
    return;
  // The server puts a beamed player on its own half, inside the side lines, and turns and moves it a
  // little: that noise is the uncertainty of the new pose.
  WorldModel const& world = SWorldModel::getInstance();
  Eigen::Vector3d at(std::min(std::max(beam.x(), -world.getFieldLength() / 2), 0.0),
                     std::min(std::max(beam.y(), -world.getFieldWidth() / 2), world.getFieldWidth() / 2),
                     0.35);
  d_globalRotation =
      Eigen::Affine3d(Eigen::AngleAxisd(beam.z() / 180 * M_PI - M_PI / 2, Eigen::Vector3d::UnitZ()));
  d_headingVariance = beamHeadingVariance;
  Eigen::MatrixXd sigma = Eigen::MatrixXd::Identity(6, 6);
  sigma(0, 0) = sigma(1, 1) = beamPositionVariance;
  d_me->globalDistribution->init(joinPositionAndVelocityVectors(at, Eigen::Vector3d::Zero()), sigma);
  d_ball->globalDistribution->init(Eigen::VectorXd::Zero(6), Eigen::MatrixXd::Identity(6, 6));
  // What is read from the frames in this cycle already reads the new pose.
  d_selfTranslation = Eigen::Affine3d(Eigen::Translation3d(at));
  d_globalTransformation = d_selfTranslation * d_globalRotation;
  // A beam before any message (no time yet) shows in the first.
  d_beamPending = SClock::isInitialized() && SClock::getInstance().getTime() != 0;
}

void KalmanLocalizer::resetBall() {
  d_ball->globalDistribution->setMu(Eigen::VectorXd::Zero(6));
  d_ball->globalDistribution->setSigma(30 * Eigen::MatrixXd::Identity(6, 6));
}

void KalmanLocalizer::addGlobalMeasurement(rf<DynamicObjectInfo> object, rf<Distribution> measurement) {
  if (!object || !measurement) {
    std::cout << "(KalmanLocalizer::addGlobalMeasurement) Null measurement" << std::endl;
    return;
  }
  object->globalDistribution->update(measurement);
  object->alive = true;
}

Cochlea::InfoID KalmanLocalizer::getCochleaIdForObject(rf<ObjectInfo> const& object) const {
  // Landmark names on the wire are the server's, not the team's: on the right our goal is the "R" one.
  bool left = SWorldModel::getInstance().getSide() == Types::LEFT;
  Types::Object type = object->type;
  if (type == Types::BALL)
    return Cochlea::iVisionBall;
  if (type >= Types::TEAMMATE1 && type <= Types::TEAMMATE11)
    return static_cast<Cochlea::InfoID>(Cochlea::iVisionTeamMate1 + (type - Types::TEAMMATE1));
  if (type >= Types::OPPONENT1 && type <= Types::OPPONENT11)
    return static_cast<Cochlea::InfoID>(Cochlea::iVisionOpponent1 + (type - Types::OPPONENT1));
  switch (type) {
  case Types::FLAG1US:
    return left ? Cochlea::iVisionFlag1L : Cochlea::iVisionFlag2R;
  case Types::FLAG2US:
    return left ? Cochlea::iVisionFlag2L : Cochlea::iVisionFlag1R;
  case Types::FLAG1THEM:
    return left ? Cochlea::iVisionFlag1R : Cochlea::iVisionFlag2L;
  case Types::FLAG2THEM:
    return left ? Cochlea::iVisionFlag2R : Cochlea::iVisionFlag1L;
  case Types::GOAL1US:
    return left ? Cochlea::iVisionGoal1L : Cochlea::iVisionGoal2R;
  case Types::GOAL2US:
    return left ? Cochlea::iVisionGoal2L : Cochlea::iVisionGoal1R;
  case Types::GOAL1THEM:
    return left ? Cochlea::iVisionGoal1R : Cochlea::iVisionGoal2L;
  case Types::GOAL2THEM:
    return left ? Cochlea::iVisionGoal2R : Cochlea::iVisionGoal1L;
  case Types::CENTERCIRCLE:
    return Cochlea::iVisionCenterCircle;
  default:
    assert(false);
    return Cochlea::iNone;
  }
}

void KalmanLocalizer::update() {
  Cochlea& cochlea = SCochlea::getInstance();
  Clock& clock = SClock::getInstance();
  // An effector command, a beam too, shows in the second message after the one it answers: the vision
  // of the next message would pull the new pose back to the old one. (Counted in messages, not in
  // time: a server that has run for days steps its clock by more than a cycle.)
  bool beamPending = d_beamPending;
  d_beamPending = false;
  d_newVision = cochlea.getTimestamp(Cochlea::iVision) == clock.getTime() && !beamPending;
  updateRaw();
  updateGlobalRotation();
  updateSelfGlobal();
  updateBallGlobal();
  updatePlayersGlobal();
  globalToLocal();
  // A program without a debugger draws nothing.
  if (!SDebugger::isInitialized())
    return;
  Debugger& debugger = SDebugger::getInstance();
  if (debugger.isEnabled() && debugger.isVerbose())
    drawSeenLines();
}

Eigen::Matrix<double, 6, 1> KalmanLocalizer::joinPositionAndVelocityVectors(Eigen::Vector3d const& p,
                                                                            Eigen::Vector3d const& v) const {
  // Fixed-size halves: the comma initialiser copies through blocks of dynamic size.
  Eigen::Matrix<double, 6, 1> result;
  result.head<3>() = p;
  result.tail<3>() = v;
  return result;
}

bool KalmanLocalizer::clockAdvanced(Step step) {
  double now = SClock::getInstance().getTime();
  bool advanced = now > d_stepTimes[step];
  d_stepTimes[step] = now;
  return advanced;
}

Eigen::Affine3d KalmanLocalizer::headTransform() const {
  rf<Limb> head = SAgentModel::getInstance().getLimb(Types::HEAD);
  if (!head)
    throw std::runtime_error("(KalmanLocalizer) The body has no head, so the camera cannot be placed.");
  return head->d_transform;
}

} // namespace nalt

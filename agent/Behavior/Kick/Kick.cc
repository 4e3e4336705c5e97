/*
 * Decides whether one configured kick can fire now, keeps it committed while it is young, and
 * works out where the agent must stand for it. The constructor prepares the polar form of the kick
 * direction that the later angle sums share. getCapability gates the start with strict limits, and
 * update then holds on with looser ones. selectKick serves the approach: it asks each candidate
 * for its place and facing and compares them. Local vectors have x to the right and y ahead.
 */
#include "Behavior/Kick/Kick.hh"

#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"
#include "StepTime/StepTime.hh"
#include "Util/Util.hh"

#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Shapes.hh"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {

Kick::Kick(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Kick", id, behaviorTreeId), d_own(Util::ownMotion(id)) {
  d_side = param<int>("/side", 0);
  // Read as whole degrees and kept in radians: 5 becomes about 0.087.
  d_maxAngle = param<int>("/maxangle", 5) / 180.0 * M_PI;
  d_stanceFootMin.x() = param<double>("/stancefoot/@xmin", 0.09);
  d_stanceFootMin.y() = param<double>("/stancefoot/@ymin", 0);
  d_stanceFootMax.x() = param<double>("/stancefoot/@xmax", 0.13);
  d_stanceFootMax.y() = param<double>("/stancefoot/@ymax", -0.13);
  d_kickDir.x() = param<double>("/kickdir/@x", 0);
  d_kickDir.y() = param<double>("/kickdir/@y", 1);
  d_desiredPos.x() = param<double>("/despos/@x", 0.055);
  d_desiredPos.y() = param<double>("/despos/@y", -0.16);
  d_duration = param<double>("/duration", 0.03);
  d_kickDist = param<double>("/kickdist", 3);
  d_walk = ApproachWalk::read(*this, "Kick");
  // Only x and y were filled above; z must be set before the norm below reads it, and it keeps the
  // geometry in the ground plane.
  d_desiredPos.z() = d_stanceFootMin.z() = d_stanceFootMax.z() = d_kickDir.z() = 0;
  // The kick's direction is turned, drawn and scaled: it must be one.
  if (!(d_kickDir.norm() > 0) || !d_kickDir.allFinite())
    throw std::runtime_error("Kick: kickdir must be a direction.");
  d_kickDirPolar = nalt::Math::cartesianToPolar(d_kickDir);
  buildStepTree({1, 1});
}

Kick::~Kick() = default;

// The body's own text wins; the tree is asked only when the body has nothing at this path. The
// default goes along to whichever source is read.
template <typename T>
T Kick::param(std::string const& path, T def) const {
  if (std::optional<std::string> const text = Util::ownText(d_own, path))
    return nalt::Conf::readValue(*text, def);
  return getConfParam<T>(path, def);
}

// Runs through conditions that must all hold, and any failure ends the query. The comparisons are
// negated so that a value that is not a number refuses the kick instead of slipping through.
nalt::ConfidenceInterval Kick::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode> goal) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  if (!(localizer.getGlobalTransformation()(2, 2) >= 0.9))
    return capable(false);

  // Without a "Dir" the angle stays 0, which passes for any maxangle that is not negative.
  double a = 0;
  if (goal && goal->findDeep("DirX")) {
    Eigen::Vector3d dir = goal->getVector("Dir");
    dir.z() = 0;
    // Azimuths on either side of straight behind differ by nearly a full turn: 3.1 - (-3.1) = 6.2
    // really means about -0.08, so the difference is normalised before its size is tested.
    a = nalt::Math::normalizeAngle(nalt::Math::cartesianToPolar(dir)(1) - d_kickDirPolar(1));
  }
  // Written so that an angle that is not a number is refused too.
  if (!(std::abs(a) <= d_maxAngle))
    return capable(false);

  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);

  nalt::AgentModel const& model = nalt::SAgentModel::getInstance();
  bool const rightStands = d_side == 0;
  nalt::Types::BodyPart const stanceFoot = rightStands ? nalt::Types::RFOOT : nalt::Types::LFOOT;
  double stanceForce = (rightStands ? model.getFootForceRight() : model.getFootForceLeft()).norm();
  double kickForce = (rightStands ? model.getFootForceLeft() : model.getFootForceRight()).norm();
  // The standing foot must carry the weight and the kicking foot be in the air.
  if (!(stanceForce > 0) || !(kickForce <= 0))
    return capable(false);

  // Only the walking gait has a phase that says which foot swings.
  nalt::rf<IKLocusGaitGenerator> gait =
      nalt::rf_dynamic_cast<IKLocusGaitGenerator>(SGaitGeneratorFactory::getInstance().getGaitGenerator());
  if (!gait)
    return capable(false);
  double phase = gait->getPhase();
  // Below pi the left foot swings, from pi the right; pi itself serves both.
  if (rightStands ? !(phase <= M_PI) : !(phase >= M_PI))
    return capable(false);

  Eigen::Vector3d stance = model.getBodyPartPositionLocal(stanceFoot);
  double dx = stance.x() - ball.x();
  double dy = stance.y() - ball.y();
  // The ideal ball lies 0.11 m to the kicking foot's side of the standing foot. With the right
  // foot standing at x 0.06 and the ball at -0.07, dx is 0.13 and the offset 0.02, which lowers
  // the value by 0.0002: enough to rank otherwise equal kicks.
  double sideways = rightStands ? stance.x() - 0.11 - ball.x() : stance.x() + 0.11 - ball.x();
  // The box is not mirrored by side: with the left foot standing, a ball before the right foot
  // gives a negative dx, so such a kick needs negative x bounds.
  if (d_stanceFootMin.y() <= dy && dy <= d_stanceFootMax.y() && d_stanceFootMin.x() <= dx &&
      dx <= d_stanceFootMax.x()) {
    nalt::ConfidenceInterval result = capable(true);
    result.d_value -= std::abs(sideways) / 100;
    return result;
  }
  return capable(false);
}

// Can only add commitment to what the engine's update decided. The upright limit is 0.7 here
// against 0.9 at the start, so the sway of the kick itself does not end it early.
void Kick::update() {
  nalt::Behavior::update();
  if (d_committed)
    return;
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  if (!(localizer.getGlobalTransformation()(2, 2) >= 0.7))
    return;
  Eigen::Vector3d ball = localizer.getBall()->getPositionLocal(true);
  if (!(std::hypot(ball.x(), ball.y()) <= 0.3))
    return;
  // With a duration of 0.03 s, a step 0.02 s old still commits and one 0.04 s old does not.
  if (!(d_duration > secondsInStep(*this)))
    return;

  nalt::Debugger& debugger = nalt::Singleton<nalt::Debugger>::getInstance();
  if (debugger.isEnabled()) {
    Eigen::Vector4d const colour(1, 1, 0, 1);
    Eigen::Vector3d target = localizer.localToGlobal(d_kickDir.normalized() * d_kickDist, true);
    Eigen::Vector3d from = localizer.getBall()->getPositionGlobal(true);
    debugger.drawForPeriod(new nalt::LineSegment(from, target, colour, "Kick", 1.0f), 3.0);
    debugger.drawForPeriod(new nalt::Circle(target, 0.1, colour, "Kick", 2.0f), 3.0);
    debugger.drawForPeriod(new nalt::Annotation(target, d_id, colour, "Kick"), 3.0);
  }
  d_committed = true;
}

// Turns facing and standing place by the same angle, so the ball keeps its place relative to the
// agent. With the defaults and a target straight to the left, a is pi/2: the agent faces (-1, 0)
// and stands at (0.16, 0.055) from the ball.
void Kick::getRequiredPositionAndDirectionLocal(Eigen::Vector3d& position, Eigen::Vector3d& direction,
                                                Eigen::Vector3d const& target) const {
  double a = nalt::Math::cartesianToPolar(target)(1) - d_kickDirPolar(1);
  direction = nalt::Math::polarToCartesian(Eigen::Vector3d(1, a, 0));
  Eigen::Vector3d polar = nalt::Math::cartesianToPolar(d_desiredPos);
  polar(1) += a;
  position = nalt::Math::polarToCartesian(polar);
}

nalt::rf<Kick> Kick::selectKick(nalt::rf<nalt::AST::Node> const& slot, Eigen::Vector3d const& ball,
                                Eigen::Vector3d const& direction, Eigen::Vector3d& position,
                                Eigen::Vector3d& faceDir) {
  nalt::rf<Kick> best;
  position.setZero();
  faceDir.setZero();
  // Above the largest angle acos can give, pi, so the first kick with a valid angle is taken. An
  // angle that is not a number fails both comparisons below and its kick is passed over.
  double bestAngle = 2 * M_PI;
  double bestDistance = 1000000;
  if (!slot)
    return best;
  for (nalt::rf<nalt::AST::Node> const& node : *slot) {
    nalt::rf<nalt::BehaviorNode> behaviorNode = nalt::rf_dynamic_cast<nalt::BehaviorNode>(node);
    nalt::rf<Kick> kick =
        behaviorNode ? nalt::rf_dynamic_cast<Kick>(behaviorNode->d_behavior) : nalt::rf<Kick>();
    if (!kick)
      throw std::runtime_error(
          "Kick::selectKick: the kick slot holds " +
          (behaviorNode && behaviorNode->d_behavior
               ? behaviorNode->d_behavior->d_type + " '" + behaviorNode->d_behavior->d_id + "'"
               : std::string("a node that is no behaviour")) +
          "; it may hold only Kick behaviours.");
    Eigen::Vector3d p, d;
    kick->getRequiredPositionAndDirectionLocal(p, d, direction);
    p += ball;
    // The turn from straight ahead to d; rounding must not take the cosine past 1.
    double angle = std::acos(std::clamp(d.y() / d.norm(), -1.0, 1.0));
    double distance = p.norm();
    bool replace = false;
    // A near tie won on distance leaves bestAngle alone, so a chain of small differences cannot
    // drift toward larger turns.
    if (std::abs(angle - bestAngle) < 0.001) {
      if (distance < bestDistance) {
        bestDistance = distance;
        replace = true;
      }
    } else if (angle < bestAngle) {
      bestAngle = angle;
      bestDistance = distance;
      replace = true;
    }
    if (replace) {
      best = kick;
      position = p;
      faceDir = d;
    }
  }
  return best;
}

} // namespace vorn

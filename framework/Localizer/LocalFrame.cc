// The agent-local frame, every object's local estimate, what should have been seen, facing and lying.
#include "Localizer/KalmanLocalizer.hh"

#include "AgentModel/AgentModel.hh"
#include "Debugger/Debugger.hh"
#include "Math/Math.hh"
#include "Shape/Lines.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <cstdio>

namespace nalt {

namespace {

// Half the opening of the cone around the head's direction in which an object must be seen.
double const viewAngle = 0.8726646259971648;

// A foot less than this far below the player's head means the player is down.
double const standingFootDepth = -0.35;

// Beyond two standard deviations of 1.5 m the estimate is of no use.
double const aliveBound = 3;

double const uncertain = 30;

// Within this much of the view's edge (radians) the cone is told by the angles themselves.
double const edgeMargin = 1e-6;
double const cosInsideEdge = std::cos(viewAngle - edgeMargin);
double const cosOutsideEdge = std::cos(viewAngle + edgeMargin);

// Where a direction lies by its angle to the gaze, measured along one axis of the view.
enum class ViewSide { Inside, Outside, Unsure };

// From the cosine of the angle between two directions (their dot product over the square root of
// the product of their squared lengths): within the view's half opening, beyond it, or too near its
// edge (or too long, short or not finite) for the cosine to tell it the way the angles' arc
// tangents do. No arc tangent is taken.
ViewSide sideOf(double dot, double squaredLengths) {
  if (!(squaredLengths > 1e-200 && squaredLengths < 1e200))
    return ViewSide::Unsure;
  if (dot <= 0)
    return ViewSide::Outside;
  double squaredDot = dot * dot;
  if (squaredDot < cosOutsideEdge * cosOutsideEdge * squaredLengths)
    return ViewSide::Outside;
  if (squaredDot > cosInsideEdge * cosInsideEdge * squaredLengths)
    return ViewSide::Inside;
  return ViewSide::Unsure;
}

// Whether `toward` lies within viewAngle of the gaze in azimuth and in elevation, as
// Math::azimuthOf and Math::elevationOf tell it; `gaze` holds those of `gazeDirection`. Most
// objects are told by the cosines alone: the azimuths' difference is never less than the angle
// between the horizontal directions (and equals it while both point forward, y > 0), the
// elevations' difference is the angle between the directions in their vertical planes.
bool inView(Eigen::Vector3d const& toward, Eigen::Vector3d const& gazeDirection,
            Eigen::Vector3d const& gaze) {
  double const flatToward = toward.x() * toward.x() + toward.y() * toward.y();
  double const flatGaze = gazeDirection.x() * gazeDirection.x() + gazeDirection.y() * gazeDirection.y();
  ViewSide azimuth =
      sideOf(toward.x() * gazeDirection.x() + toward.y() * gazeDirection.y(), flatToward * flatGaze);
  if (azimuth == ViewSide::Inside && !(toward.y() > 0 && gazeDirection.y() > 0))
    azimuth = ViewSide::Unsure;
  if (azimuth == ViewSide::Outside)
    return false;
  if (azimuth == ViewSide::Unsure && !(std::abs(Math::azimuthOf(toward) - gaze(1)) < viewAngle))
    return false;
  double const fullToward = flatToward + toward.z() * toward.z();
  double const fullGaze = flatGaze + gazeDirection.z() * gazeDirection.z();
  ViewSide elevation = sideOf(std::sqrt(flatToward) * std::sqrt(flatGaze) + toward.z() * gazeDirection.z(),
                              fullToward * fullGaze);
  if (elevation != ViewSide::Unsure)
    return elevation == ViewSide::Inside;
  return std::abs(Math::elevationOf(toward) - gaze(2)) < viewAngle;
}

// Made once: assigned to a covariance of dynamic size, the scaled identity was worked out element
// by element, twice for every object in view that went unseen.
NormalDistribution::Matrix6d const uncertainCovariance = uncertain * NormalDistribution::Matrix6d::Identity();

// The rotation part of L: the coefficients of a torso-frame point along the torso's x and y axes
// laid flat and the field's vertical.
Eigen::Matrix3d levelling(Eigen::Vector3d const& up) {
  Eigen::Vector3d x = up.cross(Eigen::Vector3d::UnitX().cross(up));
  Eigen::Vector3d y = up.cross(Eigen::Vector3d::UnitY().cross(up));
  Eigen::Matrix3d axes;
  if (x.norm() > 0 && y.norm() > 0) {
    axes << x.normalized(), y.normalized(), up;
    if (std::abs(axes.determinant()) > 1e-9)
      return axes.inverse();
  }
  // A torso axis that stands vertical, or a torso lying on its back or front (both axes flatten to
  // one line), leaves the flattened axes without a frame: complete the better one to a right-handed
  // frame around the vertical instead.
  if (x.norm() >= y.norm()) {
    x.normalize();
    y = up.cross(x);
  } else {
    y.normalize();
    x = y.cross(up);
  }
  axes << x, y, up;
  return axes.transpose();
}

Eigen::Vector3d midpoint(rf<ObjectInfo> const& a, rf<ObjectInfo> const& b) {
  Eigen::Vector3d p = a->getPositionLocal();
  Eigen::Vector3d q = b->getPositionLocal();
  return Eigen::Vector3d((p.x() + q.x()) / 2, (p.y() + q.y()) / 2, 0);
}

// d / |d|, with a warning when |d| is not what the field says; no direction for a zero d.
Eigen::Vector3d checkedDirection(Eigen::Vector3d const& d, double expected, char const* warning,
                                 bool& warned) {
  double length = d.norm();
  bool off = !(std::abs(length - expected) <= 1);
  // Through stdio, not the stream: a player's first fall says this, and the stream's number
  // formatting would map much of the C++ runtime's code back for the rest of the game.
  if (off && !warned)
    std::fprintf(stderr, "%s%g\n", warning, length);
  warned = off;
  return length > 0 ? Eigen::Vector3d(d / length) : Eigen::Vector3d::Zero();
}

void updatePlayer(PlayerInfo& player, Eigen::Matrix3d const& rot) {
  for (int part = 0; part < 4; ++part)
    if (player.bodyPartSeen[part])
      player.bodyPartsLocal[part] = rot * player.bodyPartsGlobal[part];
  player.lying =
      player.bodyPartsGlobal[2].z() > standingFootDepth || player.bodyPartsGlobal[3].z() > standingFootDepth;

  // The two diagonals across the body (left foot to right arm, right foot to left arm) run in
  // opposite directions; turned a quarter, both point the way the player faces.
  Eigen::Vector3d n1 = Math::calcPerpend(player.bodyPartsLocal[2] - player.bodyPartsLocal[1]);
  Eigen::Vector3d n2 = Math::calcPerpend(player.bodyPartsLocal[3] - player.bodyPartsLocal[0]);
  double l1 = n1.norm();
  double l2 = n2.norm();
  if (l1 != 0 && l2 != 0)
    player.facing = 0.9 * player.facing + 0.1 * (0.5 * (n1 / l1 - n2 / l2));
}

} // namespace

void KalmanLocalizer::globalToLocal() {
  Eigen::Affine3d const head = headTransform();
  Eigen::Affine3d const inverse = d_globalTransformation.inverse(Eigen::Affine);
  Eigen::Vector3d const up = inverse.linear().col(2);

  d_localTransformation = Eigen::Affine3d::Identity();
  d_localTransformation.linear() = levelling(up);

  Eigen::Affine3d const W = d_localTransformation * inverse;
  Eigen::Matrix3d const rot = W.linear();
  Eigen::Vector3d const gazeDirection = d_localTransformation.linear() * head.linear().col(1);
  Eigen::Vector3d const gaze = Math::cartesianToPolar(gazeDirection);

  for (auto const& object : d_objects) {
    NormalDistribution& global = gaussianOf(object->globalDistribution);
    NormalDistribution& local = gaussianOf(object->localDistribution);
    Eigen::VectorXd const& mu = global.getMu();
    Eigen::MatrixXd const& sigma = global.covariance();
    Vector6d localMu = joinPositionAndVelocityVectors(W * Eigen::Vector3d(mu.head<3>()),
                                                      rot * Eigen::Vector3d(mu.tail<3>()));
    Matrix6d localSigma = Matrix6d::Zero();
    localSigma.topLeftCorner<3, 3>() = rot * sigma.topLeftCorner<3, 3>() * rot.transpose();
    localSigma.bottomRightCorner<3, 3>() = rot * sigma.bottomRightCorner<3, 3>() * rot.transpose();
    local.set(localMu, localSigma);

    if (object->isPlayer)
      updatePlayer(static_cast<PlayerInfo&>(*object), rot);

    // In view and not seen: wherever we thought it was, it is not there.
    if (!object->visible) {
      // The elevation only for what lies within the view's breadth: most of the field does not.
      Eigen::Vector3d const toward = Eigen::Vector3d(localMu.head<3>()) - head.translation();
      if (inView(toward, gazeDirection, gaze)) {
        global.setCovariance(uncertainCovariance);
        local.setCovariance(uncertainCovariance);
      }
    }

    if (object->dynamic && 2 * std::sqrt(global.covariance()(0, 0)) > aliveBound)
      static_cast<DynamicObjectInfo&>(*object).alive = false;
  }
}

Eigen::Vector3d KalmanLocalizer::getTheirGoalMidpointLocal() const {
  return midpoint(d_goal1Them, d_goal2Them);
}

Eigen::Vector3d KalmanLocalizer::getOurGoalMidpointLocal() const {
  return midpoint(d_goal1Us, d_goal2Us);
}

Eigen::Vector3d KalmanLocalizer::getTheirGoalMidpointGlobal() const {
  return Eigen::Vector3d(SWorldModel::getInstance().getFieldLength() / 2, 0, 0);
}

Eigen::Vector3d KalmanLocalizer::getOurGoalMidpointGlobal() const {
  return Eigen::Vector3d(-SWorldModel::getInstance().getFieldLength() / 2, 0, 0);
}

Eigen::Vector3d KalmanLocalizer::getForwardDirLocal() const {
  return checkedDirection(getTheirGoalMidpointLocal() - getOurGoalMidpointLocal(),
                          SWorldModel::getInstance().getFieldLength(),
                          "Line between goal midpoints has unexpected length: ", d_midpointsWarned);
}

Eigen::Vector3d KalmanLocalizer::getRightDirLocal() const {
  Eigen::Vector3d d = d_goal1Us->getPositionLocal() - d_goal2Us->getPositionLocal();
  d.z() = 0;
  return checkedDirection(d, SWorldModel::getInstance().getGoalWidth(),
                          "Line between goal posts has unexpected length: ", d_postsWarned);
}

void KalmanLocalizer::drawSeenLines() const {
  Debugger& debugger = SDebugger::getInstance();
  Eigen::Affine3d const camera = d_globalTransformation * headTransform();
  for (auto const& line : SCochlea::getInstance().getLines()) {
    Eigen::Vector3d a = camera * line.cartesian1;
    Eigen::Vector3d b = camera * line.cartesian2;
    debugger.draw(new LineSegment(a, b, Eigen::Vector4d(1, 1, 0, 1), "Lines.3D", 2));
    a.z() = 0;
    b.z() = 0;
    debugger.draw(new LineSegment(a, b, Eigen::Vector4d(0, 0, 0, 0.5), "Lines.2D", 2));
  }
}

} // namespace nalt

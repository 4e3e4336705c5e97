/*
 * Turns the ball's position into a zone point by offsetting and clamping x and scaling and
 * shifting y, with all the numbers checked at construction. Position and facing are worked out
 * separately, and only the position depends on the play mode.
 */
#include "Formation/NarrowZoneFormation.hh"

#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"

#include <stdexcept>

namespace vorn {

namespace {

// The ball counts as in their half from this far past the centre line.
double const aggressiveFromX = 0.2;

} // namespace

NarrowZoneFormation::NarrowZoneFormation(std::string const& id) : Formation(id) {
  d_offsetX = getRequiredParam("/offset-from-ball/@x");
  d_yDefensive = getRequiredParam("/offset-from-ball/@y-defensive");
  d_yAggressive = getRequiredParam("/offset-from-ball/@y-aggressive");
  d_yScale = getRequiredParam("/offset-from-ball/@y-scale");
  d_limitMin = getRequiredParam("/limit-x/@min");
  d_limitMax = getRequiredParam("/limit-x/@max");
  // Equal limits are refused too.
  if (d_limitMax <= d_limitMin)
    throw std::runtime_error("NarrowZoneFormation (" + id +
                             ") requires x limit min to be less than the max.");
}

Eigen::Vector3d NarrowZoneFormation::getPositionGlobal() const {
  if (playMode() == nalt::Types::KICKOFF_THEM)
    return myGlobal();
  Eigen::Vector3d const ball = ballGlobal();
  double x = ball.x() + d_offsetX;
  if (x < d_limitMin)
    x = d_limitMin;
  else if (x > d_limitMax)
    x = d_limitMax;
  // At exactly 0.2 the defensive offset still applies.
  double side = ball.x() > aggressiveFromX ? d_yAggressive : d_yDefensive;
  // With a y-scale of 0.5 and a side offset of 1, a ball at y = 4 gives y = 3.
  return Eigen::Vector3d(x, ball.y() * d_yScale + side, 0);
}

Eigen::Vector3d NarrowZoneFormation::getFaceDirectionLocal() const {
  Eigen::Vector3d goal = nalt::Singleton<nalt::Localizer>::getInstance().getTheirGoalMidpointLocal();
  goal.z() = 0;
  // This is the midpoint of two local points, not a unit vector, so its length varies with their
  // distances.
  return (ballLocalFlat() + goal) / 2;
}

} // namespace vorn

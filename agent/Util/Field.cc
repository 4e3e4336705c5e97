// The field's areas and the clamps onto it.
#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The bound nearer v wins when margin leaves no range at all (lo above hi).
double clampInto(double v, double lo, double hi) {
  return std::max(lo, std::min(hi, v));
}

void clampIntoField(Eigen::Vector3d& pos, double margin) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  double halfLength = world.getFieldLength() / 2;
  double halfWidth = world.getFieldWidth() / 2;
  pos.x() = clampInto(pos.x(), margin - halfLength, halfLength - margin);
  pos.y() = clampInto(pos.y(), margin - halfWidth, halfWidth - margin);
}

} // namespace

bool Util::isInPenaltyArea(Eigen::Vector3d const& pos, bool ours, double depth, double width) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  if (width == 0)
    width = world.getPenaltyYLength();
  // The area's lines are outside on every side, as its front line is.
  if (std::abs(pos.y()) >= width / 2)
    return false;
  if (depth == 0)
    depth = world.getPenaltyXLength();
  double d = world.getFieldLength() / 2 - depth;
  return ours ? pos.x() < -d : pos.x() > d;
}

bool Util::isInField(Eigen::Vector3d const& pos, double margin) {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  return world.getFieldLength() / 2 - margin > std::abs(pos.x()) &&
         world.getFieldWidth() / 2 - margin > std::abs(pos.y());
}

void Util::putIntoFieldGlobal(Eigen::Vector3d& pos, double margin) {
  if (!isInField(pos, margin))
    clampIntoField(pos, margin);
}

void Util::putIntoFieldLocal(Eigen::Vector3d& pos, double margin) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d global = localizer.localToGlobal(pos, false);
  if (!isInField(global, margin))
    clampIntoField(global, margin);
  pos = localizer.globalToLocal(global, false);
}

} // namespace vorn

#include "Fitness/DistFitness.hh"

#include "Util/Util.hh"

#include <cmath>

namespace vorn {

DistFitness::DistFitness(std::string const& id) : Fitness(id), d_ref(readObjectRef()), d_last(1) {
  d_last[0] = -100.0;
}

Fitness::Values DistFitness::getFitness() {
  nalt::ObjectInfo const& object = record(d_ref);
  Values result = d_last;
  Eigen::Vector3d self = Util::getSelfGT(false);
  // The ground truth stays at the origin while the server sends none.
  if (self.norm() > 0.001) {
    Eigen::Vector3d o = object.getPositionGlobal(false);
    double distance = std::hypot(o.x() - self.x(), o.y() - self.y());
    result[0] = std::isnan(distance) ? -100.0 : -distance;
  }
  d_last = result;
  return result;
}

} // namespace vorn

/*
 * Scores how close the ball is to a chosen object with one value that rises towards 0 as they
 * meet. The object number is read once at construction, while both positions are fetched afresh on
 * each call.
 */
#include "Fitness/BallDistFitness.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Shape/Lines.hh"

#include <cmath>

namespace vorn {

BallDistFitness::BallDistFitness(std::string const& id) : Fitness(id), d_ref(readObjectRef()) {}

Fitness::Values BallDistFitness::getFitness() {
  nalt::Debugger& debugger = nalt::SDebugger::getInstance();
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d b = localizer.getBall()->getPositionGlobal(false);
  Eigen::Vector3d o = record(d_ref).getPositionGlobal(false);
  if (debugger.isEnabled())
    debugger.draw(new nalt::LineSegment(Eigen::Vector3d(b.x(), b.y(), 0), Eigen::Vector3d(o.x(), o.y(), 0),
                                        Eigen::Vector4d(0.2, 0.8, 0.6, 1), "BallDistFitness", 2));
  Values result(1);
  // Heights are left out: ball (1, 2) and object (4, 6) give -5.
  result[0] = -std::hypot(b.x() - o.x(), b.y() - o.y());
  return result;
}

} // namespace vorn

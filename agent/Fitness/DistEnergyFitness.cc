#include "Fitness/DistEnergyFitness.hh"

#include "AgentModel/AgentModel.hh"
#include "BodyPart/BodyPart.hh"
#include "Types/Types.hh"

#include <cmath>

namespace vorn {

DistEnergyFitness::DistEnergyFitness(std::string const& id)
    : Fitness(id), d_ref(readObjectRef()), d_energy(0) {}

Fitness::Values DistEnergyFitness::getFitness() {
  Eigen::Vector3d o = record(d_ref).getPositionLocal(false);
  Values result(2);
  result[0] = -std::hypot(o.x(), o.y());

  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  for (int j = 0; j < nalt::Types::NJOINTS; ++j) {
    nalt::rf<nalt::Joint> joint = body.getJoint(static_cast<nalt::Types::Joint>(j));
    // A body without the joint spends nothing on it.
    if (!joint)
      continue;
    double spent = std::abs(joint->d_rate) * joint->d_torque * 0.02;
    // One reading that is not a number would spoil the sum for the rest of the run.
    if (std::isfinite(spent))
      d_energy += spent;
  }
  result[1] = d_energy;
  return result;
}

} // namespace vorn

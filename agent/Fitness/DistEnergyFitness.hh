#ifndef VORN_DISTENERGYFITNESS_HH
#define VORN_DISTENERGYFITNESS_HH

#include "Fitness/Fitness.hh"

#include <string>

namespace vorn {

/// Two values: minus the ground-plane distance to the localiser's estimate of the object "/ref"
/// names (0, the ball, by default), and the energy the joints have spent since start-up (the sum
/// of |rate| x torque x 0.02 s over the 22 joints, every call).
class DistEnergyFitness : public Fitness {
public:
  explicit DistEnergyFitness(std::string const& id);

  Values getFitness() override;

  int getRef() const { return d_ref; }
  double getEnergy() const { return d_energy; }

private:
  int d_ref;
  double d_energy;
};

} // namespace vorn

#endif

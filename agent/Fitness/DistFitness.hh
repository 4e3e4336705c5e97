#ifndef VORN_DISTFITNESS_HH
#define VORN_DISTFITNESS_HH

#include "Fitness/Fitness.hh"

#include <string>

namespace vorn {

/// Minus the ground-plane distance from where the server says the player is to the localiser's
/// estimate of the object "/ref" names (0, the ball, by default). Needs the server's ground truth;
/// a cycle without it reports the last value again (-100 before the first).
class DistFitness : public Fitness {
public:
  explicit DistFitness(std::string const& id);

  Values getFitness() override;

  int getRef() const { return d_ref; }

private:
  int d_ref;
  Values d_last;
};

} // namespace vorn

#endif

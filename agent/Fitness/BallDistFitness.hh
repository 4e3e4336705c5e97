#ifndef VORN_BALLDISTFITNESS_HH
#define VORN_BALLDISTFITNESS_HH

#include "Fitness/Fitness.hh"

#include <string>

namespace vorn {

/// Minus the ground-plane distance from the ball to the object "/ref" names (0, the ball, by
/// default), both as the localiser estimates them. With the debugger on, the line between them is
/// drawn as "BallDistFitness".
class BallDistFitness : public Fitness {
public:
  explicit BallDistFitness(std::string const& id);

  Values getFitness() override;

  int getRef() const { return d_ref; }

private:
  int d_ref;
};

} // namespace vorn

#endif

#ifndef VORN_WPFITNESS_HH
#define VORN_WPFITNESS_HH

#include "Fitness/Fitness.hh"

#include <string>

namespace vorn {

/// The best progress along the waypoint course so far (vorn::WaypointWalk::s_fitness), -100 until
/// the course has been walked further than that.
class WPFitness : public Fitness {
public:
  explicit WPFitness(std::string const& id);

  Values getFitness() override;

private:
  double d_best;
};

} // namespace vorn

#endif

/*
 * Keeps a running maximum: each call samples the walk's shared static value, so the reported
 * number never falls.
 */
#include "Fitness/WPFitness.hh"

#include "Behavior/WaypointWalk/WaypointWalk.hh"

namespace vorn {

WPFitness::WPFitness(std::string const& id) : Fitness(id), d_best(-100.0) {}

Fitness::Values WPFitness::getFitness() {
  if (WaypointWalk::s_fitness > d_best)
    d_best = WaypointWalk::s_fitness;
  return Values::Constant(1, d_best);
}

} // namespace vorn

#ifndef TESTS_SUPPORT_FORMATIONS_HH
#define TESTS_SUPPORT_FORMATIONS_HH

#include "Formation/Formation.hh"
#include "Ref/Ref.hh"

#include <Eigen/Core>
#include <string>

namespace testsupport {

/// A new FormationFactory singleton knowing the player's nine formation types under their names, as
/// the player agent's start-up registers them.
void registerFormationTypes();

/// A configuration of the one formation "f" of `type` whose param element holds `params`, and that
/// formation built by the factory (registerFormationTypes first). Keeps the scene's world model.
nalt::rf<vorn::Formation> buildFormation(std::string const& type, std::string const& params);

/// The field point g as an agent at (x, y) facing along heading sees it on the ground (x right,
/// y ahead), worked out by hand rather than through the localiser.
Eigen::Vector3d seenFrom(double x, double y, double heading, Eigen::Vector3d const& g);

} // namespace testsupport

#endif

#ifndef TESTS_SUPPORT_SKILLS_HH
#define TESTS_SUPPORT_SKILLS_HH

#include "Behavior/Behavior.hh"

#include <Eigen/Core>
#include <string>
#include <vector>

// Helpers for the soccer skills' tests, on a PlayerScene.

namespace testsupport {

/// Makes the configuration one behaviour-tree entry: behaviour "skill" of the type in tree "tree",
/// its param element holding the given elements.
void useSkillConf(std::string const& type, std::string const& params = "");

/// Whether the skill is capable now, refreshed and rated as the engine does before it ranks a slot.
bool capableNow(nalt::Behavior& skill);

/// The names in order, vector variables expanded (text and range variables as they are): e.g.
/// goalNames({"Type", "TargetPos*"}) is Type, TargetPosX, TargetPosY, TargetPosZ.
std::vector<std::string> goalNames(std::vector<std::string> const& names);

} // namespace testsupport

#endif

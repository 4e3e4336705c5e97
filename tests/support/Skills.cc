/*
 * Configures a single skill, rates it and expands goal variable names for comparison.
 */
#include "support/Skills.hh"

#include "support/ConfText.hh"

namespace testsupport {

void useSkillConf(std::string const& type, std::string const& params) {
  // Both arguments are pasted in unescaped: params must be well-formed XML and type must not
  // contain an apostrophe.
  useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='skill' type='" + type + "'><param>" +
          params + "</param></behavior></behaviors></behavior-tree></conf>");
}

bool capableNow(nalt::Behavior& skill) {
  skill.update();
  return skill.getCapability(nalt::rf<nalt::StateNode>(), new nalt::StateNode()).isCapable();
}

std::vector<std::string> goalNames(std::vector<std::string> const& names) {
  std::vector<std::string> all;
  for (std::string const& name : names) {
    // back() is undefined on an empty string, hence the emptiness test first. A lone "*" yields X,
    // Y and Z.
    if (!name.empty() && name.back() == '*') {
      for (char const* axis : {"X", "Y", "Z"})
        all.push_back(name.substr(0, name.size() - 1) + axis);
    } else {
      all.push_back(name);
    }
  }
  return all;
}

} // namespace testsupport

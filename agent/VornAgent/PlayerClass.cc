// The player class of the cycle.
#include "VornAgent/VornAgent.hh"

#include "PCSelector/PCSelector.hh"

#include <iostream>

namespace vorn {

void VornAgent::getPlayerClass() {
  unsigned index = nalt::Singleton<nalt::PCSelector>::getInstance().getPlayerClass();
  nalt::rf<nalt::PlayerClass> selected = nalt::PlayerClass::getPlayerClass(index);
  // The class of the last cycle again (nearly every cycle): it is known to be a team class.
  if (d_playerClass && selected.get() == static_cast<nalt::PlayerClass*>(d_playerClass.get()))
    return;
  // Only a team player class has a tree to run.
  nalt::rf<nalt::NALTPlayerClass> found = nalt::rf_dynamic_cast<nalt::NALTPlayerClass>(selected);
  if (!found) {
    std::cerr << "No PlayerClass found for pcIdx: " << index << std::endl;
    return;
  }
  d_playerClass = found;
}

} // namespace vorn

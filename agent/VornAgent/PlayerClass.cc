// The player class of the cycle.
#include "VornAgent/VornAgent.hh"

#include "PCSelector/PCSelector.hh"

#include <iostream>

namespace vorn {

void VornAgent::getPlayerClass() {
  unsigned index = nalt::Singleton<nalt::PCSelector>::getInstance().getPlayerClass();
  // Only a team player class has a tree to run.
  nalt::rf<nalt::NALTPlayerClass> found =
      nalt::rf_dynamic_cast<nalt::NALTPlayerClass>(nalt::PlayerClass::getPlayerClass(index));
  if (!found) {
    std::cerr << "No PlayerClass found for pcIdx: " << index << std::endl;
    return;
  }
  d_playerClass = found;
}

} // namespace vorn

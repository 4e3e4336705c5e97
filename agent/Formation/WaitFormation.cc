/*
 * Converts the fixed local point to field coordinates anew on each call, keeping its height.
 */
#include "Formation/WaitFormation.hh"

#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"

namespace vorn {

Eigen::Vector3d WaitFormation::getPositionGlobal() const {
  return nalt::Singleton<nalt::Localizer>::getInstance().localToGlobal(getPositionLocal(), false);
}

} // namespace vorn

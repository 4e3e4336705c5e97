/*
 * Provides the base destructor and a setPlayerClass that ignores its index unless overridden.
 */
#include "PCSelector/PCSelector.hh"

namespace nalt {

PCSelector::~PCSelector() = default;

void PCSelector::setPlayerClass(unsigned) {}

} // namespace nalt

/*
 * The destructor is virtual so that Singleton can delete a derived detector through its base
 * pointer.
 */
#include "SituationDetector/SituationDetector.hh"

namespace nalt {

SituationDetector::~SituationDetector() = default;

} // namespace nalt

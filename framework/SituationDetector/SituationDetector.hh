#ifndef NALT_SITUATIONDETECTOR_HH
#define NALT_SITUATIONDETECTOR_HH

#include "Singleton/Singleton.hh"

#include <string>

namespace nalt {

/// Names the current game situation; the player agent installs its own.
class SituationDetector {
public:
  virtual ~SituationDetector();

  virtual std::string getSituation() = 0;
};

typedef Singleton<SituationDetector> SSituationDetector;

} // namespace nalt

#endif

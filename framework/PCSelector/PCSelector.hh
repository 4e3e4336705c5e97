#ifndef NALT_PCSELECTOR_HH
#define NALT_PCSELECTOR_HH

#include "Singleton/Singleton.hh"

namespace nalt {

/// Decides which player class a player uses at the moment; the player agent installs its own.
class PCSelector {
public:
  virtual ~PCSelector();

  /// Index of the class to use now.
  virtual unsigned getPlayerClass() = 0;
  virtual void setPlayerClass(unsigned index);
};

typedef Singleton<PCSelector> SPCSelector;

} // namespace nalt

#endif

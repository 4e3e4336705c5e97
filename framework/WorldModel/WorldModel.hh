#ifndef NALT_WORLDMODEL_HH
#define NALT_WORLDMODEL_HH

#include "Singleton/Singleton.hh"

namespace nalt {

/// The state of the game as the agent sees it.
class WorldModel {
public:
  WorldModel();

  int getNumberOfPlayers() const { return d_numberOfPlayers; }

private:
  int d_numberOfPlayers;
};

typedef Singleton<WorldModel> SWorldModel;

} // namespace nalt

#endif

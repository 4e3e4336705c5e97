#ifndef NALT_WORLDMODEL_HH
#define NALT_WORLDMODEL_HH

#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

namespace nalt {

/// The state of the game as the agent sees it.
class WorldModel {
public:
  WorldModel();

  int getNumberOfPlayers() const { return d_numberOfPlayers; }

  /// The side the server has told us we play on, UNKNOWN_SIDE until then.
  Types::Side getSide() const { return d_side; }
  void setSide(Types::Side side) { d_side = side; }

private:
  Types::Side d_side;
  int d_numberOfPlayers;
};

typedef Singleton<WorldModel> SWorldModel;

} // namespace nalt

#endif

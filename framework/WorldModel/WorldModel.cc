#include "WorldModel/WorldModel.hh"

namespace nalt {

WorldModel::WorldModel() : d_side(Types::UNKNOWN_SIDE), d_numberOfPlayers(11) {}

} // namespace nalt

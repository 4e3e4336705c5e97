#include "WorldModel/WorldModel.hh"

namespace nalt {

WorldModel::WorldModel() : d_numberOfPlayers(11) {}

} // namespace nalt

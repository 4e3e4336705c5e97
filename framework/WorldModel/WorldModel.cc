#include "WorldModel/WorldModel.hh"

#include "Conf/Conf.hh"

#include <stdexcept>

namespace nalt {

WorldModel::WorldModel()
    : d_time(0), d_gameTime(0), d_prevGameTime(0), d_gameTimeStep(0.04), d_playMode(Types::UNKNOWN_PLAYMODE),
      d_prevPlayMode(Types::UNKNOWN_PLAYMODE), d_side(Types::UNKNOWN_SIDE), d_goalsUs(0), d_goalsThem(0),
      d_firstTime(-1), d_numMessages(0), d_weGetKickOff(false), d_ballRadius(0.042) {
  Conf const& conf = SConf::getInstance();
  d_halftimeRestart = conf.getParam<int>("/halftimerestart", 1) == 1;
  d_fieldLength = conf.getParam<double>("/fieldlength", 30);
  d_fieldWidth = conf.getParam<double>("/fieldwidth", 20);
  d_goalWidth = conf.getParam<double>("/goalwidth", 2.1);
  d_goalHeight = conf.getParam<double>("/goalheight", 0.8);
  d_penaltyXLength = conf.getParam<double>("/penaltyxlength", 1.8);
  d_penaltyYLength = conf.getParam<double>("/penaltyylength", 3.9);
  d_numberOfPlayers = conf.getParam<int>("/numberofplayers", 11);
  // Shirt numbers, the object enumerations and the perception slots all stop at 11.
  if (d_numberOfPlayers < 1 || d_numberOfPlayers > 11)
    throw std::runtime_error("(WorldModel) numberofplayers must lie between 1 and 11, not " +
                             std::to_string(d_numberOfPlayers) + ".");
}

} // namespace nalt

#include "WorldModel/WorldModel.hh"

#include "Conf/Conf.hh"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace nalt {

namespace {

/// A field's length or width in metres. Positions are clamped to the field and packed relative to its
/// size: a size that is not positive (or absurdly large) would turn the clamps inside out.
double fieldSize(Conf const& conf, std::string const& name, double defaultValue) {
  double const smallest = 1;
  double const largest = 100;
  double size = conf.getParam<double>("/" + name, defaultValue);
  // Also false for not-a-number.
  if (!(size >= smallest && size <= largest)) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "(WorldModel) /conf/parameters//" << name << " is " << size << ", not a size from " << smallest
         << " to " << largest << " metres";
    throw std::runtime_error(text.str());
  }
  return size;
}

} // namespace

WorldModel::WorldModel()
    : d_time(0), d_gameTime(0), d_prevGameTime(0), d_gameTimeStep(0.04), d_playMode(Types::UNKNOWN_PLAYMODE),
      d_prevPlayMode(Types::UNKNOWN_PLAYMODE), d_side(Types::UNKNOWN_SIDE), d_goalsUs(0), d_goalsThem(0),
      d_firstTime(-1), d_numMessages(0), d_weGetKickOff(false), d_ballRadius(0.042) {
  Conf const& conf = SConf::getInstance();
  d_halftimeRestart = conf.getParam<int>("/halftimerestart", 1) == 1;
  d_fieldLength = fieldSize(conf, "fieldlength", 30);
  d_fieldWidth = fieldSize(conf, "fieldwidth", 20);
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

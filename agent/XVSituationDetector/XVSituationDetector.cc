/*
 * Maps the WorldModel's play mode to a text. The names are built once in the constructor and
 * indexed by mode number, while play on is split in two by who holds the ball.
 */
#include "XVSituationDetector/XVSituationDetector.hh"

#include "Singleton/Singleton.hh"
#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"

namespace vorn {

XVSituationDetector::XVSituationDetector() : d_playOnUs("playonus"), d_playOnThem("playonthem") {
  for (int mode = 0; mode <= nalt::Types::GAME_OVER; ++mode)
    d_playModeNames[mode] = nalt::Types::nameOf(static_cast<nalt::Types::PlayMode>(mode));
}

// The returned reference points at a member string, so it is valid only while this detector lives.
std::string const& XVSituationDetector::currentSituation() const {
  nalt::Types::PlayMode const mode = nalt::Singleton<nalt::WorldModel>::getInstance().getPlayMode();
  if (mode == nalt::Types::PLAY_ON) {
    nalt::rf<nalt::PlayerInfo> const& possessor = Util::s_possessor;
    // The keeper's ball is not one the field players can attack with.
    return possessor && possessor->isTeamMate && !possessor->isKeeper ? d_playOnUs : d_playOnThem;
  }
  // GAME_OVER is the last valid index, because the table has GAME_OVER + 1 entries.
  if (mode < 0 || mode > nalt::Types::GAME_OVER)
    return d_playModeNames[nalt::Types::UNKNOWN_PLAYMODE];
  return d_playModeNames[mode];
}

} // namespace vorn

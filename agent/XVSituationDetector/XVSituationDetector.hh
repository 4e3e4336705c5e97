#ifndef VORN_XVSITUATIONDETECTOR_HH
#define VORN_XVSITUATIONDETECTOR_HH

#include "SituationDetector/SituationDetector.hh"
#include "Types/Types.hh"

#include <string>

namespace vorn {

/// Names the game situation the player classes choose formations by: in play on "playonus" while a
/// team-mate other than a goalkeeper holds the ball (vorn::Util::s_possessor, refreshed each cycle),
/// else "playonthem"; in every other play mode the team-relative play-mode name ("KICKOFF_US",
/// "GOAL_KICK_THEM", "BEFORE_KICKOFF", ...). Needs the WorldModel.
class XVSituationDetector : public nalt::SituationDetector {
public:
  XVSituationDetector();

  std::string getSituation() override { return currentSituation(); }

  /// The same without a copy, for the callers of every cycle.
  std::string const& currentSituation() const;

private:
  std::string d_playOnUs;
  std::string d_playOnThem;
  /// Names of the play modes by number, made once.
  std::string d_playModeNames[nalt::Types::GAME_OVER + 1];
};

} // namespace vorn

#endif

/*
 * Builds the table of recorded games from the sample files on first use, and starts or ends the
 * player that a game belongs to. Team and shirt number come from the file name alone, so
 * startPlayer needs nothing but the table entry.
 */
#include "support/RecordedGames.hh"

#include "Localizer/Localizer.hh"
#include "support/ConfText.hh"
#include "support/SilentPlayer.hh"
#include "support/TestData.hh"

#include <cctype>
#include <stdexcept>

namespace testsupport {

std::vector<RecordedGame> const& recordedGames() {
  static std::vector<RecordedGame> const games = [] {
    std::vector<RecordedGame> all;
    for (auto const& file : recordedPerceptionFiles()) {
      // Named "...-team<A|B>-unum<N>-...".
      std::size_t team = file.find("-team");
      std::size_t unum = file.find("-unum");
      // "-team" takes 5 characters and the team letter 1, so "-unum" must begin exactly 6 further
      // on: in "x-teamA-unum7-b" they stand at 1 and 7. The digit check ensures that stoul below
      // has a number to read; it stops at the next non-digit.
      if (team == std::string::npos || unum != team + 6 || unum + 5 >= file.size() ||
          !std::isdigit(static_cast<unsigned char>(file[unum + 5])))
        throw std::runtime_error("no team and shirt number in the name of " + file);
      all.push_back({file, "Team" + file.substr(team + 5, 1),
                     static_cast<unsigned>(std::stoul(file.substr(unum + 5))),
                     file.find("beforekickoff-beam-m10-0") != std::string::npos,
                     readLines(dataPath("samples/" + file))});
    }
    return all;
  }();
  return games;
}

void startPlayer(RecordedGame const& game) {
  useShippedConf();
  startSilentPlayer(game.unum, game.team);
  if (game.beamed)
    nalt::Singleton<nalt::Localizer>::getInstance().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0)));
}

void stopPlayer() {
  nalt::Singleton<nalt::Localizer>::destroy();
}

} // namespace testsupport

#include "support/RecordedGames.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Debugger/Debugger.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "Parser/Parser.hh"
#include "WorldModel/WorldModel.hh"
#include "support/TestData.hh"

#include <cctype>
#include <stdexcept>

namespace testsupport {

namespace {

// A player without a visualiser: nothing is ever drawn.
class SilentDebugger : public nalt::Debugger {
public:
  void init(int, char**) override {}
  void start() override {}
  void reDraw() override {}
  void debug(std::string const&) override {}
  void plot(std::string const&, float) override {}
  void draw(nalt::rf<nalt::Shape>) override {}
  void drawForPeriod(nalt::rf<nalt::Shape>, double) override {}
  void drawUntil(nalt::rf<nalt::Shape>, double) override {}
  bool isEnabled() const override { return false; }
  bool isVerbose() const override { return false; }
  void setVerbose(bool) override {}
};

} // namespace

std::vector<RecordedGame> const& recordedGames() {
  static std::vector<RecordedGame> const games = [] {
    std::vector<RecordedGame> all;
    for (auto const& file : recordedPerceptionFiles()) {
      // Named "...-team<A|B>-unum<N>-...".
      std::size_t team = file.find("-team");
      std::size_t unum = file.find("-unum");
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
  nalt::SConf::initialize();
  if (!nalt::SConf::getInstance().isLoaded())
    throw std::runtime_error("no built-in configuration at " + nalt::Conf::builtinFile());
  nalt::Parser::initialize();
  nalt::SDebugger::initialize<SilentDebugger>();
  nalt::SCochlea::initialize();
  nalt::SCochlea::getInstance().setTeamName(game.team);
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SWorldModel::initialize();
  nalt::SWorldModel::getInstance().setTeamName(game.team);
  nalt::SAgentModel::initialize();
  nalt::SAgentModel::getInstance().setUnum(game.unum);
  nalt::SAgentModel::getInstance().initBody();
  nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
  if (game.beamed)
    nalt::Singleton<nalt::Localizer>::getInstance().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0)));
}

void stopPlayer() {
  nalt::Singleton<nalt::Localizer>::destroy();
}

} // namespace testsupport

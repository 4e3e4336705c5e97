/*
 * Builds the process-wide player objects without a visualiser and runs single perception steps
 * through them. startSilentPlayer has to come before perceive, which fetches the Cochlea, clock,
 * WorldModel and AgentModel singletons it set up. The parser belongs to the caller and carries the
 * message from the raw bytes to the Cochlea.
 */
#include "support/SilentPlayer.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "Parser/Parser.hh"
#include "PortableParser/PortableParser.hh"
#include "WorldModel/WorldModel.hh"

namespace testsupport {

void startSilentPlayer(unsigned unum, std::string const& team) {
  nalt::Parser::initialize();
  nalt::SDebugger::initialize<SilentDebugger>();
  nalt::SCochlea::initialize();
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SWorldModel::initialize();
  if (!team.empty()) {
    nalt::SCochlea::getInstance().setTeamName(team);
    nalt::SWorldModel::getInstance().setTeamName(team);
  }
  nalt::SAgentModel::initialize();
  nalt::SAgentModel::getInstance().setUnum(unum);
  nalt::SAgentModel::getInstance().initBody();
  nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
}

void perceive(nalt::PortableParser& parser, std::string const& message) {
  parser.reset();
  std::size_t used = 0;
  parser.parse(reinterpret_cast<unsigned char const*>(message.data()), message.size(), used);
  // The closing newline goes in as a byte of its own, so callers pass message without one.
  parser.parse('\n');
  nalt::SCochlea::getInstance().update(parser.getTop());
  nalt::SClock::getInstance().update();
  nalt::SWorldModel::getInstance().update();
  nalt::SAgentModel::getInstance().update();
}

} // namespace testsupport

/*
 * Builds the singletons of a player's models and runs one decoding cycle through them, each stage
 * reading what the earlier ones left. setUpModels() must come before decodeCycle().
 */
#include "support/PlayerModels.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "WorldModel/WorldModel.hh"
#include "support/ConfText.hh"
#include "support/Messages.hh"
#include "support/RecordingDebugger.hh"

namespace testsupport {

// The configuration comes first because the objects built after it read their parameters there;
// initBody() follows setUnum() so that the shirt number is already known.
void setUpModels(unsigned unum, std::string const& team) {
  useShippedConf();
  nalt::SCochlea::initialize();
  nalt::SCochlea::getInstance().setTeamName(team);
  nalt::SClock::initialize<nalt::RC3DClock>();
  nalt::SWorldModel::initialize();
  nalt::SWorldModel::getInstance().setTeamName(team);
  nalt::SAgentModel::initialize();
  nalt::SAgentModel::getInstance().setUnum(unum);
  nalt::SAgentModel::getInstance().initBody();
  RecordingDebugger::install();
}

void decodeCycle(std::string const& message) {
  nalt::SCochlea::getInstance().update(parseMessage(message));
  nalt::SClock::getInstance().update();
  nalt::SWorldModel::getInstance().update();
  nalt::SAgentModel::getInstance().update();
}

} // namespace testsupport

#include "support/ThinkingPlayer.hh"

#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "support/SilentPlayer.hh"
#include "support/TestData.hh"

#include <iostream>
#include <sstream>

namespace testsupport {

namespace {

// The server link without a server: what a cycle queues is dropped instead of sent.
class Unconnected : public nalt::AgentSocketComm {
public:
  void appendQueued(std::string& text) const {
    for (auto const& message : d_outputQueue)
      message->appendTo(text);
  }
  void drop() { d_outputQueue.clear(); }
};

} // namespace

ThinkingPlayer::ThinkingPlayer(unsigned unum, std::string const& conf) {
  nalt::SConf::initialize();
  nalt::SConf::getInstance().parseConf(conf.empty() ? dataPath("teamplay/team.xml") : conf);
  startSilentPlayer(unum, "TeamA");
  nalt::SAgentSocketComm::initialize<Unconnected>();
  nalt::SBehaviorFactory::initialize();
  nalt::SCerebellum::initialize();
  d_agent = std::make_unique<vorn::VornAgent>("TeamA", "", "127.0.0.1", 3100, unum);
  // Start-up and the console lines of the first cycles are not what is measured.
  std::ostringstream quiet;
  std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
  d_agent->init();
  nalt::Singleton<nalt::Localizer>::getInstance().init();
  // Where the recorded player was beamed to.
  nalt::Singleton<nalt::Localizer>::getInstance().onBeam(new nalt::BeamEvent(Eigen::Vector3d(-10, 0, 0)));
  std::cout.rdbuf(out);
}

ThinkingPlayer::~ThinkingPlayer() = default;

void ThinkingPlayer::perceive(std::string const& message) {
  testsupport::perceive(d_parser, message);
  nalt::Singleton<nalt::Localizer>::getInstance().update();
  nalt::SAgentModel::getInstance().predict();
}

void ThinkingPlayer::think(std::string* sent) {
  d_agent->think();
  auto& link = static_cast<Unconnected&>(nalt::SAgentSocketComm::getInstance());
  if (sent)
    link.appendQueued(*sent);
  link.drop();
}

} // namespace testsupport

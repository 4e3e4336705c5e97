// The handshake that registers the player, the preparation of the models and the paced loop.
#include "HumanoidAgent/HumanoidAgent.hh"

#include "AgentModel/AgentModel.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Localizer/Localizer.hh"
#include "NaltException/NaltException.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace nalt {

namespace {

/// The init message goes once two messages have been counted, or after this many exchanges.
int const s_maxGreetings = 200;
int const s_greetingMessages = 2;
/// Messages counted in all before the agent stops waiting for a shirt number.
int const s_unumMessages = 10;

void reportCaught(char const* what, std::string const& text, bool withColon) {
  std::cerr << "(HumanoidAgent::run) Error caught from " << what << (withColon ? ": " : "!\n") << text;
  if (withColon || (!text.empty() && text.back() != '\n'))
    std::cerr << '\n';
  std::cerr << std::flush;
}

/// Runs step; an error it raises is reported and the iteration goes on, except a closed connection,
/// after which no iteration could receive anything: that one ends the run.
template <class Step>
void guarded(char const* what, Step step) {
  try {
    step();
  } catch (ConnectionDied const&) {
    throw;
  } catch (std::runtime_error const& e) {
    reportCaught(what, e.what(), true);
  } catch (NaltException* e) {
    // Thrown by pointer: whoever stops it frees it.
    std::unique_ptr<NaltException> owned(e);
    reportCaught(what, owned->what(), false);
  } catch (std::exception const& e) {
    reportCaught(what, e.what(), false);
  } catch (...) {
    reportCaught(what, std::string(), false);
  }
}

} // namespace

unsigned HumanoidAgent::assignedUnum(double value) {
  if (value == 0)
    return 0;
  // Also false for NaN.
  if (!(value >= 1 && value <= HumanoidAgent::s_maxUnum && value == std::floor(value))) {
    std::ostringstream text;
    text << "(HumanoidAgent::run) The server assigned the shirt number " << value
         << ", which is not a whole number from 1 to " << HumanoidAgent::s_maxUnum;
    throw std::runtime_error(text.str());
  }
  return static_cast<unsigned>(value);
}

void HumanoidAgent::exchange() {
  SAgentSocketComm::getInstance().update();
  SCochlea::getInstance().update();
  SClock::getInstance().update();
  SWorldModel::getInstance().update();
}

void HumanoidAgent::handshake() {
  Cochlea& cochlea = SCochlea::getInstance();
  WorldModel& worldModel = SWorldModel::getInstance();
  AgentSocketComm& comm = SAgentSocketComm::getInstance();
  AgentModel& agentModel = SAgentModel::getInstance();

  exchange();
  for (int exchanges = 1; worldModel.getNumMessages() < s_greetingMessages && exchanges < s_maxGreetings;
       ++exchanges)
    exchange();

  comm.init(d_unum, d_teamName);
  while (worldModel.getNumMessages() < s_unumMessages && cochlea.getInfo(Cochlea::iUnum)[0] == 0)
    exchange();

  unsigned assigned = assignedUnum(cochlea.getInfo(Cochlea::iUnum)[0]);
  if (assigned != 0)
    agentModel.setUnum(assigned);
  std::cout << "unum: " << static_cast<float>(assigned) << std::endl;
  if (agentModel.getUnum() == 0)
    throw std::runtime_error(
        "(HumanoidAgent::run) No shirt number: the server assigned none and none was given");
}

void HumanoidAgent::prepare() {
  AgentModel& agentModel = SAgentModel::getInstance();
  agentModel.initBody();
  init();
  Localizer& localizer = Singleton<Localizer>::getInstance();
  localizer.init();
  agentModel.update();
  localizer.update();
}

void HumanoidAgent::loop() {
  Cochlea& cochlea = SCochlea::getInstance();
  WorldModel& worldModel = SWorldModel::getInstance();
  AgentSocketComm& comm = SAgentSocketComm::getInstance();
  AgentModel& agentModel = SAgentModel::getInstance();
  Clock& clock = SClock::getInstance();
  Localizer& localizer = Singleton<Localizer>::getInstance();

  int skip = s_skipCycles;
  while (!s_die) {
    guarded("comm update", [&comm] { comm.update(); });
    // Pacing counts from the receipt of the message.
    wexo::TimeVal start = d_timeOfDay();

    cochlea.update();
    clock.update();
    worldModel.update();
    agentModel.update();
    localizer.update();
    agentModel.predict();

    think_start_signal.emit();
    if (skip > 0)
      --skip;
    else
      guarded("think", [this] { think(); });
    think_end_signal.emit();

    wexo::TimeVal end = d_timeOfDay();
    if (unsigned pause = pauseFor(d_minThinkTime, start, end))
      d_sleep(pause);
  }
}

} // namespace nalt

/*
 * Holds the process-wide stop flag and think signals, the default clock and sleep, and the outer
 * sequence of a run. Start-up, handshake, preparation and loop must keep that order, as each uses
 * what the one before set up. pauseFor turns two time readings into the sleep that paces an
 * iteration.
 */
#include "HumanoidAgent/HumanoidAgent.hh"

#include "NaltException/NaltException.hh"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace nalt {

bool HumanoidAgent::s_die = false;
sigc::signal<void> HumanoidAgent::think_start_signal;
sigc::signal<void> HumanoidAgent::think_end_signal;

HumanoidAgent::HumanoidAgent(std::string const& teamName, std::string const& confFile,
                             std::string const& host, unsigned port, unsigned unum)
    : d_teamName(teamName), d_confFile(confFile), d_host(host), d_port(port), d_unum(unum), d_minThinkTime(0),
      d_timeOfDay([] {
        wexo::TimeVal now;
        now.getTimeOfDay();
        return now;
      }),
      d_sleep([](unsigned micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); }) {}

HumanoidAgent::~HumanoidAgent() = default;

void HumanoidAgent::run() {
  try {
    startUp();
    handshake();
    prepare();
    loop();
  } catch (NaltException* e) {
    // The caller gets the text in an exception it need not free.
    std::unique_ptr<NaltException> owned(e);
    // The new exception copies the text before unwinding frees owned.
    throw std::runtime_error(owned->what());
  }
}

unsigned HumanoidAgent::pauseFor(unsigned minThinkTime, wexo::TimeVal const& start,
                                 wexo::TimeVal const& end) {
  if (minThinkTime == 0)
    return 0;
  // From 10 s 990000 us to 11 s 5000 us: 1000000 - 985000 = 15000; a minimum of 20000 then leaves
  // a pause of 5000.
  long long elapsed = (static_cast<long long>(end.tv_sec) - start.tv_sec) * 1000000LL +
                      (static_cast<long long>(end.tv_usec) - start.tv_usec);
  // A clock set back must not make the agent miss cycles.
  if (elapsed < 0)
    elapsed = 0;
  if (elapsed >= minThinkTime)
    return 0;
  return minThinkTime - static_cast<unsigned>(elapsed);
}

} // namespace nalt

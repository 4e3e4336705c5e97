#ifndef NALT_HUMANOIDAGENT_HH
#define NALT_HUMANOIDAGENT_HH

#include "Socket/TimeVal.hh"

#include <functional>
#include <sigc++/signal.h>
#include <string>

namespace nalt {

/// Base of the player agent and owner of the process's one loop. run() rebuilds the process-wide
/// objects, connects to the server, registers the player and then handles one server message per
/// iteration until s_die is set: exchange, model updates, think (from the 51st iteration), pacing.
class HumanoidAgent {
public:
  /// Where the loop takes the time of day from.
  typedef std::function<wexo::TimeVal()> TimeSource;
  /// How the loop waits a number of microseconds.
  typedef std::function<void(unsigned)> Sleep;

  /// Iterations at the start of the loop that update the models without thinking.
  static constexpr int s_skipCycles = 50;
  /// Shirt numbers the server may assign.
  static constexpr unsigned s_maxUnum = 11;
  /// The longest "/minthinktime" taken, in microseconds: one second.
  static constexpr unsigned s_maxMinThinkTime = 1000000;

  /// An empty confFile keeps the built-in configuration; unum 0 lets the server assign one.
  HumanoidAgent(std::string const& teamName, std::string const& confFile, std::string const& host,
                unsigned port, unsigned unum);

  /// Called once after the handshake and the body build; must install the process-wide Localizer.
  virtual void init() {}
  /// Called once per iteration from the 51st on; queues the cycle's actions through the Cerebellum.
  virtual void think() {}
  virtual ~HumanoidAgent();

  /// Start-up, handshake and loop; returns when s_die is seen. Errors of start-up, handshake,
  /// preparation and model updates leave it (a NaltException as std::runtime_error with its text),
  /// and so does a connection the server has closed (ConnectionDied).
  void run();
  /// Replaces the process-wide objects, connects and queues the scene message.
  void startUp();

  /// Lets go of what only start-up needed, once the game runs: the configuration document (see
  /// Conf::release), the heap's free pages and the resident pages of program and library code
  /// (never-written segments: the code the game runs is read back from the files as it runs).
  static void releaseStartUpMemory();

  /// The handshake's reading of the shirt number the server assigned (the Cochlea's unum slot): 0
  /// when it assigned none; std::runtime_error when it is no whole number from 1 to s_maxUnum.
  static unsigned assignedUnum(double value);

  /// Microseconds to sleep after an iteration that ran from start to end so that it lasts at least
  /// minThinkTime; a clock that stepped back counts as no time spent.
  static unsigned pauseFor(unsigned minThinkTime, wexo::TimeVal const& start, wexo::TimeVal const& end);

  /// The system clock and a real sleep unless replaced.
  void setTimeSource(TimeSource source) { d_timeOfDay = std::move(source); }
  void setSleep(Sleep sleep) { d_sleep = std::move(sleep); }

  std::string const& getTeamName() const { return d_teamName; }
  unsigned getUnum() const { return d_unum; }
  /// Microseconds; read from "/minthinktime" by start-up.
  unsigned getMinThinkTime() const { return d_minThinkTime; }

  /// The loop ends when this is true (checked before each iteration and after its pacing).
  static bool s_die;
  /// Emitted around every think, also in the iterations that do not think.
  static sigc::signal<void> think_start_signal;
  static sigc::signal<void> think_end_signal;

protected:
  std::string d_teamName;
  std::string d_confFile;
  std::string d_host;
  unsigned d_port;
  unsigned d_unum;
  unsigned d_minThinkTime;

private:
  void exchange();
  void handshake();
  void prepare();
  void loop();

  TimeSource d_timeOfDay;
  Sleep d_sleep;
};

} // namespace nalt

#endif

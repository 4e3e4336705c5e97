#ifndef NALT_CLOCK_HH
#define NALT_CLOCK_HH

#include "Singleton/Singleton.hh"

namespace nalt {

/// The process-wide time source, in the simulation's seconds.
class Clock {
public:
  Clock() : d_time(0), d_dt(0) {}
  virtual ~Clock() = default;

  double getTime() const { return d_time; }
  /// The time between the last two updates.
  double getDt() const { return d_dt; }

  /// Advances the clock to the newest time.
  virtual void update() = 0;

protected:
  double d_time;
  double d_dt;
};

/// The clock in play: the server's time of the message the Cochlea decoded last.
class RC3DClock : public Clock {
public:
  void update() override;
};

typedef Singleton<Clock> SClock;

} // namespace nalt

#endif

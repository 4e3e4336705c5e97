#ifndef NALT_TIMEVAL_HH
#define NALT_TIMEVAL_HH

#include <iosfwd>
#include <sys/time.h>

namespace wexo {

/// A time of day: seconds and microseconds.
class TimeVal : public timeval {
public:
  TimeVal() : TimeVal(0, 0) {}
  TimeVal(long seconds, long microseconds) {
    tv_sec = seconds;
    tv_usec = microseconds;
  }

  /// Fills the fields from the system clock.
  TimeVal& getTimeOfDay();
};

/// Seconds, ".", and the microseconds as six digits; leaves the stream's fill character at "0".
std::ostream& operator<<(std::ostream& out, TimeVal const& time);

} // namespace wexo

#endif

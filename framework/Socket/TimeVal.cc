/*
 * Reads the system clock and prints times; zero padding makes 5 s and 42 us read 5.000042, not
 * 5.42.
 */
#include "Socket/TimeVal.hh"

#include <iomanip>
#include <ostream>

namespace wexo {

TimeVal& TimeVal::getTimeOfDay() {
  tv_sec = 0;
  tv_usec = 0;
  gettimeofday(this, nullptr);
  return *this;
}

std::ostream& operator<<(std::ostream& out, TimeVal const& time) {
  return out << time.tv_sec << "." << std::setw(6) << std::setfill('0') << time.tv_usec;
}

} // namespace wexo

#include "Clock/Clock.hh"

#include "Cochlea/Cochlea.hh"

#include <iostream>

namespace nalt {

void RC3DClock::update() {
  double t = Singleton<Cochlea>::getInstance().getInfo(Cochlea::iNow)[0];
  // A message without a time perceptor leaves the clock where it was.
  if (t == 0)
    return;
  // The first time starts the count: the server's clock ran long before we connected.
  bool first = d_time == 0;
  d_dt = first ? 0 : t - d_time;
  // The server sends every 0.02 s: a longer step means messages went unread.
  if (d_dt >= 0.04)
    std::cerr << "Skipping messages! dt: " << d_dt << std::endl;
  d_time = t;
}

} // namespace nalt

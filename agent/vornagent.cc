// The player program: one process plays one player.
#include "Program/Program.hh"

#ifdef VORN_PROFILE_GENERATE
#include <csignal>
#include <unistd.h>

extern "C" void __gcov_dump();

namespace {

// A player is ended by a signal (the trial tool's, the team's stop script's), which would lose the
// counts of the run: they are written out first.
void writeProfileAndEnd(int) {
  __gcov_dump();
  _exit(0);
}

} // namespace
#endif

int main(int argc, char** argv) {
#ifdef VORN_PROFILE_GENERATE
  std::signal(SIGTERM, writeProfileAndEnd);
  std::signal(SIGINT, writeProfileAndEnd);
#endif
  return vorn::runProgram(argc, argv);
}

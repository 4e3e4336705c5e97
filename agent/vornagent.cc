// The player program: one process plays one player.
#include "Program/Program.hh"

int main(int argc, char** argv) {
  return vorn::runProgram(argc, argv);
}

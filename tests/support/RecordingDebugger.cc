/*
 * Keeps in memory what code hands to the process-wide debugger, so that a test can read it back.
 * install puts a fresh recorder in place and installed finds it again by a checked cast. All three
 * ways of drawing append to one list, which therefore keeps their order across modes.
 */
#include "support/RecordingDebugger.hh"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testsupport {

RecordingDebugger& RecordingDebugger::install() {
  nalt::Singleton<nalt::Debugger>::initialize<RecordingDebugger>();
  return installed();
}

RecordingDebugger& RecordingDebugger::installed() {
  auto* recording = dynamic_cast<RecordingDebugger*>(&nalt::Singleton<nalt::Debugger>::getInstance());
  if (!recording) {
    ADD_FAILURE() << "the installed debugger is not a RecordingDebugger";
    // ADD_FAILURE only records the failure and carries on, so this throw is what prevents the null
    // dereference below.
    throw std::logic_error("the installed debugger is not a RecordingDebugger");
  }
  return *recording;
}

void RecordingDebugger::init(int argc, char** argv) {
  d_args.assign(argv, argv + argc);
}

void RecordingDebugger::start() {
  ++d_starts;
  d_enabled = true;
}

void RecordingDebugger::drawForPeriod(nalt::rf<nalt::Shape> shape, double period) {
  d_drawings.push_back({shape, Mode::FOR_PERIOD, period});
}

void RecordingDebugger::drawUntil(nalt::rf<nalt::Shape> shape, double time) {
  d_drawings.push_back({shape, Mode::UNTIL, time});
}

// The arguments and the start and redraw counts survive too.
void RecordingDebugger::clear() {
  d_texts.clear();
  d_plots.clear();
  d_drawings.clear();
}

} // namespace testsupport

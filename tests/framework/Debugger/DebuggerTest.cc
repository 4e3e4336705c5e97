/*
 * Shifts numbers, texts and an Eigen vector into a recording debugger through its base class and
 * checks that each arrives as one separate text, formatted as an output stream would print it.
 */
#include "Debugger/Debugger.hh"
#include "support/RecordingDebugger.hh"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Eigen::Vector3d;
using testsupport::RecordingDebugger;

namespace {

TEST(Debugger, EachShiftedValueIsOneDebugCallInTheStreamsFormat) {
  RecordingDebugger& debugger = RecordingDebugger::install();
  nalt::Debugger& base = debugger;
  base << 1.5 << "boom!" << 42u << 1e-7;
  base << Vector3d(1, 2, 3) << "\n";

  std::ostringstream vector;
  vector << Vector3d(1, 2, 3);
  EXPECT_EQ((std::vector<std::string>{"1.5", "boom!", "42", "1e-07", vector.str(), "\n"}), debugger.texts());
  nalt::SDebugger::destroy();
}

} // namespace

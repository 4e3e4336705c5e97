// Runs one fuzzing program's checks, without the fuzzer, over every input kept for it in
// tests/data/fuzz-regressions/<program>/: what a fuzzer once found and the edge cases that seed it.
#include "support/TestData.hh"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

namespace {

std::vector<std::string> keptInputs() {
  std::vector<std::string> names;
  std::filesystem::path dir = testsupport::dataPath(std::string("fuzz-regressions/") + NALT_FUZZ_TARGET);
  for (auto const& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().filename() != "README.md")
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KeptInput : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInput, PassesTheFuzzChecks) {
  static int const initialized = LLVMFuzzerInitialize(nullptr, nullptr);
  (void)initialized;
  std::string input = testsupport::readFile(
      testsupport::dataPath(std::string("fuzz-regressions/") + NALT_FUZZ_TARGET + "/" + GetParam()));
  // A broken check aborts the program, which fails the test.
  EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(input.data()), input.size()));
}

std::string testName(::testing::TestParamInfo<std::string> const& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(FuzzRegressions, KeptInput, ::testing::ValuesIn(keptInputs()), testName);

} // namespace

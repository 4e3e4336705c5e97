// The player thinks 50 times a second: once the game runs, a decision must not touch the heap. Start-up
// connects the data link to the collector's fixed port, so the test holds the fixed-port lock.
#include "WorldModel/WorldModel.hh"
#include "support/TestData.hh"
#include "support/ThinkingPlayer.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define THINK_COUNTS_ALLOCATIONS 0
#else
#define THINK_COUNTS_ALLOCATIONS 1

#include "support/CountingMalloc.hh"
#endif

namespace {

TEST(ThinkAllocation, TheTeamsTreesAllocateNothingOnceTheGameRunsFixedPort) {
#if !THINK_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "the sanitizer owns malloc";
#else
  std::vector<std::string> const messages = testsupport::recordedPerceptions();
  ASSERT_GT(messages.size(), 1000u);
  // The goalkeeper also assigns the roles.
  for (unsigned unum : {1u, 2u}) {
    SCOPED_TRACE("shirt " + std::to_string(unum));
    testsupport::ThinkingPlayer player(unum);
    // The first pass over the recordings makes what lives on and grows every buffer to its size.
    for (std::string const& message : messages)
      player.cycle(message);
    std::size_t allocations = 0;
    std::size_t worst = 0;
    std::size_t worstAt = 0;
    std::size_t playing = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      player.perceive(messages[i]);
      // Beaming before the kick-off makes its messages as it goes: the game runs in play on. Some
      // recorded team messages cannot be read, which is reported through an exception (on the heap).
      bool const counted = nalt::SWorldModel::getInstance().getPlayMode() == nalt::Types::PLAY_ON &&
                           messages[i].find("(hear") == std::string::npos;
      std::size_t before = testsupport::s_mallocCalls;
      player.think();
      if (!counted)
        continue;
      ++playing;
      std::size_t made = testsupport::s_mallocCalls - before;
      allocations += made;
      if (made > worst) {
        worst = made;
        worstAt = i;
      }
    }
    EXPECT_GT(playing, 250u);
    EXPECT_EQ(0u, allocations) << "most in one cycle: " << worst << " at message " << worstAt;
  }
#endif
}

} // namespace

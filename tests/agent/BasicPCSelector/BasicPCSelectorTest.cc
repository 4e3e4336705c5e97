/*
 * Checks that the selector installed as the shared PCSelector starts at class 0 and returns the
 * class set last.
 */
#include "BasicPCSelector/BasicPCSelector.hh"

#include <gtest/gtest.h>

namespace {

TEST(BasicPCSelector, KeepsTheLastClassSet) {
  nalt::Singleton<nalt::PCSelector>::initialize<vorn::BasicPCSelector>();
  nalt::PCSelector& selector = nalt::Singleton<nalt::PCSelector>::getInstance();
  EXPECT_EQ(0u, selector.getPlayerClass());
  selector.setPlayerClass(7);
  EXPECT_EQ(7u, selector.getPlayerClass());
  selector.setPlayerClass(2);
  EXPECT_EQ(2u, selector.getPlayerClass());
  // Removes the process-wide instance, so later tests don't inherit class 2.
  nalt::Singleton<nalt::PCSelector>::destroy();
}

} // namespace

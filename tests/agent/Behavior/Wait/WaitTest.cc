#include "Behavior/Wait/Wait.hh"

#include "support/ConfText.hh"
#include "support/PlayerScene.hh"

#include <gtest/gtest.h>

#include <string>

using testsupport::PlayerScene;

namespace {

nalt::rf<vorn::Wait> waitFor(char const* time) {
  std::string param = time ? std::string("<param><time>") + time + "</time></param>" : "";
  testsupport::useConf("<conf><behavior-tree id='tree'><behaviors><behavior id='wait' type='Wait'>" + param +
                       "</behavior></behaviors></behavior-tree></conf>");
  return new vorn::Wait("wait", "tree");
}

bool capable(vorn::Wait& wait) {
  return wait.getCapability(nullptr, nullptr).isCapable();
}

} // namespace

TEST(Wait, CapableForItsTimeAfterTheFirstTimedUpdate) {
  PlayerScene scene;
  nalt::rf<vorn::Wait> wait = waitFor("5");
  nalt::rf<vorn::Wait> once = waitFor("1");
  nalt::rf<vorn::Wait> longer = waitFor("1.5");
  // Before any time: the first time is -1, so a second has passed at time 0.
  EXPECT_FALSE(capable(*once));
  EXPECT_TRUE(capable(*longer));
  scene.time(10);
  EXPECT_TRUE(capable(*wait));
  scene.time(14.98);
  EXPECT_TRUE(capable(*wait));
  // Elapsed exactly the duration: over.
  scene.time(15);
  EXPECT_FALSE(capable(*wait));
  EXPECT_EQ(1000, waitFor(nullptr)->getDuration());
}

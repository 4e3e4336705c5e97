/*
 * Exercises the life cycle of a `Singleton` slot: filled by `initialize`, swapped by `exchange`,
 * emptied by `destroy`, and reported by `isInitialized`. `Base` counts destructor runs in a static
 * that is not reset, so tests compare it with a value read just beforehand. Each test leaves its
 * slot empty for the next.
 */
#include "Singleton/Singleton.hh"
#include "WorldModel/WorldModel.hh"

#include <gtest/gtest.h>

namespace {

struct Base {
  virtual ~Base() { ++destroyed; }
  virtual int kind() const { return 0; }
  static inline int destroyed = 0;
};
struct Derived : Base {
  int kind() const override { return 1; }
};

TEST(Singleton, ErrorTextBeforeInitialisation) {
  // Empties the slot so that `getInstance` must fail, whatever ran earlier in this process.
  nalt::Singleton<nalt::WorldModel>::destroy();
  try {
    nalt::Singleton<nalt::WorldModel>::getInstance();
    FAIL() << "no exception";
  } catch (std::runtime_error const& e) {
    EXPECT_STREQ("A Singleton<PN4nalt10WorldModelE> must be initialized before use. Call initialize first.",
                 e.what());
  }
}

TEST(Singleton, InitializeReplacesTheInstance) {
  using S = nalt::Singleton<Base>;
  S::initialize();
  Base* first = &S::getInstance();
  EXPECT_EQ(0, first->kind());
  int before = Base::destroyed;
  S::initialize<Derived>();
  EXPECT_EQ(before + 1, Base::destroyed);
  EXPECT_EQ(1, S::getInstance().kind());
  S::destroy();
  EXPECT_FALSE(S::isInitialized());
}

TEST(Singleton, ExchangeHandsOverTheInstanceWithoutEndingIt) {
  using S = nalt::Singleton<Base>;
  S::initialize();
  Base* first = &S::getInstance();
  Derived* second = new Derived;
  int before = Base::destroyed;
  EXPECT_EQ(first, S::exchange(second));
  EXPECT_EQ(before, Base::destroyed);
  EXPECT_EQ(second, &S::getInstance());
  EXPECT_EQ(second, S::exchange(first));
  EXPECT_EQ(first, &S::getInstance());
  delete second;
  // Passing null empties the slot and hands `first` back, so the test has to delete it, as it did
  // `second`.
  EXPECT_EQ(first, S::exchange(nullptr));
  EXPECT_FALSE(S::isInitialized());
  delete first;
}

struct Throwing {
  Throwing() { throw std::runtime_error("no"); }
};

TEST(Singleton, FailedConstructionLeavesSlotEmpty) {
  EXPECT_THROW(nalt::Singleton<Throwing>::initialize(), std::runtime_error);
  EXPECT_FALSE(nalt::Singleton<Throwing>::isInitialized());
}

} // namespace

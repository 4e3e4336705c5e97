/*
 * Checks the counted reference rf: when it takes and gives back a count, when the object is
 * deleted, and how it converts, compares and dereferences. The test objects report their deletion
 * through a counter outside themselves, which can still be read once they are gone.
 */
#include "Ref/Ref.hh"

#include <gtest/gtest.h>

using nalt::rf;

namespace {

struct Counted : nalt::RefAble {
  explicit Counted(int* deletions) : deletions(deletions) {}
  virtual ~Counted() { ++*deletions; }
  int* deletions;
  rf<Counted> child;
};

// Limb and Joint are siblings, so a run-time conversion from one to the other must fail.
struct Limb : Counted {
  using Counted::Counted;
};
struct Joint : Counted {
  using Counted::Counted;
};

TEST(Ref, LastHolderDeletesExactlyOnce) {
  int deletions = 0;
  rf<Counted> a = new Counted(&deletions);
  EXPECT_EQ(1, a->getRefCount());
  rf<Counted> b = a;
  EXPECT_EQ(2, a->getRefCount());
  a.destroy();
  EXPECT_FALSE(a);
  EXPECT_EQ(0, deletions);
  EXPECT_EQ(1, b->getRefCount());
  b.destroy();
  EXPECT_EQ(1, deletions);
  b.destroy(); // on an empty reference: nothing
  EXPECT_FALSE(b);
  EXPECT_EQ(1, deletions);
}

TEST(Ref, AssignmentKeepsCountsRight) {
  int deletions = 0;
  rf<Counted> a = new Counted(&deletions);
  rf<Counted>& alias = a;
  // Self-assignment with a count of 1: releasing the old object before taking the new one would
  // delete it.
  a = alias;
  EXPECT_EQ(1, a->getRefCount());
  a = rf<Counted>();
  EXPECT_EQ(1, deletions);

  // Assigning the old object's own child: the child survives, the parent goes.
  rf<Counted> parent = new Counted(&deletions);
  parent->child = new Counted(&deletions);
  Counted* child = parent->child.get();
  // The right-hand side lives inside the object being released, so the child's count must be
  // raised first. Deletions go from 1 to 2: the parent only.
  parent = parent->child;
  EXPECT_EQ(2, deletions);
  EXPECT_EQ(child, parent.get());
  EXPECT_EQ(1, parent->getRefCount());
}

TEST(Ref, ConversionByRunTimeType) {
  int deletions = 0;
  rf<Counted> limb = new Limb(&deletions);
  // A failed conversion leaves the count at 1; the three successful ones below add one each, up to
  // 4.
  rf<Joint> asJoint = nalt::rf_dynamic_cast<Joint>(limb);
  EXPECT_FALSE(asJoint);
  EXPECT_EQ(1, limb->getRefCount());
  rf<Limb> asLimb = nalt::rf_dynamic_cast<Limb>(limb);
  ASSERT_TRUE(asLimb);
  EXPECT_EQ(2, limb->getRefCount());
  rf<Limb> plain = nalt::rf_cast<Limb>(limb);
  EXPECT_EQ(3, limb->getRefCount());
  rf<Counted> up = plain; // to the base class
  EXPECT_EQ(4, limb->getRefCount());
  EXPECT_TRUE(up == limb);
}

TEST(Ref, OrderedByAddress) {
  int deletions = 0;
  rf<Counted> a = new Counted(&deletions), b = new Counted(&deletions);
  EXPECT_NE(a < b, b < a);
  EXPECT_FALSE(a < a);
}

TEST(RefDeathTest, DereferencingEmptyAsserts) {
  rf<Counted> empty;
  EXPECT_DEATH((void)empty->deletions, "d_obj");
}

} // namespace

/*
 * Checks the drawing shapes: the values their constructors store, their run-time classes, the
 * vertices of polygons and filled circles, and the player reference a skeleton holds. Shapes are
 * handled through counted references, often to the base class Shape, and told apart by typeid or
 * rf_dynamic_cast. The skeleton test also needs three singletons, which it sets up and takes down
 * itself.
 */
#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Shape/Shapes.hh"
#include "Singleton/Singleton.hh"
#include "WorldModel/WorldModel.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>
#include <vector>

using Eigen::Vector3d;
using Eigen::Vector4d;
using nalt::rf;

namespace {

TEST(Shape, WithoutColourIsOpaqueBlackAndUnnamed) {
  rf<nalt::Shape> shape = new nalt::Shape();
  EXPECT_EQ(Vector4d(0, 0, 0, 1), shape->getColour());
  EXPECT_EQ("", shape->getName());
}

TEST(Shape, LineSegmentTakesStartEndColourNameThickness) {
  rf<nalt::LineSegment> segment =
      new nalt::LineSegment(Vector3d(1, 2, 0), Vector3d(3, 4, 0.5), Vector4d(1, 1, 0, 1), "Lines.3D", 2);
  EXPECT_EQ(Vector3d(1, 2, 0), segment->getStart());
  EXPECT_EQ(Vector3d(3, 4, 0.5), segment->getEnd());
  EXPECT_EQ(Vector4d(1, 1, 0, 1), segment->getColour());
  EXPECT_EQ("Lines.3D", segment->getName());
  EXPECT_EQ(2.0f, segment->getThickness());
}

// The debugger chooses the drawing by run-time class, so each kind must be told apart from the others
// through a reference to the base; a filled circle is drawn as a polygon.
TEST(Shape, EachKindIsItsOwnRunTimeClass) {
  // The names run from a to k in the order of the list, so the loop below can work out the
  // expected name from the index: shape 4, the Circle, is 'e'.
  Vector3d p(1, 2, 3);
  Vector4d c(0.1, 0.2, 0.3, 0.4);
  std::vector<rf<nalt::Shape>> shapes = {
      new nalt::Line(p, p, c, "a", 1),
      new nalt::LineSegment(p, p, c, "b", 1),
      new nalt::Rectangle(p, p, c, "c", 1),
      new nalt::TransformationAxes(Eigen::Affine3d::Identity(), c, "d", 1, 0.5f),
      new nalt::Circle(p, 1, c, "e", 1),
      new nalt::ProgressCircle(p, 1, 0.5, c, "f"),
      new nalt::Sphere(p, 1, c, "g"),
      new nalt::Point(p, 1, c, "h"),
      new nalt::Annotation(p, "text", c, "i"),
      new nalt::AgentAnnotation("text", 7, nalt::Types::RIGHT, c, "j"),
      new nalt::Polygon({p, p, p}, c, "k"),
  };
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(c, shapes[i]->getColour());
    EXPECT_EQ(std::string(1, char('a' + i)), shapes[i]->getName());
    for (size_t j = 0; j < shapes.size(); ++j) {
      // Applied to a reference to a polymorphic base, typeid gives the class of the object itself,
      // so two different kinds compare unequal although both are seen as Shape.
      nalt::Shape const& a = *shapes[i];
      nalt::Shape const& b = *shapes[j];
      EXPECT_EQ(i == j, typeid(a) == typeid(b)) << i << " " << j;
    }
  }
  // Differing typeids do not rule out inheritance, but these conversions would succeed for a
  // derived class. So LineSegment must not derive from Line, nor ProgressCircle from Circle, while
  // the FilledCircle below has to be a Polygon.
  EXPECT_FALSE(nalt::rf_dynamic_cast<nalt::Line>(shapes[1]));
  EXPECT_FALSE(nalt::rf_dynamic_cast<nalt::Circle>(shapes[5]));

  rf<nalt::Shape> disc = new nalt::FilledCircle(p, 1, c, "l");
  EXPECT_TRUE(nalt::rf_dynamic_cast<nalt::Polygon>(disc));
}

TEST(Shape, PolygonKeepsItsOwnCopyOfTheVertices) {
  nalt::Polygon::Vertices corners = {Vector3d(0, 0, 0), Vector3d(1, 0, 0), Vector3d(1, 1, 0)};
  rf<nalt::Polygon> polygon = new nalt::Polygon(corners, Vector4d(1, 0, 1, 0.3), "Pass");
  // Emptying the caller's container must leave the polygon's three vertices in place.
  corners.clear();
  ASSERT_EQ(3u, polygon->getVertices().size());
  EXPECT_EQ(Vector3d(1, 0, 0), *std::next(polygon->getVertices().begin()));
}

// The height of the centre is dropped: a centre at z = 5 still gives vertices at z = 0. The twelve
// steps end at 330 degrees, so the first vertex is not repeated at the end.
TEST(Shape, FilledCircleIsATwelveGonOnTheGround) {
  struct Case {
    Vector3d centre;
    double radius;
  };
  for (Case const& test : {Case{Vector3d(1, 2, 5), 2}, Case{Vector3d(-3, 0.5, 0), 0.25}}) {
    rf<nalt::FilledCircle> disc =
        new nalt::FilledCircle(test.centre, test.radius, Vector4d(1, 0, 0, 0.4), "Panic");
    std::vector<Vector3d> vertices(disc->getVertices().begin(), disc->getVertices().end());
    ASSERT_EQ(12u, vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) {
      // Counter-clockwise from +x in steps of 30 degrees.
      double angle = k * M_PI / 6;
      EXPECT_NEAR(test.centre.x() + test.radius * std::cos(angle), vertices[k].x(), 1e-12) << k;
      EXPECT_NEAR(test.centre.y() + test.radius * std::sin(angle), vertices[k].y(), 1e-12) << k;
      EXPECT_EQ(0, vertices[k].z()) << k;
    }
  }

  rf<nalt::FilledCircle> disc = new nalt::FilledCircle(Vector3d(1, 2, 5), 2, Vector4d(1, 0, 0, 0.4), "Panic");
  // Index 3 lies at 3 * 30 = 90 degrees, straight above the centre in y: (1 + 0, 2 + 2) = (1, 4).
  // The first vertex, at 0 degrees, is (1 + 2, 2) = (3, 2).
  auto fourth = std::next(disc->getVertices().begin(), 3);
  EXPECT_EQ(Vector3d(3, 2, 0), disc->getVertices().front());
  EXPECT_NEAR(1, fourth->x(), 1e-12);
  EXPECT_NEAR(4, fourth->y(), 1e-12);
}

// Player records are shared with the localiser: the skeleton holds one reference and gives it back.
TEST(Shape, SkeletonReleasesItsPlayerOnce) {
  // A player record needs the models to know who it is.
  nalt::Singleton<nalt::Conf>::initialize();
  // The singletons are destroyed at the end in the reverse of this order.
  nalt::Singleton<nalt::WorldModel>::initialize();
  nalt::Singleton<nalt::AgentModel>::initialize();
  nalt::Singleton<nalt::AgentModel>::getInstance().setUnum(2);
  rf<nalt::PlayerInfo> player = new nalt::PlayerInfo(nalt::Types::OPPONENT4, 0.2);
  {
    rf<nalt::Shape> skeleton = new nalt::PlayerSkeleton(player, Vector4d(1, 0, 0, 1), "Players", 2);
    rf<nalt::Shape> other = skeleton;
    // One count is the local player and one the skeleton's. The second reference to the skeleton
    // shares that object and adds nothing to the player, so leaving the block must bring the count
    // back to exactly 1.
    EXPECT_EQ(2, player->getRefCount());
    EXPECT_EQ(player, nalt::rf_cast<nalt::PlayerSkeleton>(skeleton)->getPlayer());
  }
  EXPECT_EQ(1, player->getRefCount());
  nalt::Singleton<nalt::AgentModel>::destroy();
  nalt::Singleton<nalt::WorldModel>::destroy();
  nalt::Singleton<nalt::Conf>::destroy();
}

} // namespace

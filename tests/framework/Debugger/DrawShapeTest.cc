/*
 * Checks what the visualiser debugger sends for a shape by producing the same picture twice: once
 * from the shape, once from low-level draw commands whose coordinates the test has already
 * mirrored. Both go to one local visualiser, and each reading takes only what arrived since the
 * last one, so the two lists can be compared datagram by datagram, order included. The side in the
 * world model decides mirroring and set name, so it is set before drawing. Where no matching
 * command is written out, the polygon datagram itself is decoded.
 */
#include "RoboVizFixture.hh"

#include "Debugger/RoboVizDebugger.hh"
#include "ObjectInfo/ObjectInfo.hh"
#include "Shape/Shapes.hh"
#include "support/Visualiser.hh"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Eigen::Vector3d;
using Eigen::Vector4d;
using nalt::rf;
using nalt::RoboVizDebugger;
using nalt::Types;
using robovizdebuggertest::RoboVizDebuggerTest;
using robovizdebuggertest::swap;
using testsupport::Visualiser;

namespace {

// The components are exact in binary and differ from each other, so a swapped channel shows up.
// The alpha only matters to the polygon command; the others take just red, green and blue.
Vector4d const colour(1, 0.5, 0, 0.25);

/// The draw commands of the left team's frame: m is 1 for the left side and -1 for the right, by
/// which x and y of every position are multiplied.
typedef std::function<void(RoboVizDebugger&, float m, char const* set)> Commands;

// Starts every test with a connected debugger, so drawing reaches the visualiser at once.
class DrawShape : public RoboVizDebuggerTest {
protected:
  void SetUp() override {
    RoboVizDebuggerTest::SetUp();
    startOn(d_visualiser);
  }

  /// What drawing the shape sent.
  std::vector<std::string> drawn(rf<nalt::Shape> const& shape) {
    // Sends directly, without the queue and without a buffer swap; that is why the result can
    // equal a bare list of draw commands.
    debugger().drawShape(shape);
    return d_visualiser.received();
  }

  /// What the commands sent.
  std::vector<std::string> sent(std::function<void(RoboVizDebugger&)> const& commands) {
    commands(debugger());
    return d_visualiser.received();
  }

  /// The numbers of a polygon datagram's vertices.
  static std::vector<Vector3d> vertices(std::string const& polygon) {
    std::vector<Vector3d> result;
    // The cast keeps a count above 127 from turning negative where char is signed.
    unsigned count = static_cast<unsigned char>(polygon.at(2));
    for (unsigned v = 0; v < count; ++v) {
      Vector3d vertex;
      // Seven header bytes come first, then three numbers of six characters per vertex, 18 in all.
      // The y of vertex 1 therefore starts at 7 + 18 + 6 = 31.
      for (unsigned i = 0; i < 3; ++i)
        vertex[i] = std::stod(polygon.substr(7 + 18 * v + 6 * i, 6));
      result.push_back(vertex);
    }
    return result;
  }

  // Outlives the debugger's connection: TearDown destroys the debugger before the fixture's
  // members go.
  Visualiser d_visualiser;
};

TEST_F(DrawShape, EveryKindIsSentInTheVisualisersFrameMirroredForTheRightSide) {
  // Must repeat the first three components of colour, which the shapes below are given.
  float const r = 1, g = 0.5, b = 0;
  struct Case {
    char const* what;
    rf<nalt::Shape> shape;
    Commands commands;
  } const cases[] = {
      {"line", new nalt::Line(Vector3d(1, 2, 0.5), Vector3d(2, -1, 0), colour, "Test", 3),
       [=](RoboVizDebugger& d, float m, char const* set) {
         // A line is given by a point and a direction, so its end is (1, 2, 0.5) + (2, -1, 0) =
         // (3, 1, 0.5).
         d.drawLine(m * 1, m * 2, 0.5, m * 3, m * 1, 0.5, 3, r, g, b, set);
       }},
      {"line segment", new nalt::LineSegment(Vector3d(1, 2, 0), Vector3d(3, 4, 0.5), colour, "Test", 2),
       [=](RoboVizDebugger& d, float m, char const* set) {
         // A segment is given by its two end points, so the second vector is sent as it is.
         d.drawLine(m * 1, m * 2, 0, m * 3, m * 4, 0.5, 2, r, g, b, set);
       }},
      {"circle (its height is not sent)", new nalt::Circle(Vector3d(1, -2, 0.7), 0.25, colour, "Test", 2),
       [=](RoboVizDebugger& d, float m, char const* set) {
         d.drawCircle(m * 1, m * -2, 0.25, 2, r, g, b, set);
       }},
      {"rectangle on the ground",
       new nalt::Rectangle(Vector3d(1, 2, 0), Vector3d(3, 5, 0), colour, "Test", 1),
       [=](RoboVizDebugger& d, float m, char const* set) {
         // The sides run round the rectangle, each starting where the last ended. The lists are
         // compared in order, so this order is part of the expectation.
         d.drawLine(m * 1, m * 2, 0, m * 3, m * 2, 0, 1, r, g, b, set);
         d.drawLine(m * 3, m * 2, 0, m * 3, m * 5, 0, 1, r, g, b, set);
         d.drawLine(m * 3, m * 5, 0, m * 1, m * 5, 0, 1, r, g, b, set);
         d.drawLine(m * 1, m * 5, 0, m * 1, m * 2, 0, 1, r, g, b, set);
       }},
      // A raised rectangle keeps its height at every corner.
      {"rectangle rising along y",
       new nalt::Rectangle(Vector3d(1, 2, 0.5), Vector3d(3, 5, 1.5), colour, "Test", 1),
       [=](RoboVizDebugger& d, float m, char const* set) {
         // The height belongs to y: both corners at y = 2 lie at 0.5 and both at y = 5 lie at 1.5,
         // so only the sides along y slope.
         d.drawLine(m * 1, m * 2, 0.5, m * 3, m * 2, 0.5, 1, r, g, b, set);
         d.drawLine(m * 3, m * 2, 0.5, m * 3, m * 5, 1.5, 1, r, g, b, set);
         d.drawLine(m * 3, m * 5, 1.5, m * 1, m * 5, 1.5, 1, r, g, b, set);
         d.drawLine(m * 1, m * 5, 1.5, m * 1, m * 2, 0.5, 1, r, g, b, set);
       }},
      {"polygon",
       new nalt::Polygon({Vector3d(1, 2, 0), Vector3d(-3, 1, 0.5), Vector3d(0, -1, 0)}, colour, "Test"),
       [](RoboVizDebugger& d, float m, char const* set) {
         d.drawPolygon({Vector3d(m * 1, m * 2, 0), Vector3d(m * -3, m * 1, 0.5), Vector3d(m * 0, m * -1, 0)},
                       colour, set);
       }},
      {"annotation", new nalt::Annotation(Vector3d(-4, 1, 0.5), "hello", colour, "Test"),
       [=](RoboVizDebugger& d, float m, char const* set) {
         d.drawAnnotation("hello", m * -4, m * 1, 0.5, r, g, b, set);
       }},
      // The visualiser puts it over the player: the same on both sides, and without a set.
      {"agent annotation", new nalt::AgentAnnotation("Attack", 7, Types::LEFT, colour, "Test"),
       [=](RoboVizDebugger& d, float, char const*) {
         d.drawAgentAnnotation("Attack", 7, Types::LEFT, r, g, b);
       }},
      {"sphere", new nalt::Sphere(Vector3d(2, -1, 0.3), 0.1, colour, "Test"),
       [=](RoboVizDebugger& d, float m, char const* set) {
         d.drawSphere(m * 2, m * -1, 0.3, 0.1, r, g, b, set);
       }},
      {"point", new nalt::Point(Vector3d(2, 3, 0), 4, colour, "Test"),
       [=](RoboVizDebugger& d, float m, char const* set) { d.drawPoint(m * 2, m * 3, 0, 4, r, g, b, set); }},
      // A frame at (1, 2, 0.5) turned a quarter round z: its x axis points along +y.
      {"transformation axes",
       new nalt::TransformationAxes(Eigen::Translation3d(1, 2, 0.5) *
                                        Eigen::AngleAxisd(M_PI / 2, Vector3d::UnitZ()),
                                    colour, "Test", 2, 0.5),
       [](RoboVizDebugger& d, float m, char const* set) {
         // With axes 0.5 long, the turned x axis ends at (1, 2.5) and the turned y axis, pointing
         // along -x, at (0.5, 2). They are red, green and blue in that order.
         d.drawLine(m * 1, m * 2, 0.5, m * 1, m * 2.5, 0.5, 2, 1, 0, 0, set);
         d.drawLine(m * 1, m * 2, 0.5, m * 0.5, m * 2, 0.5, 2, 0, 1, 0, set);
         d.drawLine(m * 1, m * 2, 0.5, m * 1, m * 2, 1, 2, 0, 0, 1, set);
         // The same three axes follow as a shadow on the ground, at half brightness. The upright z
         // axis shrinks to a line of no length there but is still sent.
         d.drawLine(m * 1, m * 2, 0, m * 1, m * 2.5, 0, 2, 0.5, 0, 0, set);
         d.drawLine(m * 1, m * 2, 0, m * 0.5, m * 2, 0, 2, 0, 0.5, 0, set);
         d.drawLine(m * 1, m * 2, 0, m * 1, m * 2, 0, 2, 0, 0, 0.5, set);
       }},
  };
  struct Side {
    Types::Side side;
    float m;
    char const* set;
  } const sides[] = {
      {Types::LEFT, 1, "L.A7.Test"},
      {Types::RIGHT, -1, "R.A7.Test"},
      // Not yet known: filed as the right side's, but not mirrored.
      {Types::UNKNOWN_SIDE, 1, "R.A7.Test"},
  };
  for (Side const& side : sides) {
    // Has to come before the drawing, since drawShape takes both mirroring and set name from the
    // world model.
    world().setSide(side.side);
    for (auto const& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " on side " << side.side);
      std::vector<std::string> expected = sent([&](RoboVizDebugger& d) { c.commands(d, side.m, side.set); });
      // Two empty lists would compare equal, so a case that sent nothing must not pass.
      ASSERT_FALSE(expected.empty());
      // The same shape object is drawn for all three sides in turn; if drawing mirrored it in
      // place, the side after the right one would get the wrong coordinates.
      EXPECT_EQ(expected, drawn(c.shape));
    }
  }
}

TEST_F(DrawShape, UnnamedShapesAreFiledUnderExtraAndOtherKindsAreReported) {
  // Each helper sends and then collects its own datagrams, so it does not matter which argument is
  // evaluated first.
  EXPECT_EQ(sent([](RoboVizDebugger& d) { d.drawSphere(0, 0, 0, 1, 0, 0, 0, "L.A7.Extra"); }),
            drawn(new nalt::Sphere(Vector3d(0, 0, 0), 1, Vector4d(0, 0, 0, 1), "")));

  testing::internal::CaptureStderr();
  // A plain Shape is none of the drawable kinds: no datagram goes out, only one line on standard
  // error with its name.
  EXPECT_TRUE(drawn(new nalt::Shape(colour, "Mystery")).empty());
  EXPECT_EQ(unsupported("Mystery"), testing::internal::GetCapturedStderr());
}

TEST_F(DrawShape, TimedPolygonOnTheRightIsDrawnInTheSamePlaceAtEveryRedraw) {
  world().setSide(Types::RIGHT);
  at(10.0);
  rf<nalt::Polygon> polygon = new nalt::FilledCircle(Vector3d(2, 1, 0), 0.5, colour, "Zone");
  // Queued until time 20 while the clock stands at 10, so both think ends below redraw it.
  debugger().drawUntil(polygon, 20.0);
  thinkEnd();
  std::vector<std::string> first = d_visualiser.received();
  thinkEnd();
  EXPECT_EQ(first, d_visualiser.received());
  // One polygon and then the swap, which names the agent's whole set and not the shape's own.
  ASSERT_EQ(2u, first.size());
  EXPECT_EQ(swap("R.A7"), first[1]);
  // The shape itself is left as it was.
  EXPECT_EQ(Vector3d(2.5, 1, 0), polygon->getVertices().front());
  // Exact comparison works because -2.5 and -1 survive the six-character text unchanged.
  EXPECT_EQ(Vector3d(-2.5, -1, 0), vertices(first[0]).front());
}

TEST_F(DrawShape, ProgressCircleIsARingWithASectorOfTheProgress) {
  Vector3d const centre(1, 2, 0.3);
  struct Case {
    // Values above 1 count as 1; zero, negative values and NaN leave out the sector.
    double progress;
    unsigned rim; // points on the rim; 0: the ring alone
    double turn;  // fraction of a full turn the sector covers
  } const cases[] = {
      {0.5, 17, 0.5}, {1, 25, 1}, {2, 25, 1}, {0.2, 13, 0.2}, {0, 0, 0}, {-1, 0, 0}, {NAN, 0, 0},
  };
  for (float m : {1.f, -1.f}) {
    world().setSide(m > 0 ? Types::LEFT : Types::RIGHT);
    std::string const set = m > 0 ? "L.A7.Progress" : "R.A7.Progress";
    for (Case const& c : cases) {
      SCOPED_TRACE(testing::Message() << "progress " << c.progress << " mirrored " << (m < 0));
      std::vector<std::string> datagrams =
          drawn(new nalt::ProgressCircle(centre, 0.5, c.progress, colour, "Progress"));
      ASSERT_EQ(c.rim ? 2u : 1u, datagrams.size());
      // The ring comes first, as an ordinary circle of width 1 in the shape's colour.
      EXPECT_EQ(
          sent([&](RoboVizDebugger& d) { d.drawCircle(m * 1, m * 2, 0.5, 1, 1, 0.5, 0, set.c_str()); })[0],
          datagrams[0]);
      if (!c.rim)
        continue;
      // The centre, the rim from straight ahead round toward +x, the centre again.
      std::vector<Vector3d> polygon = vertices(datagrams[1]);
      // The centre opens and closes the polygon, so half a turn with 17 rim points has 19
      // vertices.
      ASSERT_EQ(c.rim + 2, polygon.size());
      // The sector lies on the ground although the centre was given at height 0.3.
      EXPECT_EQ(Vector3d(m * 1, m * 2, 0), polygon.front());
      EXPECT_EQ(Vector3d(m * 1, m * 2, 0), polygon.back());
      EXPECT_EQ(Vector3d(m * 1, m * 2.5, 0), polygon[1]);
      for (unsigned i = 0; i < c.rim; ++i) {
        // The steps are turn / rim, so the last point stops one step short of the full sector: for
        // half a turn, point 16 of 17 is at about 169 degrees, not 180.
        double angle = 2 * M_PI * c.turn * i / c.rim;
        // Sine on x and cosine on y start the angle at +y and turn it toward +x; a quarter turn
        // would be at (1.5, 2).
        Vector3d expected(m * (1 + 0.5 * std::sin(angle)), m * (2 + 0.5 * std::cos(angle)), 0);
        // Cutting a negative number to six characters leaves three decimals, an error below 0.001
        // in each of x and y, hence at most about 0.0014 in the distance.
        EXPECT_NEAR(0, (polygon[i + 1] - expected).norm(), 2e-3) << i;
      }
      // 0.25 * 255 = 63.75, cut to 63.
      EXPECT_EQ(static_cast<char>(63), datagrams[1][6]) << "alpha";
      // The set name and its closing zero are all that follows the vertices; for 19 of them it
      // starts at byte 7 + 342 = 349.
      EXPECT_EQ(set + '\0', datagrams[1].substr(7 + 18 * (c.rim + 2)));
    }
  }
}

TEST_F(DrawShape, PlayerSkeletonJoinsTheSeenBodyPartsOnly) {
  rf<nalt::PlayerInfo> player = new nalt::PlayerInfo(Types::OPPONENT3, 0.3);
  Eigen::VectorXd mean = Eigen::VectorXd::Zero(6);
  mean.head<3>() = Vector3d(2, 1, 0.4);
  player->globalDistribution->setMu(mean);
  // Body parts are offsets from the player's position: part 0 ends up at (2.1, 1.2, 0.4) and part
  // 2 at (2, 1.1, 0).
  player->bodyPartsGlobal[0] = Vector3d(0.1, 0.2, 0);
  player->bodyPartsGlobal[1] = Vector3d(0.1, -0.2, 0);
  player->bodyPartsGlobal[2] = Vector3d(0, 0.1, -0.4);
  player->bodyPartsGlobal[3] = Vector3d(0, -0.1, -0.4);
  rf<nalt::PlayerSkeleton> skeleton = new nalt::PlayerSkeleton(player, colour, "Players", 2);

  // No part is marked as seen yet, and the position alone gives no line.
  EXPECT_TRUE(drawn(skeleton).empty());

  // The skeleton shares the player object, so flags changed after its construction count at the
  // next drawing.
  player->bodyPartSeen[0] = player->bodyPartSeen[2] = true;
  for (float m : {1.f, -1.f}) {
    world().setSide(m > 0 ? Types::LEFT : Types::RIGHT);
    char const* set = m > 0 ? "L.A7.Players" : "R.A7.Players";
    // The base, the left lower arm and the left foot, whole points turned with the frame.
    float const bx = m * 2, by = m * 1, ax = m * 2.1f, ay = m * 1.2f, fx = m * 2, fy = m * 1.1f;
    // First a line from the base to each seen part, then one between the two parts.
    EXPECT_EQ(sent([&](RoboVizDebugger& d) {
                d.drawLine(bx, by, 0.4, ax, ay, 0.4, 2, 1, 0.5, 0, set);
                d.drawLine(bx, by, 0.4, fx, fy, 0, 2, 1, 0.5, 0, set);
                d.drawLine(ax, ay, 0.4, fx, fy, 0, 2, 1, 0.5, 0, set);
              }),
              drawn(skeleton));
  }

  // All four: four spokes and the six pairs.
  world().setSide(Types::LEFT);
  player->bodyPartSeen[1] = player->bodyPartSeen[3] = true;
  // 4 + 4 * 3 / 2 = 10 lines.
  EXPECT_EQ(10u, drawn(skeleton).size());

  // A skeleton of nobody draws nothing.
  EXPECT_TRUE(drawn(new nalt::PlayerSkeleton(rf<nalt::PlayerInfo>(), colour, "Players", 2)).empty());
}

} // namespace

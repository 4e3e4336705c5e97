// Turning shapes into drawing commands, mirrored for a team on the right.
#include "Debugger/RoboVizDebugger.hh"

#include "ObjectInfo/ObjectInfo.hh"
#include "Shape/Shapes.hh"
#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace nalt {

namespace {

/// A point of the own team's field frame in the visualiser's frame.
Eigen::Vector3d turned(Eigen::Vector3d const& point, bool mirror) {
  // A half turn about the vertical axis: (3, 1, 0.5) becomes (-3, -1, 0.5). A second turn gives
  // the first point back, so every point must pass through here exactly once on its way to a
  // command.
  return mirror ? Eigen::Vector3d(-point.x(), -point.y(), point.z()) : point;
}

Eigen::Vector3d onGround(Eigen::Vector3d const& point) {
  // Only the height is dropped, so flattening before or after the turn gives the same point.
  return Eigen::Vector3d(point.x(), point.y(), 0);
}

float component(Eigen::Vector4d const& colour, int i) {
  return static_cast<float>(colour[i]);
}

} // namespace

bool RoboVizDebugger::mirrored() const {
  // Asked again for each drawing, so the frame follows a change of side. Only RIGHT turns the
  // points; with any other value they pass unchanged.
  return SWorldModel::getInstance().getSide() == Types::RIGHT;
}

// Expects end points already in the visualiser's frame and does no mirroring itself. The double
// coordinates are narrowed to float here, and the fourth colour component is not passed on, so
// lines carry no alpha.
void RoboVizDebugger::drawLine(Eigen::Vector3d const& from, Eigen::Vector3d const& to, float thickness,
                               Eigen::Vector4d const& colour, char const* setName) {
  drawLine(static_cast<float>(from.x()), static_cast<float>(from.y()), static_cast<float>(from.z()),
           static_cast<float>(to.x()), static_cast<float>(to.y()), static_cast<float>(to.z()), thickness,
           component(colour, 0), component(colour, 1), component(colour, 2), setName);
}

// Primitive kinds have their points turned here, because the float commands take visualiser
// coordinates. Skeletons, axes and progress circles are handed over in the field frame, since
// their own methods turn them; turning them here as well would cancel the mirroring.
void RoboVizDebugger::drawShape(rf<Shape> shape) {
  std::string const setName = getSetName(shape);
  // Points into setName, which therefore has to stay alive until the last command of this shape
  // has been built.
  char const* set = setName.c_str();
  bool const mirror = mirrored();
  Shape const* s = shape.get();
  Eigen::Vector4d const& colour = shape->getColour();
  float const r = component(colour, 0), g = component(colour, 1), b = component(colour, 2);

  // The first matching kind draws, so a kind derived from another must come before it.
  if (auto line = dynamic_cast<Line const*>(s)) {
    // The direction is added before the turn, so its length is the length drawn. From (1, 2, 0)
    // with direction (3, 0, 0) the line ends at (4, 2, 0), or mirrored runs from (-1, -2, 0) to
    // (-4, -2, 0).
    drawLine(turned(line->getPoint(), mirror), turned(line->getPoint() + line->getDirection(), mirror),
             line->getThickness(), colour, set);
  } else if (auto segment = dynamic_cast<LineSegment const*>(s)) {
    drawLine(turned(segment->getStart(), mirror), turned(segment->getEnd(), mirror), segment->getThickness(),
             colour, set);
  } else if (auto circle = dynamic_cast<Circle const*>(s)) {
    // Only x and y of the centre are used below: the circle command has no height.
    Eigen::Vector3d centre = turned(circle->getCentre(), mirror);
    drawCircle(static_cast<float>(centre.x()), static_cast<float>(centre.y()),
               static_cast<float>(circle->getRadius()), circle->getThickness(), r, g, b, set);
  } else if (auto rectangle = dynamic_cast<Rectangle const*>(s)) {
    // The two other corners share the height of the corner they follow, so a raised or tilted
    // rectangle stays one.
    Eigen::Vector3d const& a = rectangle->getCorner();
    Eigen::Vector3d const& c = rectangle->getOppositeCorner();
    // Listed in order around the outline. With a = (0, 0, 0) and c = (2, 1, 1) they are (0, 0, 0),
    // (2, 0, 0), (2, 1, 1) and (0, 1, 1), so the slope lies along y.
    Eigen::Vector3d const corners[4] = {a, Eigen::Vector3d(c.x(), a.y(), a.z()), c,
                                        Eigen::Vector3d(a.x(), c.y(), c.z())};
    // The remainder closes the outline: the fourth edge runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
      drawLine(turned(corners[i], mirror), turned(corners[(i + 1) % 4], mirror), rectangle->getThickness(),
               colour, set);
  } else if (auto polygon = dynamic_cast<Polygon const*>(s)) {
    // Copies: a timed polygon is drawn in the same place at every redraw.
    d_vertices.clear();
    for (Eigen::Vector3d const& vertex : polygon->getVertices())
      d_vertices.push_back(turned(vertex, mirror));
    drawPolygon(d_vertices, colour, set);
  } else if (auto annotation = dynamic_cast<Annotation const*>(s)) {
    Eigen::Vector3d position = turned(annotation->getPosition(), mirror);
    drawAnnotation(annotation->getText().c_str(), static_cast<float>(position.x()),
                   static_cast<float>(position.y()), static_cast<float>(position.z()), r, g, b, set);
  } else if (auto agentAnnotation = dynamic_cast<AgentAnnotation const*>(s)) {
    // The visualiser places it over the player itself.
    drawAgentAnnotation(agentAnnotation->getText().c_str(), agentAnnotation->getUnum(),
                        agentAnnotation->getSide(), r, g, b);
  } else if (auto skeleton = dynamic_cast<PlayerSkeleton const*>(s)) {
    drawPlayerSkeleton(skeleton->getPlayer(), skeleton->getThickness(), colour, set);
  } else if (auto axes = dynamic_cast<TransformationAxes const*>(s)) {
    drawTransformationAxes(axes->getTransform(), axes->getThickness(), axes->getLength(), set);
  } else if (auto progress = dynamic_cast<ProgressCircle const*>(s)) {
    drawProgressCircle(progress->getCentre(), progress->getRadius(), progress->getProgress(), colour, set);
  } else if (auto sphere = dynamic_cast<Sphere const*>(s)) {
    Eigen::Vector3d centre = turned(sphere->getCentre(), mirror);
    drawSphere(static_cast<float>(centre.x()), static_cast<float>(centre.y()), static_cast<float>(centre.z()),
               static_cast<float>(sphere->getRadius()), r, g, b, set);
  } else if (auto point = dynamic_cast<Point const*>(s)) {
    Eigen::Vector3d position = turned(point->getPosition(), mirror);
    drawPoint(static_cast<float>(position.x()), static_cast<float>(position.y()),
              static_cast<float>(position.z()), static_cast<float>(point->getSize()), r, g, b, set);
  } else {
    // A timed shape of such a kind prints this at every redraw until it expires.
    std::cerr << "Unsupported shape type with category: " << shape->getName() << std::endl;
  }
}

// Sends the ring first and then, for a positive progress, the sector as one filled polygon that
// starts and ends at the centre.
void RoboVizDebugger::drawProgressCircle(Eigen::Vector3d const& centre, double radius, double progress,
                                         Eigen::Vector4d const& colour, char const* setName) {
  bool const mirror = mirrored();
  // Stays in the field frame, because the rim offsets are added to it before the turn; ring is the
  // same point after the turn.
  Eigen::Vector3d const middle = onGround(centre);
  Eigen::Vector3d const ring = turned(middle, mirror);
  drawCircle(static_cast<float>(ring.x()), static_cast<float>(ring.y()), static_cast<float>(radius), 1.0f,
             component(colour, 0), component(colour, 1), component(colour, 2), setName);
  // Written so that a progress that is not a number draws the ring alone too.
  if (!(progress > 0))
    return;
  // More than a full turn is drawn as a full one, which also bounds the number of rim points
  // below.
  progress = std::min(progress, 1.0);
  double const sector = progress * 2 * M_PI;
  // Larger sectors get more points, from 10 for a tiny progress to 25 for a full one. A progress
  // of 0.5 gives 17 points over half a turn, the last at 16/17 of it. With the centre twice that
  // is at most 27 vertices, well within the 255 a polygon command can count.
  int const rim = static_cast<int>(progress * 15 + 10);

  d_vertices.clear();
  d_vertices.push_back(ring);
  for (int i = 0; i < rim; ++i) {
    // From straight ahead (+y) toward +x; the last point falls one step short of the full sector.
    double angle = static_cast<double>(i) / rim * sector;
    // Angle 0 gives the offset (0, radius) and a quarter turn gives (radius, 0), so the sector
    // grows clockwise seen from above in the field frame.
    d_vertices.push_back(
        turned(middle + Eigen::Vector3d(radius * std::sin(angle), radius * std::cos(angle), 0), mirror));
  }
  d_vertices.push_back(ring);
  drawPolygon(d_vertices, colour, setName);
}

// With parts 0 and 2 seen, three lines are sent: one from the base to each and one between them.
// With all four seen there are ten.
void RoboVizDebugger::drawPlayerSkeleton(rf<PlayerInfo> const& player, float thickness,
                                         Eigen::Vector4d const& colour, char const* setName) {
  // A record without an estimate has no place to draw at.
  if (!player || !player->globalDistribution)
    return;
  bool const mirror = mirrored();
  Eigen::Vector3d const position = player->getPositionGlobal();
  // The offsets are in field orientation: the whole points turn with the frame.
  Eigen::Vector3d parts[4];
  // Unseen parts are converted too, but their points are never drawn: both loops below check
  // bodyPartSeen first.
  for (int i = 0; i < 4; ++i)
    parts[i] = turned(position + player->bodyPartsGlobal[i], mirror);
  Eigen::Vector3d const base = turned(position, mirror);

  for (int i = 0; i < 4; ++i)
    if (player->bodyPartSeen[i])
      drawLine(base, parts[i], thickness, colour, setName);
  // Each unordered pair of the four indices appears once, so no connection is sent twice.
  static int const pairs[6][2] = {{0, 1}, {1, 2}, {0, 2}, {1, 3}, {0, 3}, {2, 3}};
  for (auto const& pair : pairs)
    if (player->bodyPartSeen[pair[0]] && player->bodyPartSeen[pair[1]])
      drawLine(parts[pair[0]], parts[pair[1]], thickness, colour, setName);
}

void RoboVizDebugger::drawTransformationAxes(Eigen::Affine3d const& transform, float thickness, float length,
                                             char const* setName) {
  static Eigen::Vector4d const axisColours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  static Eigen::Vector4d const shadowColours[3] = {{0.5, 0, 0, 1}, {0, 0.5, 0, 1}, {0, 0, 0.5, 1}};
  bool const mirror = mirrored();
  // Drawn where the frame is: its origin is the transform's translation.
  Eigen::Vector3d const origin = transform.translation();
  Eigen::Vector3d ends[3];
  // Column j of the linear part is where the transform takes unit axis j, so a scaling transform
  // also scales the drawn axis. With length 0.5, origin (1, 0, 0) and a quarter turn about z, the
  // x axis ends at (1, 0.5, 0).
  for (int j = 0; j < 3; ++j)
    ends[j] = origin + static_cast<double>(length) * transform.linear().col(j);

  for (int j = 0; j < 3; ++j)
    drawLine(turned(origin, mirror), turned(ends[j], mirror), thickness, axisColours[j], setName);
  // Both ends are flattened, so the shadow of an upright axis shrinks to a single point.
  for (int j = 0; j < 3; ++j)
    drawLine(turned(onGround(origin), mirror), turned(onGround(ends[j]), mirror), thickness, shadowColours[j],
             setName);
}

} // namespace nalt

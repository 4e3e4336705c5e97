/*
 * Turns a centre and radius into polygon corners, which FilledCircle hands to its Polygon base.
 */
#include "Shape/Polygon.hh"

#include <cmath>

namespace nalt {

namespace {

// The corners lie on the circle, so the edge midpoints fall inside it, at about 0.966 of the
// radius.
Polygon::Vertices discVertices(Eigen::Vector3d const& centre, double radius) {
  int const corners = 12;
  Polygon::Vertices vertices;
  // Counter-clockwise from +x.
  for (int k = 0; k < corners; ++k) {
    // Steps of 30 degrees: k = 3 gives pi / 2, the corner straight above the centre in y.
    double angle = k * 2 * M_PI / corners;
    vertices.emplace_back(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle), 0);
  }
  return vertices;
}

} // namespace

FilledCircle::FilledCircle(Eigen::Vector3d const& centre, double radius, Eigen::Vector4d const& colour,
                           std::string const& name)
    : Polygon(discVertices(centre, radius), colour, name) {}

} // namespace nalt

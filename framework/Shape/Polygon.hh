#ifndef NALT_SHAPE_POLYGON_HH
#define NALT_SHAPE_POLYGON_HH

#include "Shape/Shape.hh"

#include <list>

namespace nalt {

/// A filled polygon; also what path planning takes as an obstacle.
class Polygon : public Shape {
public:
  typedef std::list<Eigen::Vector3d> Vertices;

  /// vertices in drawing order.
  Polygon(Vertices const& vertices, Eigen::Vector4d const& colour, std::string const& name)
      : Shape(colour, name), d_vertices(vertices) {}

  Vertices const& getVertices() const { return d_vertices; }

private:
  Vertices d_vertices;
};

/// A disc on the ground, drawn as a regular 12-gon.
class FilledCircle : public Polygon {
public:
  /// The vertices lie at z = 0 whatever the centre's height.
  FilledCircle(Eigen::Vector3d const& centre, double radius, Eigen::Vector4d const& colour,
               std::string const& name);
};

} // namespace nalt

#endif

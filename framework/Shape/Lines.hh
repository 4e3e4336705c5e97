/*
 * Plain value holders for drawings made of straight edges. Each constructor passes colour and name
 * to Shape, copies the geometry into private members and leaves it as given; const getters are the
 * only way to it afterwards. The getters return references into the object, so a reference must
 * not outlive the shape it came from. To move or recolour a drawing, build a new object.
 */
#ifndef NALT_SHAPE_LINES_HH
#define NALT_SHAPE_LINES_HH

#include "Shape/Shape.hh"

#include <Eigen/Geometry>

namespace nalt {

/// The line from point to point + direction.
class Line : public Shape {
public:
  Line(Eigen::Vector3d const& point, Eigen::Vector3d const& direction, Eigen::Vector4d const& colour,
       std::string const& name, float thickness)
      : Shape(colour, name), d_point(point), d_direction(direction), d_thickness(thickness) {}

  Eigen::Vector3d const& getPoint() const { return d_point; }
  Eigen::Vector3d const& getDirection() const { return d_direction; }
  float getThickness() const { return d_thickness; }

private:
  Eigen::Vector3d d_point;
  // Not normalised: its length is the line's length. Point (1, 0, 0) with direction (2, 0, 0) ends
  // at (3, 0, 0).
  Eigen::Vector3d d_direction;
  float d_thickness;
};

// Covers the same kind of stretch as Line, but the second vector is an absolute position, not an
// offset.
class LineSegment : public Shape {
public:
  LineSegment(Eigen::Vector3d const& start, Eigen::Vector3d const& end, Eigen::Vector4d const& colour,
              std::string const& name, float thickness)
      : Shape(colour, name), d_start(start), d_end(end), d_thickness(thickness) {}

  Eigen::Vector3d const& getStart() const { return d_start; }
  Eigen::Vector3d const& getEnd() const { return d_end; }
  float getThickness() const { return d_thickness; }

private:
  Eigen::Vector3d d_start;
  Eigen::Vector3d d_end;
  float d_thickness;
};

/// An outline given by two opposite corners.
class Rectangle : public Shape {
public:
  // The corners are not sorted, so either one may hold the smaller x or y.
  Rectangle(Eigen::Vector3d const& corner, Eigen::Vector3d const& oppositeCorner,
            Eigen::Vector4d const& colour, std::string const& name, float thickness)
      : Shape(colour, name), d_corner(corner), d_oppositeCorner(oppositeCorner), d_thickness(thickness) {}

  Eigen::Vector3d const& getCorner() const { return d_corner; }
  Eigen::Vector3d const& getOppositeCorner() const { return d_oppositeCorner; }
  float getThickness() const { return d_thickness; }

private:
  Eigen::Vector3d d_corner;
  Eigen::Vector3d d_oppositeCorner;
  float d_thickness;
};

/// The axes of a frame, each drawn length long.
class TransformationAxes : public Shape {
public:
  // thickness comes before length; both are floats, so the compiler accepts them swapped.
  TransformationAxes(Eigen::Affine3d const& transform, Eigen::Vector4d const& colour, std::string const& name,
                     float thickness, float length)
      : Shape(colour, name), d_transform(transform), d_thickness(thickness), d_length(length) {}

  Eigen::Affine3d const& getTransform() const { return d_transform; }
  float getThickness() const { return d_thickness; }
  float getLength() const { return d_length; }

private:
  // A copy: later changes to the caller's transform do not move the axes.
  Eigen::Affine3d d_transform;
  float d_thickness;
  float d_length;
};

} // namespace nalt

#endif

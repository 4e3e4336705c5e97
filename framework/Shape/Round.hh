/*
 * Value holders for round drawings, each placed by one position plus a size. Constructors pass
 * colour and name to Shape and copy the rest as given, and const getters are the only access, so
 * showing a new radius or progress takes a new object. The classes share no base but Shape, so
 * code must know the concrete class before it can ask for a centre or radius.
 */
#ifndef NALT_SHAPE_ROUND_HH
#define NALT_SHAPE_ROUND_HH

#include "Shape/Shape.hh"

namespace nalt {

/// A circle outline in the ground plane.
class Circle : public Shape {
public:
  Circle(Eigen::Vector3d const& centre, double radius, Eigen::Vector4d const& colour, std::string const& name,
         float thickness)
      : Shape(colour, name), d_centre(centre), d_radius(radius), d_thickness(thickness) {}

  Eigen::Vector3d const& getCentre() const { return d_centre; }
  double getRadius() const { return d_radius; }
  float getThickness() const { return d_thickness; }

private:
  Eigen::Vector3d d_centre;
  double d_radius;
  // Belongs to the outline alone; the other classes here carry no line thickness.
  float d_thickness;
};

/// A ring with a filled sector showing how much of something is done.
class ProgressCircle : public Shape {
public:
  /// progress is a fraction from 0 to 1.
  ProgressCircle(Eigen::Vector3d const& centre, double radius, double progress, Eigen::Vector4d const& colour,
                 std::string const& name)
      : Shape(colour, name), d_centre(centre), d_radius(radius), d_progress(progress) {}

  Eigen::Vector3d const& getCentre() const { return d_centre; }
  double getRadius() const { return d_radius; }
  double getProgress() const { return d_progress; }

private:
  Eigen::Vector3d d_centre;
  double d_radius;
  // Stored without clamping, so the caller keeps it in range; 0.25 stands for a quarter done.
  double d_progress;
};

class Sphere : public Shape {
public:
  Sphere(Eigen::Vector3d const& centre, double radius, Eigen::Vector4d const& colour, std::string const& name)
      : Shape(colour, name), d_centre(centre), d_radius(radius) {}

  Eigen::Vector3d const& getCentre() const { return d_centre; }
  double getRadius() const { return d_radius; }

private:
  Eigen::Vector3d d_centre;
  double d_radius;
};

class Point : public Shape {
public:
  // Takes the same parameter types as Sphere, so only the class name tells a size from a radius.
  Point(Eigen::Vector3d const& position, double size, Eigen::Vector4d const& colour, std::string const& name)
      : Shape(colour, name), d_position(position), d_size(size) {}

  Eigen::Vector3d const& getPosition() const { return d_position; }
  double getSize() const { return d_size; }

private:
  Eigen::Vector3d d_position;
  double d_size;
};

} // namespace nalt

#endif

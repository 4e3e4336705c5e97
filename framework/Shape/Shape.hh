#ifndef NALT_SHAPE_HH
#define NALT_SHAPE_HH

#include "Ref/Ref.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// A drawing primitive for the debugger: a colour and the name of the drawing group it belongs to.
/// Shapes never change after construction; the debugger picks the drawing by the run-time class.
class Shape : public RefAble {
public:
  /// Opaque black in the unnamed group unless told otherwise.
  explicit Shape(Eigen::Vector4d const& colour = Eigen::Vector4d(0, 0, 0, 1), std::string const& name = "")
      : d_colour(colour), d_name(name) {}
  virtual ~Shape();

  /// r, g, b, a, each 0 to 1.
  Eigen::Vector4d const& getColour() const { return d_colour; }
  std::string const& getName() const { return d_name; }

private:
  Eigen::Vector4d d_colour;
  std::string d_name;
};

} // namespace nalt

#endif

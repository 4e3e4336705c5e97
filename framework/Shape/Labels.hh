#ifndef NALT_SHAPE_LABELS_HH
#define NALT_SHAPE_LABELS_HH

#include "Shape/Shape.hh"
#include "Types/Types.hh"

namespace nalt {

/// A text at a place on the field.
class Annotation : public Shape {
public:
  Annotation(Eigen::Vector3d const& position, std::string const& text, Eigen::Vector4d const& colour,
             std::string const& name)
      : Shape(colour, name), d_position(position), d_text(text) {}

  Eigen::Vector3d const& getPosition() const { return d_position; }
  std::string const& getText() const { return d_text; }

private:
  Eigen::Vector3d d_position;
  std::string d_text;
};

/// A text shown over the player with this shirt number on this side.
class AgentAnnotation : public Shape {
public:
  AgentAnnotation(std::string const& text, unsigned unum, Types::Side side, Eigen::Vector4d const& colour,
                  std::string const& name)
      : Shape(colour, name), d_text(text), d_unum(unum), d_side(side) {}

  std::string const& getText() const { return d_text; }
  unsigned getUnum() const { return d_unum; }
  Types::Side getSide() const { return d_side; }

private:
  std::string d_text;
  unsigned d_unum;
  Types::Side d_side;
};

} // namespace nalt

#endif

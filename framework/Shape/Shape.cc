#include "Shape/Shape.hh"

namespace nalt {

Shape::~Shape() = default;

} // namespace nalt

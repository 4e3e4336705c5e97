// The per-cycle drawing: queued and timed shapes, set names and the buffer swap.
#include "AgentModel/AgentModel.hh"
#include "Debugger/RoboVizDebugger.hh"
#include "WorldModel/WorldModel.hh"

namespace nalt {

namespace {

/// Time gates compare with the WorldModel time as a float.
double singlePrecisionTime() {
  // The round trip through float is intended: 100.02 comes back as about 100.019997. Deadlines
  // from drawForPeriod and the expiry test both use this value, so they round alike.
  return static_cast<float>(SWorldModel::getInstance().getTime());
}

} // namespace

bool removeShapeUntilIfExpired(RoboVizDebugger::ShapeUntil& entry) {
  return entry.until < singlePrecisionTime();
}

void RoboVizDebugger::draw(rf<Shape> shape) {
  if (d_enabled)
    d_shapes.push_back(shape);
}

void RoboVizDebugger::drawForPeriod(rf<Shape> shape, double period) {
  // A period of 0 still draws while the time has not advanced; a negative one expires before its
  // first drawing.
  drawUntil(shape, singlePrecisionTime() + period);
}

void RoboVizDebugger::drawUntil(rf<Shape> shape, double until) {
  if (d_enabled)
    d_timedShapes.push_back(ShapeUntil{shape, until});
}

void RoboVizDebugger::reDraw() {
  drawShapes();
  // The swap comes last and names the bare agent set, such as "L.A7", which begins the set name of
  // every shape just sent.
  swapBuffers(getSetName(std::string()).c_str());
}

void RoboVizDebugger::drawShapes() {
  for (rf<Shape> const& shape : d_shapes)
    drawShape(shape);
  d_shapes.clear();

  // Expired entries go before the loop, so none is drawn once more.
  d_timedShapes.remove_if(removeShapeUntilIfExpired);
  for (ShapeUntil const& entry : d_timedShapes)
    drawShape(entry.shape);
}

std::string RoboVizDebugger::getSetName(std::string const& name) const {
  std::string set = SWorldModel::getInstance().getSide() == Types::LEFT ? "L" : "R";
  set += ".A";
  set += std::to_string(SAgentModel::getInstance().getUnum());
  if (!name.empty()) {
    set += '.';
    set += name;
  }
  return set;
}

std::string RoboVizDebugger::getSetName(rf<Shape> const& shape) const {
  std::string const& name = shape->getName();
  return getSetName(name.empty() ? std::string("Extra") : name);
}

void RoboVizDebugger::swapBuffers(char const* setName) {
  d_datagram.clear();
  // The text adds its own zero byte: "L.A7" makes a datagram of 7 bytes.
  d_datagram.byte(0).byte(0).text(setName);
  send(d_datagram);
}

} // namespace nalt

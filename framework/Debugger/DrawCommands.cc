// The visualiser's drawing commands: one datagram each, fields as RoboVizDatagram writes them.
#include "Debugger/RoboVizDebugger.hh"

#include "WorldModel/WorldModel.hh"

#include <algorithm>
#include <iostream>

namespace nalt {

// Each command refills the shared d_datagram, so it must be cleared first and sent before the next
// one begins. The first two bytes select the command: 1 and 0 for a circle, with 1 to 4 as the
// second byte for the other shapes.
void RoboVizDebugger::drawCircle(float x, float y, float radius, float thickness, float r, float g, float b,
                                 char const* setName) {
  d_datagram.clear();
  d_datagram.byte(1).byte(0).number(x).number(y).number(radius).number(thickness);
  d_datagram.colour(r).colour(g).colour(b).text(setName);
  send(d_datagram);
}

// Both end points go out before the thickness, and the colour and set name close the datagram as
// for the circle.
void RoboVizDebugger::drawLine(float x1, float y1, float z1, float x2, float y2, float z2, float thickness,
                               float r, float g, float b, char const* setName) {
  d_datagram.clear();
  d_datagram.byte(1).byte(1).number(x1).number(y1).number(z1).number(x2).number(y2).number(z2);
  d_datagram.number(thickness).colour(r).colour(g).colour(b).text(setName);
  send(d_datagram);
}

void RoboVizDebugger::drawPoint(float x, float y, float z, float size, float r, float g, float b,
                                char const* setName) {
  d_datagram.clear();
  d_datagram.byte(1).byte(2).number(x).number(y).number(z).number(size);
  d_datagram.colour(r).colour(g).colour(b).text(setName);
  send(d_datagram);
}

void RoboVizDebugger::drawSphere(float x, float y, float z, float radius, float r, float g, float b,
                                 char const* setName) {
  d_datagram.clear();
  d_datagram.byte(1).byte(3).number(x).number(y).number(z).number(radius);
  d_datagram.colour(r).colour(g).colour(b).text(setName);
  send(d_datagram);
}

// The vertex count travels in one byte, hence the cap at 255: of 300 vertices the first 255 are
// sent and the rest dropped. Unlike the other shapes, the colour has four components and precedes
// the coordinates.
void RoboVizDebugger::drawPolygon(std::vector<Eigen::Vector3d> const& vertices, Eigen::Vector4d const& colour,
                                  char const* setName) {
  std::size_t count = std::min<std::size_t>(vertices.size(), 255);
  d_datagram.clear();
  d_datagram.byte(1).byte(4).byte(static_cast<unsigned char>(count));
  for (int i = 0; i < 4; ++i)
    d_datagram.colour(static_cast<float>(colour[i]));
  for (std::size_t v = 0; v < count; ++v)
    for (int i = 0; i < 3; ++i)
      d_datagram.number(static_cast<float>(vertices[v][i]));
  d_datagram.text(setName);
  send(d_datagram);
}

// Annotations start with byte 2 instead of 1. The shown text comes before the set name, and the
// order matters because both are written as plain text fields.
void RoboVizDebugger::drawAnnotation(char const* text, float x, float y, float z, float r, float g, float b,
                                     char const* setName) {
  d_datagram.clear();
  d_datagram.byte(2).byte(0).number(x).number(y).number(z);
  d_datagram.colour(r).colour(g).colour(b).text(text).text(setName);
  send(d_datagram);
}

void RoboVizDebugger::drawAgentAnnotation(char const* text, unsigned unum, Types::Side side, float r, float g,
                                          float b) {
  int players = SWorldModel::getInstance().getNumberOfPlayers();
  if (unum == 0 || static_cast<long>(unum) > players)
    std::cerr << "Attempt to send agent annotation for invalid unum: " << unum << std::endl;
  // The visualiser counts players from 0, the right team's from 128.
  unsigned agent = unum - 1 + (side == Types::LEFT ? 0 : 128);
  d_datagram.clear();
  // Player 3 is sent as 2 for the left team and as 3 - 1 + 128 = 130 for any other side. A null
  // text selects second byte 2, and the datagram then ends after the player, with neither colour
  // nor text.
  d_datagram.byte(2).byte(text ? 1 : 2).byte(static_cast<unsigned char>(agent & 0xff));
  if (text)
    d_datagram.colour(r).colour(g).colour(b).text(text);
  send(d_datagram);
}

} // namespace nalt

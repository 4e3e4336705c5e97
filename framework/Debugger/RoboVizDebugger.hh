#ifndef NALT_ROBOVIZDEBUGGER_HH
#define NALT_ROBOVIZDEBUGGER_HH

#include "Debugger/Debugger.hh"
#include "Debugger/RoboVizDatagram.hh"
#include "Ref/Ref.hh"
#include "Shape/Shape.hh"
#include "Types/Types.hh"

#include <Eigen/Geometry>
#include <list>
#include <sigc++/connection.h>
#include <string>
#include <vector>

struct addrinfo;

namespace nalt {

class PlayerInfo;

/// Draws on the RoboViz visualiser: the shapes of each think cycle leave as UDP datagrams, one per
/// primitive, at the think end, followed by a buffer swap that replaces this agent's previous
/// drawings. Everything is filed under this agent's set names, so several agents can share one
/// visualiser. Disabled (nothing queued, nothing sent) until start succeeds.
class RoboVizDebugger : public Debugger {
public:
  /// A shape drawn at every redraw until the WorldModel time passes until.
  struct ShapeUntil {
    rf<Shape> shape;
    double until;
  };

  /// The visualiser on this machine's host name, port 32769; opens nothing.
  RoboVizDebugger();
  /// Closes the socket and stops redrawing.
  ~RoboVizDebugger() override;

  RoboVizDebugger(RoboVizDebugger const&) = delete;
  RoboVizDebugger& operator=(RoboVizDebugger const&) = delete;

  /// Reads "-vh HOST" (visualiser host) and "-vp PORT" (its UDP port); everything else is skipped.
  /// An option without a value (the last argument) is ignored with a line on standard error.
  void init(int argc, char** argv) override;
  /// Opens the datagram socket toward the visualiser and redraws from then on at every think end.
  /// On failure prints why and stays disabled; may be called again. Once enabled it does nothing.
  void start() override;
  /// The cycle's queued shapes, the timed shapes still due, then the buffer swap.
  void reDraw() override;
  void debug(std::string const&) override {}
  void plot(std::string const&, float) override {}
  /// While disabled shapes are dropped: no redraw would ever release them.
  void draw(rf<Shape> shape) override;
  /// Until the single-precision WorldModel time now plus period.
  void drawForPeriod(rf<Shape> shape, double period) override;
  void drawUntil(rf<Shape> shape, double until) override;
  bool isEnabled() const override { return d_enabled; }
  bool isVerbose() const override { return d_verbose; }
  void setVerbose(bool verbose) override { d_verbose = verbose; }

  /// Connected to the think-end signal by start.
  void onThinkEnd() { reDraw(); }
  /// Draws and releases the queued shapes, drops the expired timed shapes and draws the others.
  void drawShapes();
  /// Sends the commands for one shape; a kind the visualiser cannot show is reported, not sent.
  void drawShape(rf<Shape> shape);

  /// This agent's set: "L" (left side) or "R" (any other side), ".A", the shirt number, then
  /// "." and the name unless it is empty: "L.A7.Lines.3D", "R.A2".
  std::string getSetName(std::string const& name) const;
  /// The set of the shape's name, "Extra" for an unnamed shape.
  std::string getSetName(rf<Shape> const& shape) const;

  /// The frame-end command: makes the visualiser show what the set received since the last swap.
  void swapBuffers(char const* setName);

  // The visualiser's drawing commands, one datagram each. Positions are in the visualiser's frame
  // (the left team's field frame); a null set name sends an empty one.
  void drawCircle(float x, float y, float radius, float thickness, float r, float g, float b,
                  char const* setName);
  void drawLine(float x1, float y1, float z1, float x2, float y2, float z2, float thickness, float r, float g,
                float b, char const* setName);
  void drawPoint(float x, float y, float z, float size, float r, float g, float b, char const* setName);
  void drawSphere(float x, float y, float z, float radius, float r, float g, float b, char const* setName);
  /// Filled, with the colour's alpha. The count is one byte: of a longer list the first 255 vertices
  /// are sent, so the datagram stays one the visualiser can read.
  void drawPolygon(std::vector<Eigen::Vector3d> const& vertices, Eigen::Vector4d const& colour,
                   char const* setName);
  /// A null text sends an empty one.
  void drawAnnotation(char const* text, float x, float y, float z, float r, float g, float b,
                      char const* setName);
  /// Sets the text the visualiser shows over that player; a null text removes it. A shirt number
  /// outside 1 to the number of players is reported on standard error and sent all the same.
  void drawAgentAnnotation(char const* text, unsigned unum, Types::Side side, float r, float g, float b);

  // Drawings of several commands. They take positions in the own team's field frame and mirror them
  // through the centre when the team plays on the right.
  /// A ring with a filled sector of progress (0 to 1) of a full turn, starting on the +y side.
  void drawProgressCircle(Eigen::Vector3d const& centre, double radius, double progress,
                          Eigen::Vector4d const& colour, char const* setName);
  /// Lines from the player's position to its seen body parts and between them.
  void drawPlayerSkeleton(rf<PlayerInfo> const& player, float thickness, Eigen::Vector4d const& colour,
                          char const* setName);
  /// The frame's x, y and z axes (red, green, blue) from its origin, length long, and their shadows
  /// on the ground in darker colours.
  void drawTransformationAxes(Eigen::Affine3d const& transform, float thickness, float length,
                              char const* setName);

private:
  /// Sends the datagram to the visualiser; without a socket nothing happens, a lost one is not resent.
  void send(RoboVizDatagram const& datagram);
  void closeSocket();
  /// The team plays on the right: its field frame is the visualiser's turned half round.
  bool mirrored() const;
  void drawLine(Eigen::Vector3d const& from, Eigen::Vector3d const& to, float thickness,
                Eigen::Vector4d const& colour, char const* setName);

  std::string d_host;
  std::string d_port;
  bool d_enabled;
  bool d_verbose;
  /// -1 while no socket is open.
  int d_sockfd;
  /// The resolved destination (an entry of d_addresses) of every datagram.
  addrinfo* d_p;
  addrinfo* d_addresses;
  std::vector<rf<Shape>> d_shapes;
  std::list<ShapeUntil> d_timedShapes;
  /// The command being built: each draw command clears it, fills it and hands it to send.
  RoboVizDatagram d_datagram;
  /// The vertices of the polygon being drawn (mirrored copies, progress sectors); reused.
  std::vector<Eigen::Vector3d> d_vertices;
  sigc::connection d_thinkEnd;
};

/// True when the entry's time has passed the single-precision WorldModel time; an entry whose
/// time equals it is still drawn.
bool removeShapeUntilIfExpired(RoboVizDebugger::ShapeUntil& entry);

} // namespace nalt

#endif

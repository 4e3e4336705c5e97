#ifndef TRIALS_SCENEGRAPH_HH
#define TRIALS_SCENEGRAPH_HH

#include "trials/Scene.hh"

#include <string>
#include <string_view>
#include <vector>

namespace trials {

/// Follows the monitor stream's scene graph and reads the robots and the ball off it. A message
/// is a header list of game-state entries ((time T) (play_mode N) (score_left N) ...), then
/// (RSG 0 1) with the whole graph or (RDS 0 1) with only what changed, the nodes in the same order
/// as the last whole graph. Every node (nd KIND ...) may carry a transform (SLT with 16 numbers, a
/// column-major 4x4 matrix relative to its parent), a model (load models/NAME.obj) and its
/// materials (resetMaterials ...). A robot is the subtree holding a body model
/// "models/naobodyT.obj" (T: its type), whose materials name its side (matLeft, matRight) and
/// shirt number (matNumN); its torso is the transform two levels above that model and its head
/// the one two levels above "models/naohead.obj". The ball is the transform above
/// "models/soccerball.obj".
///
/// The stream is untrusted: a message it cannot read leaves what it knew unchanged; a change
/// list that does not fit the last whole graph changes only what fits.
class SceneGraph {
public:
  class Reader;

  /// Reads one message (the payload of a frame) into scene; the message count is the caller's.
  /// False when the message cannot be read.
  bool read(std::string_view message, Scene& scene);

private:
  struct Node {
    float transform[16];
    bool hasTransform = false;
    int parent = -1;
    std::vector<int> children;
    std::string model;
    std::vector<std::string> materials;
  };
  struct TrackedRobot {
    int torso = -1;
    int head = -1;
    Robot robot;
  };

  static void readHeader(Reader& in, Scene& scene);
  /// A node of a whole graph, after its "(nd"; returns its index in nodes.
  static int readWhole(Reader& in, std::vector<Node>& nodes, int parent, int depth);
  /// The changes of a node (-1: one the last whole graph does not have), after its "(nd".
  void readChanges(Reader& in, int node, int depth);
  void findObjects();
  void place(Scene& scene) const;
  void world(int node, float out[16]) const;

  std::vector<Node> d_nodes;
  std::vector<int> d_roots;
  int d_ball = -1;
  std::vector<TrackedRobot> d_robots;
};

} // namespace trials

#endif

#ifndef BENCH_SUPPORT_BENCHSCENE_HH
#define BENCH_SUPPORT_BENCHSCENE_HH

#include "Localizer/Localizer.hh"
#include "ObjectInfo/ObjectInfo.hh"

#include <Eigen/Core>
#include <string>

// The player a benchmark measures, set up as start-up leaves it, and the records it sees placed by
// hand. Nothing is drawn and nothing reaches a server.
//
//   benchsupport::BenchScene scene(2);                           // shirt 2, built-in configuration
//   benchsupport::place(*scene.localizer().getBall(), {0, 0.3, 0});
//   scene.spreadPlayers({-2, -1}, {0.7, 0.6}, {0.6, 0.8});   // the other 21 on a grid

namespace benchsupport {

/// Both estimates of a record at the point at, moving with velocity: the localiser's frames are
/// still the start's, so a local estimate is a field one. A dynamic record is alive.
void place(nalt::ObjectInfo& record, Eigen::Vector3d const& at,
           Eigen::Vector3d const& velocity = Eigen::Vector3d::Zero());

class BenchScene {
public:
  /// Shirt unum with the shipped body under the built-in configuration, or in its place under conf
  /// (XML text, read through a temporary file: includes want absolute paths); the Cochlea and the
  /// WorldModel know the team's name where one is given. Throws std::runtime_error when the
  /// configuration cannot be read.
  explicit BenchScene(unsigned unum, std::string const& conf = "", std::string const& team = "");
  /// Ends the localiser and vorn::Util's process-wide state (possessor, avoid factors), which the
  /// program's next benchmark would otherwise inherit.
  ~BenchScene();

  BenchScene(BenchScene const&) = delete;
  BenchScene& operator=(BenchScene const&) = delete;

  nalt::Localizer& localizer() const;

  /// The other 21 players alive and still on a grid of seven columns: the k-th record of the
  /// localiser's list (k from 1, the agent's own left out) at origin + (step.x (k mod 7),
  /// step.y (k div 7)). Odd k face along facing, even k along its mirror image (x negated); facings
  /// stay as they are where facing is zero.
  void spreadPlayers(Eigen::Vector2d const& origin, Eigen::Vector2d const& step,
                     Eigen::Vector2d const& facing = Eigen::Vector2d::Zero());
};

} // namespace benchsupport

#endif

#ifndef VORN_MANMARKINGFORMATION_HH
#define VORN_MANMARKINGFORMATION_HH

#include "Formation/Formation.hh"

#include <utility>

namespace vorn {

/// Go to the opponent of a configured rank in the order of the opponents' distances to the ball:
/// "/location/@index", 1 for the nearest, truncated toward zero. Distances count in whole metres
/// (truncated), opponents of one distance keep their shirt-number order, and the goalkeeper is
/// never marked. Every opponent record takes part with its current estimate, seen or not. The player
/// faces the ball.
class ManMarkingFormation : public Formation {
public:
  /// Eleven opponents, one of them the keeper.
  static unsigned const maxRank = 10;

  /// A rank outside [1, maxRank] (absent too) throws std::runtime_error naming its path.
  explicit ManMarkingFormation(std::string const& id);

  /// Throws std::out_of_range when fewer opponents than the rank take part.
  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(getPositionGlobal()); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return ballLocalFlat(); }
  /// Except in KICKOFF_THEM.
  virtual bool applicable() const { return playMode() != nalt::Types::KICKOFF_THEM; }

  unsigned getRank() const { return d_rank; }

  /// An opponent's point and its distance to the ball in whole metres.
  typedef std::pair<Eigen::Vector3d, unsigned> Candidate;
  /// Orders candidates by distance, nearest first.
  static bool distanceComparer(Candidate const& a, Candidate const& b) { return a.second < b.second; }

private:
  unsigned d_rank;
};

} // namespace vorn

#endif

#ifndef VORN_DEFENSIVEFORMATION_HH
#define VORN_DEFENSIVEFORMATION_HH

#include "Formation/Formation.hh"

namespace vorn {

/// A staggered line of defenders behind the ball. Each player's place n comes from
/// "/posnum[@unum='<own shirt number>']" (0 when absent, at most maxPositionNumber): n stands
/// 1.5 (n + 1) m behind the ball's x (behind the centre line while the ball is in their half), never
/// deeper than x = -8.5, and 0.5 n m further out on the ball's side. The player faces the ball.
class DefensiveFormation : public Formation {
public:
  /// A line of eleven.
  static unsigned const maxPositionNumber = 10;

  /// Needs the AgentModel (shirt number); prints the position number it read as a line.
  explicit DefensiveFormation(std::string const& id);

  Eigen::Vector3d getPositionGlobal() const override;
  Eigen::Vector3d getPositionLocal() const override { return toLocalFlat(getPositionGlobal()); }
  Eigen::Vector3d getFaceDirectionLocal() const override { return ballLocalFlat(); }
  /// Except in KICKOFF_THEM.
  virtual bool applicable() const { return playMode() != nalt::Types::KICKOFF_THEM; }

  unsigned getPositionNumber() const { return d_positionNumber; }

private:
  unsigned d_positionNumber;
};

} // namespace vorn

#endif

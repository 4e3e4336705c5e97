#ifndef VORN_PASS_HH
#define VORN_PASS_HH

#include "ApproachWalk/ApproachWalk.hh"
#include "SlotGoal/SlotGoal.hh"

#include "Behavior/Behavior.hh"
#include "ObjectInfo/ObjectInfo.hh"

#include <Eigen/Core>
#include <string>
#include <vector>

namespace vorn {

/// Plays the ball to a free point near a team-mate. Every cycle its capability scans a fan of pass
/// directions from the ball (centred on the opponents' goal), scores each one and keeps the best; a
/// pass chosen while the ball was within 0.8 m is kept while the ball stays within 0.5 m of where it
/// was, its receiver lives and it still scores at least 0.2. Step 0 walks the agent to where the
/// best-suited Kick of step 1 sends the ball toward the chosen point (a walk-direction goal for the
/// walking behaviour in its slot: "Dir", "Speed", "FaceDir"); step 1 hands the Kicks the local
/// point "Dir" to kick toward.
///
/// Parameters: "/range" (3, unused), "/forwarddist" (1 m: the receiver is looked for this far behind
/// the pass target), the approach walk's "/brakedist" (0.5), "/minspeed" (0.3), "/startturnatdist"
/// (1), "/fullyturnbydist" (0.5), "/ballavoiddistance" (0.25 m), "/kickdistance" (4 m: the length
/// of every scanned pass), "/scanangledeg" (220: the fan's width) and "/scanstepcount" (40
/// directions).
///
/// Sources: Pass.cc (the skill), PassScore.cc (the scoring of one pass).
class Pass : public nalt::Behavior {
public:
  /// Most directions a fan may have.
  static constexpr int MAX_SCAN_STEPS = 360;

  /// Throws std::runtime_error for a bad approach walk ("Pass: minspeed must be between 0 and 1.",
  /// "Pass: startturnatdist must be greater than fullyturnbydist.", "Pass: brakedist must be above
  /// 0."), a kick distance that is not above 0, and a step count outside 1 to MAX_SCAN_STEPS, each
  /// naming its parameter.
  Pass(std::string const& id, std::string const& behaviorTreeId);
  ~Pass() override;

  /// Step 0: the approach walk's goal; any other step: the kick's. Without a best direction (the
  /// last scan found none) each slot's goal stays as it was last given.
  nalt::rf<nalt::StateNode> generateGoal(unsigned step, unsigned slot) override;
  /// Refuses in the opponents' set plays and our kick-off, without a live ball, while the ball comes
  /// to rest between 1.5 and 3.5 m of the opponents' goal, and while a team-mate is nearer it (or
  /// more than one nearly so); else capable when the remembered pass still holds or the scan's best
  /// score is above 0.2.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// Also forgets the remembered pass.
  void reset() override;

  /// Rates the pass of length d from the field point from (z ignored) along the field azimuth a:
  /// 0 when its end leaves the field shrunk by 0.5 m or an opponent blocks its path, else the sum of
  /// penalties for opponents near its path or end and for team-mates standing in the way and bonuses
  /// for team-mates placed to receive it (at most 1 each), cut to 0 when an opponent is nearer the
  /// end than every receiving team-mate. receiver becomes the team-mate nearest the point lead metres
  /// behind the end (empty when none). A length that is not above 0 scores 0.
  static double calculatePassAngleScore(double a, double lead, Eigen::Vector3d const& from, double d,
                                        nalt::rf<nalt::PlayerInfo>& receiver);

  // What the last scan found, for the drawing and for tests.
  std::vector<double> const& getAngles() const { return d_angles; }
  std::vector<double> const& getScores() const { return d_scores; }
  std::vector<nalt::rf<nalt::PlayerInfo>> const& getReceivers() const { return d_receivers; }
  /// -1 when no direction scored above 0.
  int getMaxScoreIndex() const { return d_maxScoreIndex; }
  double getBestScore() const { return d_bestScore; }
  bool isPassRemembered() const { return d_remembered; }
  ApproachWalk const& getApproachWalk() const { return d_walk; }

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
  /// What the scoring reads of one player, for passes from one start point.
  struct Seen {
    nalt::rf<nalt::PlayerInfo> const* record;
    Eigen::Vector3d position;
    /// From the start, and the azimuth of the way there.
    double distance;
    double azimuth;
    bool lying;
  };
  /// The players that count for passes from one start point: the live opponents, and the live
  /// team-mates other than the agent and the keeper. Taken once for every direction rated from the
  /// same start; the lists keep their room, so taking it again allocates nothing.
  struct Picture {
    Eigen::Vector3d start;
    std::vector<Seen> opponents;
    std::vector<Seen> mates;

    void take(Eigen::Vector3d const& from);
  };
  /// The rating of calculatePassAngleScore against a picture taken from its start.
  static double score(Picture const& picture, double a, double lead, double d,
                      nalt::rf<nalt::PlayerInfo>& receiver);

  /// Scores every direction of the fan and keeps the best.
  void scan(Eigen::Vector3d const& ball);
  /// Whether the remembered pass still holds for the ball at ball (it is dropped when not).
  bool rememberedPassHolds(Eigen::Vector3d const& ball);
  nalt::rf<nalt::StateNode> const& approachGoal(Eigen::Vector3d const& target, Eigen::Vector3d const& ball);
  void drawPass(Eigen::Vector3d const& ball, Eigen::Vector3d const& target) const;

  double d_range;
  double d_forwardDist;
  ApproachWalk d_walk;
  double d_ballAvoidDist;
  double d_kickDist;
  bool d_remembered;
  Eigen::Vector3d d_rememberedBall;
  double d_scanAngle;
  unsigned d_steps;
  double d_angleStep;
  std::vector<double> d_angles;
  std::vector<double> d_scores;
  std::vector<nalt::rf<nalt::PlayerInfo>> d_receivers;
  double d_bestScore;
  int d_maxScoreIndex;
  Picture d_picture;

  SlotGoal d_approachGoal;
  SlotGoal d_kickGoal;
};

} // namespace vorn

#endif

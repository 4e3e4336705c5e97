#ifndef VORN_KICK_HH
#define VORN_KICK_HH

#include "ApproachWalk/ApproachWalk.hh"

#include "AST/AST.hh"
#include "Behavior/Behavior.hh"

#include <Eigen/Core>
#include <string>

namespace vorn {

/// One configured kick: the foot that kicks, the direction the ball leaves in, where the ball must
/// lie before the kick starts and the box, relative to the standing foot, in which the ball must be
/// for the kick to fire. It is capable only while the kick can fire now (torso upright, the wanted
/// direction close to its own, the standing foot loaded and the kicking foot in the air, the gait
/// swinging the kicking foot, the ball in the box), and stays committed while a kick is under way.
/// The motion comes from the children of its two steps, which get the empty goal.
///
/// Parameters (local frame, metres, degrees): "/side" (0 kicks with the left foot standing on the
/// right; other values the reverse), "/maxangle" (5), "/stancefoot/@xmin" .. "@ymax" (0.09, 0,
/// 0.13, -0.13: a box no ball fits, so a usable kick configures its own), "/kickdir/@x", "@y" (0,
/// 1), "/despos/@x", "@y" (0.055, -0.16: where the agent stands relative to the ball, facing ahead,
/// when the kick starts), "/duration" (0.03 s), "/kickdist" (3) and the approach walk's keys, which
/// the kicking skills may read. A body whose kick differs (wider hips stand the feet farther apart)
/// has "/conf/motion" with this kick's id: what it holds of the keys before the walk's (the same
/// paths below it) replaces the tree's, so every body shares the trees.
class Kick : public nalt::Behavior {
public:
  /// Throws std::runtime_error for a bad approach walk ("Kick: minspeed must be between 0 and 1.",
  /// "Kick: startturnatdist must be greater than fullyturnbydist.") and for a kick direction that
  /// is no direction ("Kick: kickdir must be a direction.").
  Kick(std::string const& id, std::string const& behaviorTreeId);
  ~Kick() override;

  /// Capable when the kick can fire now, with the value lowered by one hundredth of the kicking
  /// foot's sideways offset from the ball. The goal's vector "Dir" (local), when it has one, is the
  /// wanted direction; without it any direction will do. The gait phase is read from the walking
  /// gait only: with no gait generator, or one without a phase, the kick is never capable.
  nalt::ConfidenceInterval getCapability(nalt::rf<nalt::StateNode> state,
                                         nalt::rf<nalt::StateNode> goal) override;
  /// After the engine's update: committed while the torso is upright, the ball within 0.3 m and the
  /// current step younger than the duration; then it draws the kick (debugger on).
  void update() override;

  /// For a wanted local kick direction (only its azimuth counts): the direction the agent must face
  /// for this kick to send the ball that way, and the agent's place relative to the ball ("/despos"
  /// turned with the facing).
  void getRequiredPositionAndDirectionLocal(Eigen::Vector3d& position, Eigen::Vector3d& direction,
                                            Eigen::Vector3d const& target) const;

  /// Of the Kicks in slot, the one that needs the least turning to send the ball from the local
  /// point ball in direction (turns within a thousandth of a radian: the nearer place to stand; a
  /// full tie: the first). The local place it needs the agent at (ball plus its offset) and the
  /// facing go to position and faceDir. An empty slot gives an empty reference and zero vectors. A
  /// child that is not a Kick is a configuration error: std::runtime_error naming it.
  static nalt::rf<Kick> selectKick(nalt::rf<nalt::AST::Node> const& slot, Eigen::Vector3d const& ball,
                                   Eigen::Vector3d const& direction, Eigen::Vector3d& position,
                                   Eigen::Vector3d& faceDir);

  int getSide() const { return d_side; }
  Eigen::Vector3d const& getKickDir() const { return d_kickDir; }
  /// Azimuth of the kick direction (0 straight ahead, positive to the left).
  double getKickAzimuth() const { return d_kickDirPolar(1); }
  double getMaxAngle() const { return d_maxAngle; }
  double getKickDist() const { return d_kickDist; }
  double getDuration() const { return d_duration; }
  Eigen::Vector3d const& getDesiredPos() const { return d_desiredPos; }
  ApproachWalk const& getApproachWalk() const { return d_walk; }

private:
  /// The parameter at path: the body's own (d_own) where it has it, else the tree's.
  template <typename T>
  T param(std::string const& path, T def) const;

  /// The path of the body's own numbers for this kick; "" when it has none.
  std::string d_own;
  int d_side;
  Eigen::Vector3d d_desiredPos;
  Eigen::Vector3d d_stanceFootMin;
  Eigen::Vector3d d_stanceFootMax;
  Eigen::Vector3d d_kickDir;
  /// (distance, azimuth, elevation) of the kick direction.
  Eigen::Vector3d d_kickDirPolar;
  double d_maxAngle;
  double d_kickDist;
  double d_duration;
  ApproachWalk d_walk;
};

} // namespace vorn

#endif

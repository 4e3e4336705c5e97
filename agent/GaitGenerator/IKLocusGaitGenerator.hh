#ifndef VORN_IKLOCUSGAITGENERATOR_HH
#define VORN_IKLOCUSGAITGENERATOR_HH

#include "GaitGenerator/GaitGenerator.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <cmath>
#include <string>
#include <vector>

namespace vorn {

/// The walking gait ("iklocus"): each ankle follows a planned locus in its hip's frame (a straight
/// push while it supports, a half-sine lift while it swings, after a double-support share at the
/// start of each half cycle), and the leg inverse kinematics turns both ankles into joint angles.
/// Outputs are target minus current angle (one tenth of it while standing).
///
/// Phase: one gait cycle per "/period". In half cycle 0 (phase below pi) the left foot swings and the
/// right supports; in half cycle 1 the right swings. A step is planned when the half cycle changes.
/// The gait starts again from standing still (phase 0, speed 0, feet neutral) whenever it was not
/// driven for more than 0.05 s.
///
/// Kicks are steps: a kick request walks the agent to where a configured kick ("/conf/kicks/kick")
/// applies and, when that kick's foot is about to swing with the ball in its box, makes one long step
/// in the kick direction.
///
/// Sources: IKLocusGaitGenerator.cc (parameters, phase, speed), IKLocusSteps.cc (steps, locus, joint
/// angles, walk, dribble, stand), IKLocusKicks.cc (the kick table and the kick request).
class IKLocusGaitGenerator : public GaitGenerator {
public:
  /// The step being made; foot positions are ankle positions in their own hip's frame (x right,
  /// y forward, z up, metres), the directions are local.
  struct Step {
    double height = 0;
    double side = 0;
    double length = 0;
    double zBase = 0;
    /// Radians, positive to the right.
    double turn = 0;
    double hipYawPitch = 0;
    Eigen::Vector3d direction = Eigen::Vector3d(0, 1, 0);
    Eigen::Vector3d faceDir = Eigen::Vector3d(0, 1, 0);
    Eigen::Vector3d leftStart = Eigen::Vector3d::Zero();
    Eigen::Vector3d leftEnd = Eigen::Vector3d::Zero();
    Eigen::Vector3d rightStart = Eigen::Vector3d::Zero();
    Eigen::Vector3d rightEnd = Eigen::Vector3d::Zero();
  };

  /// One configured kick; vectors are local with z 0.
  struct Kick {
    std::string id;
    /// Box, relative to the ball, in which the support foot must stand.
    Eigen::Vector3d stanceFootMin = Eigen::Vector3d::Zero();
    Eigen::Vector3d stanceFootMax = Eigen::Vector3d::Zero();
    /// Where the kick sends the ball when the agent faces forward.
    Eigen::Vector3d kickDir = Eigen::Vector3d::Zero();
    /// The agent's position relative to the ball from which the kick is made.
    Eigen::Vector3d requiredPos = Eigen::Vector3d::Zero();
    /// LFOOT or RFOOT.
    nalt::Types::BodyPart swingFoot = nalt::Types::RFOOT;
    double brakeDist = 0.5;
    double minSpeed = 0.4;
    double startTurnDist = 1.0;
    double endTurnDist = 0.5;
    double swingHeight = 0.03;
    /// The walking direction's gain within brakeDist of the kick's place; below 0, the gait's own.
    double nearDirectionGain = -1;
    /// Within brakeDist the sideways step is at least this share of the sideways gap to the kick
    /// position (at most the walk's full sideways step); 0 leaves it to the walk.
    double sideCatchUp = 0;
    /// Azimuth of kickDir, worked out once.
    double azimuth = 0;
  };

  /// Reads the parameters and the kicks. A parameter out of its range ("/period", "/startuptime" 0
  /// or less, "/doublesupportratio" outside [0, 1]), a broken kick table or a body whose hip
  /// yaw-pitch axis has no z component throws std::runtime_error naming what is wrong.
  explicit IKLocusGaitGenerator(std::string const& id);
  ~IKLocusGaitGenerator() override;

  /// Resets after a pause of more than 0.05 s, then walks, dribbles, kicks or stands. A request
  /// without the numbers its type needs (or with one that is not finite) stands.
  void generate(GaitParams const* params) override;

  /// Phase 0, speed 0, feet at the neutral position, outputs 0 (the half cycle is kept).
  void resetGait();
  /// Advances the phase by this cycle's clock step; returns it.
  double updatePhase();
  /// Ramps the speed up by this cycle's clock step over "/startuptime".
  void updateSpeed();

  /// Walks toward the target, slowing down from "/slowdowndistance" (0.3 m) before it to a stand at
  /// "/stopdistance" (0.1 m) before it. With "/stepshrink" above 0 the speed falls by at most that
  /// much from one step to the next (of the last step's forward part): a walk handed a near target
  /// while striding out runs on past it, and stands only once its steps are short.
  void walk(GaitParams const* params);
  /// As walk without the slow-down near the target: the agent never stops while dribbling.
  void dribble(GaitParams const* params);
  void kick(GaitParams const* params);
  /// Legs to the neutral stance at one tenth of the difference per cycle; holds the phase at 2 pi.
  void stand();

  /// Plans d_step toward the unit walking direction dir, facing face. The turn is at most
  /// "/turnatspeed" after a step at full forward speed, growing to "/maxturnangle" as the last step's
  /// forward part falls to 1 - "/turnslowdown"; a facing within "/keepside" degrees of straight behind
  /// turns the way the last step turned. The slowdown goes by the turn wanted.
  void determineNextStep(Eigen::Vector3d const& dir, Eigen::Vector3d const& face);
  /// The same with another share of the new direction in the walking direction.
  void determineNextStep(Eigen::Vector3d const& dir, Eigen::Vector3d const& face, double directionGain);
  /// Both feet's end positions for the half cycle just begun.
  void determineSwingFootEnd();
  /// Both ankles for the current phase and the 22 target angles they give.
  JointValues doStep();
  /// Writes both legs' solutions, the ankle angles that keep the feet level, and the corrections for
  /// the tilted hip yaw-pitch axis into angles.
  void fillJointAngles(JointValues& angles, Eigen::Matrix<double, 6, 1> const& left,
                       Eigen::Matrix<double, 6, 1> const& right) const;

  // --- What the kick skill and the drawings read ------------------------------------------------

  /// Radians in [0, 2 pi]: below pi the left foot swings, from pi the right (2 pi while standing).
  double getPhase() const { return d_phase; }
  /// Half cycle of the last planned step: 0 left foot swings, 1 right foot swings.
  int getHalfCycle() const { return d_halfCycle; }
  /// The foot that swings at the current phase.
  nalt::Types::Side getSwingFoot() const { return d_phase < M_PI ? nalt::Types::LEFT : nalt::Types::RIGHT; }
  /// Speed factor in [0, 1] (below 0 right after a walk stopped at its target).
  double getSpeed() const { return d_speed; }
  /// The last planned step's speed times its walking direction's forward share; 0 standing.
  double getForward() const { return d_forward; }
  Step const& getStep() const { return d_step; }
  /// The request of the last cycle the gait ran (standing when it had none).
  GaitParams const& getLastRequest() const { return d_request; }
  std::vector<Kick> const& getKicks() const { return d_kicks; }
  /// The ankle positions of the last locus cycle, each in its own hip's frame.
  Eigen::Vector3d const& getLeftAnkle() const { return d_leftAnkle; }
  Eigen::Vector3d const& getRightAnkle() const { return d_rightAnkle; }
  /// The kick whose direction is closest to the wanted azimuth a (angles compared unwrapped); on a
  /// tie the one whose required position is nearer the agent, then the earlier one. ball is local.
  Kick const& chooseKick(double a, Eigen::Vector3d const& ball) const;
  /// chooseKick for the approach: the kick the approach last went for stays while it is as near in
  /// direction and its required position at most s_kickKeepMargin farther than the chosen one's.
  Kick const& approachKick(double a, Eigen::Vector3d const& ball);
  /// The neutral ankle position (0, "/offsety", "/offsetz").
  Eigen::Vector3d neutral() const { return Eigen::Vector3d(0, d_offsetY, d_offsetZ); }

private:
  void readParameters();
  void readBody();
  void readKicks();
  /// Where the approach to kick k from the ball goes next: plans the step toward it.
  void approach(Kick const& k, double a, Eigen::Vector3d const& ball);
  /// Near the place of kick k (target, local): the planned step's sideways part widened to
  /// k.sideCatchUp of the sideways gap (clamped to the walk's full sideways step) where that is more,
  /// the foot lifted as a walk that fast would.
  void catchUpSideways(Kick const& k, Eigen::Vector3d const& target);
  /// Shortens a kick step, length and side alike, until both feet's ends lie within the leg's reach.
  void limitToReach(Step& step) const;
  /// The share of the leg's full length a kick step may use: rounding must not take it past.
  static constexpr double s_kickReachShare = 0.999;
  /// Metres: straight behind the ball both feet's kicks are about as near, and the nearer one
  /// changes with every glimpse of the ball.
  static constexpr double s_kickKeepMargin = 0.04;
  /// Ramps, advances the phase and plans at a new half cycle toward dir; then the locus. spreadStop:
  /// the planned step obeys "/stepshrink".
  void walkToward(Eigen::Vector3d const& dir, Eigen::Vector3d const& face, bool spreadStop = false);
  /// Raises the planned step's speed to lastForward less "/stepshrink" (at most 1).
  void limitShrink(double lastForward);
  /// The step's height, side and length from the speed and the walking direction.
  void sizeStep();

  // Parameters (lengths in metres, angles in radians).
  double d_ellipseHeight;
  double d_ellipseLength;
  double d_sideWidth;
  double d_offsetY;
  double d_offsetZ;
  double d_period;
  double d_doubleSupportRatio;
  double d_maxTurnAngle;
  double d_leanFix;
  double d_leanVel;
  double d_directionGain;
  double d_turnGain;
  double d_startupTime;
  double d_slowDownDistance;
  double d_stopDistance;
  /// The share of the speed a turn of "/maxturnangle" a step takes off; none up to half that turn,
  /// between the two by the square of how far the turn is from half to the most.
  double d_turnSlowdown;
  /// The share of a forward step's length a backward step makes.
  double d_backwardShare;
  /// The most the walk's speed may fall below the last step's forward part in one step; 0: no limit.
  double d_stepShrink;
  /// The most a step turns right after a step at full forward speed; the limit grows linearly to
  /// d_maxTurnAngle as the last step's forward part falls to the speed of the largest turn
  /// (1 - d_turnSlowdown).
  double d_turnAtSpeed;
  /// A facing within this of straight behind turns the way the last step turned.
  double d_keepSide;

  // State.
  double d_phase;
  GaitParams d_request;
  double d_speed;
  /// The last planned step's forward part: its speed times the walking direction's forward share;
  /// 0 standing.
  double d_forward = 0;
  /// The walk spreads its stop ("/stepshrink" above 0): the lean follows the step being made.
  bool d_spreadStop = false;
  int d_halfCycle;
  Step d_step;
  std::vector<Kick> d_kicks;
  /// Index in d_kicks of the kick the approach last went for; none at first.
  std::size_t d_approachKick = static_cast<std::size_t>(-1);

  // Read once from the body: the hip yaw-pitch axes' x and z, and the stance's targets.
  double d_leftAxisX, d_leftAxisZ;
  double d_rightAxisX, d_rightAxisZ;
  JointValues d_standAngles;

  Eigen::Vector3d d_leftAnkle;
  Eigen::Vector3d d_rightAnkle;
};

} // namespace vorn

#endif

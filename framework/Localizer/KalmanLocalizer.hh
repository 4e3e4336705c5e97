#ifndef NALT_KALMANLOCALIZER_HH
#define NALT_KALMANLOCALIZER_HH

#include "Cochlea/Cochlea.hh"
#include "Localizer/Localizer.hh"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <cassert>
#include <sigc++/sigc++.h>
#include <typeinfo>
#include <utility>
#include <vector>

namespace nalt {

/// The localiser in play: the torso orientation follows the gyroscope and is pulled toward what the
/// landmarks show; the agent, the ball and every player are tracked by Kalman filters over
/// [position; velocity] in the field frame, and every estimate is also given in the agent-local frame.
class KalmanLocalizer : public Localizer {
public:
  typedef std::pair<rf<ObjectInfo>, rf<ObjectInfo>> LandmarkPair;
  typedef std::vector<LandmarkPair> LandmarkPairs;
  typedef std::vector<std::pair<LandmarkPair, LandmarkPair>> LandmarkTriples;

  /// Needs the WorldModel (field sizes, number of players) and the AgentModel (own shirt number);
  /// a shirt number outside 1..number of players throws std::runtime_error.
  KalmanLocalizer();
  ~KalmanLocalizer() override;

  /// Listens to the server link's beams.
  void init() override;
  /// One cycle, after the AgentModel has taken in the new message.
  void update() override;

  Eigen::Affine3d getLocalTransformation() const override { return d_localTransformation; }
  Eigen::Affine3d getGlobalTransformation() const override { return d_globalTransformation; }
  /// Unit vector from our goal toward theirs, agent-local.
  Eigen::Vector3d getForwardDirLocal() const override;
  /// Unit vector from our -y goal post to our +y one, agent-local.
  Eigen::Vector3d getRightDirLocal() const override;
  Eigen::Vector3d getTheirGoalMidpointLocal() const override;
  Eigen::Vector3d getOurGoalMidpointLocal() const override;
  Eigen::Vector3d getTheirGoalMidpointGlobal() const override;
  Eigen::Vector3d getOurGoalMidpointGlobal() const override;
  void addGlobalMeasurement(rf<DynamicObjectInfo> object, rf<Distribution> measurement) override;
  /// The pose is the beamed one (position (x, y) on our half, facing angle in degrees) with the
  /// server's beam noise as its uncertainty; the frames follow at once. Vision of the next message,
  /// which the server sends before the beam takes effect, is not used. A beam that is not finite
  /// changes nothing.
  void onBeam(rf<BeamEvent> event) override;

  /// The ball back at the centre, its position unknown.
  void resetBall();
  /// The perception slot the object's vision arrives in, by the side we play on.
  Cochlea::InfoID getCochleaIdForObject(rf<ObjectInfo> const& object) const;

  // The steps of a cycle, in the order update runs them.
  /// Torso-frame measurements of everything seen in this message.
  void updateRaw();
  /// The gyroscope carries the torso orientation forward; the accelerometer corrects its tilt and
  /// the landmarks all of it.
  void updateGlobalRotation();
  /// The orientation the landmarks of this message imply (torso to field); false when they tell none.
  bool tryObserveGlobalRotation(Eigen::Matrix3d& observed);
  /// Variance of the heading (the turn about the field's vertical) in rad^2.
  double getHeadingVariance() const { return d_headingVariance; }
  void updateSelfGlobal();
  void updateBallGlobal();
  void updatePlayersGlobal();
  /// The local frame and every object's local estimate, visibility, facing and lying.
  void globalToLocal();
  using Localizer::globalToLocal;

  /// The 6-vector [p; v].
  Eigen::Matrix<double, 6, 1> joinPositionAndVelocityVectors(Eigen::Vector3d const& p,
                                                             Eigen::Vector3d const& v) const;

  Eigen::Affine3d const& getGlobalRotation() const { return d_globalRotation; }
  bool hasNewVision() const { return d_newVision; }
  LandmarkPairs const& getPairsAlongY() const { return d_pairsAlongY; }
  LandmarkPairs const& getPairsAlongX() const { return d_pairsAlongX; }
  LandmarkTriples const& getLandmarkTriples() const { return d_landmarkTriples; }

  EIGEN_MAKE_ALIGNED_OPERATOR_NEW

private:
  typedef NormalDistribution::Vector6d Vector6d;
  typedef NormalDistribution::Matrix6d Matrix6d;

  /// The steps that carry estimates forward in time; each runs only when the clock has advanced.
  enum Step { ROTATION_STEP, SELF_STEP, BALL_STEP, PLAYERS_STEP, STEPS };

  /// Whether the clock's time lies after the time this step last saw; notes the time.
  bool clockAdvanced(Step step);
  /// The heading turned toward the bearings of the landmarks seen from where we stand.
  void correctHeading();
  /// The tilt turned toward the vertical the accelerometer reads while the torso is about still.
  void correctTilt();
  /// The camera's pose in the torso frame.
  Eigen::Affine3d headTransform() const;
  void drawSeenLines() const;
  /// R applied to a torso-frame point.
  Eigen::Vector3d rotate(Eigen::Vector3d const& torsoPoint) const;
  /// The measurement covariance in the field frame from an observation's position and velocity blocks.
  Matrix6d fieldCovariance(Eigen::MatrixXd const& observationSigma) const;
  /// Kalman update of the estimate with N(z, S); false (nothing changed) when the measurement, or the
  /// estimate it would give, is not finite.
  static bool measure(rf<Distribution> const& estimate, Vector6d const& z, Matrix6d const& S);
  /// A record's estimate as the six-dimensional Gaussian the record was built with (ObjectInfo).
  static NormalDistribution& gaussianOf(rf<Distribution> const& estimate) {
    Distribution& held = *estimate;
    assert(typeid(held) == typeid(NormalDistribution));
    return static_cast<NormalDistribution&>(held);
  }

  LandmarkPairs d_pairsAlongY;
  LandmarkPairs d_pairsAlongX;
  LandmarkTriples d_landmarkTriples;
  Eigen::Affine3d d_globalRotation;
  Eigen::Affine3d d_selfTranslation;
  Eigen::Affine3d d_globalTransformation;
  Eigen::Affine3d d_localTransformation;
  bool d_newVision;
  double d_headingVariance;
  /// Whether a gross tilt error is being taken out, lying or not.
  bool d_tiltReset = false;
  /// A beam was handed over after a message: the next message still shows the old pose.
  bool d_beamPending;
  /// The clock's time each step last saw.
  double d_stepTimes[STEPS];
  sigc::connection d_beamConnection;
  /// A goal line is off its length: warned once, again only after it was right in between (a lost
  /// estimate would otherwise print a line every call).
  mutable bool d_midpointsWarned = false;
  mutable bool d_postsWarned = false;
  // The motion models: the ball's transition and the effect of a control acceleration.
  Matrix6d d_ballTransition;
  Eigen::Matrix<double, 6, 3> d_control;
};

} // namespace nalt

#endif

#ifndef TESTS_SUPPORT_GAITSCENE_HH
#define TESTS_SUPPORT_GAITSCENE_HH

#include "AgentModel/AgentModel.hh"
#include "GaitGenerator/GaitGenerator.hh"
#include "support/PlayerScene.hh"

#include <string>

namespace vorn {
class IKLocusGaitGenerator;
}

// A player scene for the gait's tests: the shipped body and field of PlayerScene, with a
// configuration holding only a gait generator element, a kick table and whatever else the test
// adds. The clock starts at 0.02 s and steps 0.02 s per cycle; the joints start at 0.
//
//   GaitScene scene(GaitScene::gait("iklocus", "<period>0.8</period>"));
//   vorn::IKLocusGaitGenerator gait("g");
//   scene.cycle();                        // the clock's next 0.02 s
//   gait.generate(&request);
//   scene.follow(gait);                   // the joints move by the outputs, the posture follows
//
// The agent stands at the field's centre facing their goal, so a local point (x right, y ahead) is
// the field point (y, -x): ballLocal places the ball by its local position.

namespace testsupport {

class GaitScene : public PlayerScene {
public:
  /// A "gaitgenerator" element of the type with id "g" and the given parameter elements.
  static std::string gait(std::string const& type, std::string const& parameters = "");
  /// One "kick" element; vectors as "x y".
  static std::string kick(std::string const& id, std::string const& swingFoot, std::string const& kickDir,
                          std::string const& requiredPos, std::string const& boxMin,
                          std::string const& boxMax, std::string const& more = "");
  /// A right-foot and a left-foot kick forward, with boxes that take any stance.
  static std::string defaultKicks();

  explicit GaitScene(std::string const& gaitElement = gait("iklocus"),
                     std::string const& kicks = defaultKicks(), std::string const& more = "");

  /// Replaces the configuration (the models stay).
  void configure(std::string const& gaitElement, std::string const& kicks, std::string const& more = "");

  /// The next cycle: the clock advances by dt.
  void cycle(double dt = 0.02);
  /// The Clock's time.
  double now() const { return d_now; }

  /// Moves every joint by the generator's output of this cycle, as the server would, and updates
  /// the body's posture.
  void follow(vorn::GaitGenerator const& gait);
  /// Sets the joint angles (all of them) and updates the posture.
  void setJoints(vorn::GaitGenerator::JointValues const& angles);
  vorn::GaitGenerator::JointValues joints() const;
  /// The ankle of a leg relative to its hip (hip yaw-pitch joint), in the torso's axes, by the body
  /// model's forward kinematics of the last posture update.
  Eigen::Vector3d ankle(nalt::Types::Side side) const;

  /// Cycles with the request until the walking gait plans a step for the given half cycle (the
  /// first one after its construction is half cycle 1); false when it does not within three gait
  /// cycles.
  bool untilPlanned(vorn::IKLocusGaitGenerator& gait, vorn::GaitParams const& request, int halfCycle);

  /// Places the ball by its local position (the agent at the centre facing their goal).
  void ballLocal(double x, double y);

  nalt::AgentModel& model() const { return nalt::SAgentModel::getInstance(); }

private:
  /// The first message's time, which starts the clock's count (a time of 0 reads as none at all):
  /// every cycle after it is a step of the gaits.
  double d_now = 0.02;
};

} // namespace testsupport

#endif

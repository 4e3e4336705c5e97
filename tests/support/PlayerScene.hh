#ifndef TESTS_SUPPORT_PLAYERSCENE_HH
#define TESTS_SUPPORT_PLAYERSCENE_HH

#include "ObjectInfo/ObjectInfo.hh"
#include "Ref/Ref.hh"
#include "Types/Types.hh"
#include "support/RecordingDebugger.hh"
#include "support/TestLocalizer.hh"

#include <string>

// A scripted picture of the game for the player's tests. PlayerScene builds the process-wide objects
// as start-up does (shipped configuration, Cochlea, clock, WorldModel, AgentModel with the shipped
// body, a RecordingDebugger, disabled until started) and installs a SceneLocalizer whose records the
// test places, one line each, in our team's field frame (x toward their goal, y to the left, metres,
// headings in radians counter-clockwise from +x). Local estimates, facings and the frame directions
// follow at once, as the Kalman localiser derives them every cycle. It also clears vorn::Util's
// process-wide state (possessor, avoid factors), which would otherwise leak from test to test.
//
//   PlayerScene scene;                              // shirt 2 of TeamA, left side
//   scene.me(-3, 0, 0);                             // at (-3, 0) facing their goal
//   scene.ball(-2.7, 0).velocity(1, 0);             // alive, at its radius above the ground
//   scene.mate(3, -1, 1).facing(M_PI).lying();      // alive unless .dead()
//   scene.opponent(5, 0, 0).facing(M_PI);
//   scene.playMode(nalt::Types::KICKOFF_US).time(12.5);  // through a perception message
//   scene.possessor(scene.opponent(5));
//
// Records never placed keep the localiser's start: not alive, at the origin, facing unknown (zero).
// The agent's own record is never alive (as the Kalman localiser keeps it); it stands at the agent's
// pose. A test that changes the localiser's d_global or d_local itself calls localizer().refresh().

namespace testsupport {

/// A localiser that derives every record's local estimate from the field-frame one placed by the test.
class SceneLocalizer : public TestLocalizer {
public:
  /// Torso centre above the ground of a robot standing straight.
  static constexpr double torsoHeight = 0.385;

  SceneLocalizer();

  void update() override { refresh(); }

  /// The agent upright at (x, y) facing along heading.
  void placeMe(double x, double y, double heading);
  /// A record's field-frame position and velocity.
  void place(nalt::rf<nalt::DynamicObjectInfo> const& record, Eigen::Vector3d const& position,
             Eigen::Vector3d const& velocity);
  /// A player's facing along heading in the field frame.
  void setHeading(nalt::PlayerInfo const& player, double heading);
  /// Every record's local estimate from its field-frame one, and the players' local facings.
  void refresh();

private:
  /// Field heading per object; not a number while unknown.
  double d_heading[32];
};

/// One placed record; its setters keep the local estimate in step.
class SceneObject {
public:
  SceneObject(SceneLocalizer& localizer, nalt::rf<nalt::DynamicObjectInfo> record);

  /// Field-frame velocity (m/s).
  SceneObject& velocity(double vx, double vy, double vz = 0);
  /// Height of the record's position above the ground.
  SceneObject& height(double z);
  SceneObject& alive(bool alive = true);
  SceneObject& dead() { return alive(false); }
  /// Players only: the field heading the player faces.
  SceneObject& facing(double heading);
  /// Players only.
  SceneObject& lying(bool lying = true);

  nalt::rf<nalt::DynamicObjectInfo> record() const { return d_record; }
  /// Empty for the ball.
  nalt::rf<nalt::PlayerInfo> player() const;
  operator nalt::rf<nalt::ObjectInfo>() const { return d_record; }
  operator nalt::rf<nalt::DynamicObjectInfo>() const { return d_record; }
  operator nalt::rf<nalt::PlayerInfo>() const { return player(); }

private:
  nalt::PlayerInfo& playerOrThrow(char const* what) const;

  SceneLocalizer* d_localizer;
  nalt::rf<nalt::DynamicObjectInfo> d_record;
};

class PlayerScene {
public:
  explicit PlayerScene(unsigned unum = 2, nalt::Types::Side side = nalt::Types::LEFT,
                       std::string const& team = "TeamA");
  ~PlayerScene();

  PlayerScene(PlayerScene const&) = delete;
  PlayerScene& operator=(PlayerScene const&) = delete;

  SceneLocalizer& localizer() const;
  RecordingDebugger& debugger() const;

  /// The agent's pose; it starts at the centre facing their goal.
  PlayerScene& me(double x, double y, double heading = 0);
  /// The record as it is, or placed (alive, standing still) at (x, y).
  SceneObject ball() const;
  SceneObject ball(double x, double y) const;
  SceneObject mate(unsigned unum) const;
  SceneObject mate(unsigned unum, double x, double y) const;
  SceneObject opponent(unsigned unum) const;
  SceneObject opponent(unsigned unum, double x, double y) const;

  PlayerScene& side(nalt::Types::Side side);
  /// Team-relative (KICKOFF_US) or side forms, through a perception message as the server sends it.
  PlayerScene& playMode(nalt::Types::PlayMode mode);
  /// Simulation time of the Clock and the WorldModel, through a perception message.
  PlayerScene& time(double now);
  PlayerScene& gameTime(double gameTime);
  PlayerScene& possessor(nalt::rf<nalt::PlayerInfo> const& player);

private:
  void perceive();
  SceneObject placed(nalt::rf<nalt::DynamicObjectInfo> const& record, double x, double y, double z) const;

  double d_now = 0;
  double d_gameTime = 0;
  std::string d_playMode;
};

} // namespace testsupport

#endif

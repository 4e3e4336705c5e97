/*
 * Gives tests a game picture by writing field-frame estimates into the localiser's records and
 * deriving the local ones from them. SceneObject's position, velocity and heading setters go
 * through SceneLocalizer, whose place() and setHeading() end in refresh(); alive and lying are
 * plain flags on the record. Game state takes another path: PlayerScene remembers time, game time
 * and play mode, and perceive() sends them together as one server message. The localiser, the
 * models and the Util statics are process-wide, so two scenes must not be alive at once.
 */
#include "support/PlayerScene.hh"

#include "Util/Util.hh"
#include "WorldModel/WorldModel.hh"
#include "support/Perception.hh"
#include "support/PlayerModels.hh"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Marks a heading that was never set; it has to be tested with std::isnan, since it compares
// unequal even to itself.
double const unknown = std::numeric_limits<double>::quiet_NaN();

// Packs a distribution's mean: elements 0 to 2 are the position, 3 to 5 the velocity. refresh()
// and height() split it the same way.
Eigen::VectorXd state(Eigen::Vector3d const& position, Eigen::Vector3d const& velocity) {
  Eigen::VectorXd mu(6);
  mu << position, velocity;
  return mu;
}

// The side form of a team-relative play mode: the inverse of what the WorldModel does.
int sideForm(nalt::Types::PlayMode mode, nalt::Types::Side side) {
  using T = nalt::Types;
  // The subtraction relies on each family of modes being numbered left, right, us, them in a row.
  // On the right side KICKOFF_US - 1 is KICKOFF_RIGHT and KICKOFF_THEM - 3 is KICKOFF_LEFT; on the
  // left side KICKOFF_US - 2 is KICKOFF_LEFT and KICKOFF_THEM - 2 is KICKOFF_RIGHT.
  switch (mode) {
  case T::KICKOFF_US:
  case T::FREEKICK_US:
  case T::GOAL_US:
  case T::GOAL_KICK_US:
  case T::CORNER_KICK_US:
  case T::KICKIN_US:
    return mode - (side == T::RIGHT ? 1 : 2);
  case T::KICKOFF_THEM:
  case T::FREEKICK_THEM:
  case T::GOAL_THEM:
  case T::GOAL_KICK_THEM:
  case T::CORNER_KICK_THEM:
  case T::KICKIN_THEM:
    return mode - (side == T::RIGHT ? 3 : 2);
  // Side forms and neutral modes such as PLAY_ON need no translation.
  default:
    return mode;
  }
}

// Expects a mode that sideForm() has already translated; a mode without a case here throws instead
// of sending a message the test did not mean.
std::string serverName(int mode) {
  using T = nalt::Types;
  switch (mode) {
  case T::BEFORE_KICKOFF:
    return "BeforeKickOff";
  case T::KICKOFF_LEFT:
    return "KickOff_Left";
  case T::KICKOFF_RIGHT:
    return "KickOff_Right";
  case T::PLAY_ON:
    return "PlayOn";
  case T::FREEKICK_LEFT:
    return "free_kick_left";
  case T::FREEKICK_RIGHT:
    return "free_kick_right";
  case T::GOAL_LEFT:
    return "Goal_Left";
  case T::GOAL_RIGHT:
    return "Goal_Right";
  case T::GOAL_KICK_LEFT:
    return "goal_kick_left";
  case T::GOAL_KICK_RIGHT:
    return "goal_kick_right";
  case T::CORNER_KICK_LEFT:
    return "corner_kick_left";
  case T::CORNER_KICK_RIGHT:
    return "corner_kick_right";
  case T::KICKIN_LEFT:
    return "KickIn_Left";
  case T::KICKIN_RIGHT:
    return "KickIn_Right";
  case T::GAME_OVER:
    return "GameOver";
  default:
    throw std::invalid_argument("PlayerScene: no server play mode for " +
                                T::nameOf(static_cast<T::PlayMode>(mode)));
  }
}

} // namespace

// Needs the WorldModel singleton, which supplies the field and goal sizes. The headings are set to
// unknown before placeMe() at the end, because its refresh() reads them.
SceneLocalizer::SceneLocalizer() {
  for (double& heading : d_heading)
    heading = unknown;
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  double fl = world.getFieldLength();
  double fw = world.getFieldWidth();
  double gw = world.getGoalWidth();
  double gh = world.getGoalHeight();
  // The landmarks where the Kalman localiser puts them, FLAG1US to the centre circle.
  Eigen::Vector3d const positions[] = {{-fl / 2, fw / 2, 0}, {-fl / 2, -fw / 2, 0}, {fl / 2, fw / 2, 0},
                                       {fl / 2, -fw / 2, 0}, {-fl / 2, gw / 2, gh}, {-fl / 2, -gw / 2, gh},
                                       {fl / 2, gw / 2, gh}, {fl / 2, -gw / 2, gh}, {0, 0, 0}};
  // The bound comes from d_landmarks, so positions must have an entry for each landmark, in the
  // same order.
  for (size_t i = 0; i < d_landmarks.size(); ++i)
    d_landmarks[i]->globalDistribution->init(state(positions[i], Eigen::Vector3d::Zero()),
                                             Eigen::MatrixXd::Identity(6, 6));
  placeMe(0, 0, 0);
}

// With heading 0 the torso turns by -90 degrees, which carries its y axis (0, 1) onto the field's
// (1, 0), towards their goal.
void SceneLocalizer::placeMe(double x, double y, double heading) {
  // The torso's forward axis is its y: facing along heading turns it by heading - 90 degrees.
  d_global = Eigen::Translation3d(x, y, torsoHeight) *
             Eigen::AngleAxisd(heading - M_PI / 2, Eigen::Vector3d::UnitZ());
  d_local = Eigen::Affine3d::Identity();
  d_me->globalDistribution->init(state(Eigen::Vector3d(x, y, torsoHeight), Eigen::Vector3d::Zero()),
                                 0.01 * Eigen::MatrixXd::Identity(6, 6));
  // A new agent pose changes the local estimate of the other records too, so all are derived
  // again.
  refresh();
}

// Replaces the whole estimate: a caller changing only position or velocity must pass the other one
// back in. The covariance 0.01 is a standard deviation of 0.1 per component.
void SceneLocalizer::place(nalt::rf<nalt::DynamicObjectInfo> const& record, Eigen::Vector3d const& position,
                           Eigen::Vector3d const& velocity) {
  record->globalDistribution->init(state(position, velocity), 0.01 * Eigen::MatrixXd::Identity(6, 6));
  refresh();
}

// Kept in the field frame and indexed by the player's type, so the local facing can be derived
// afresh when the agent moves or turns.
void SceneLocalizer::setHeading(nalt::PlayerInfo const& player, double heading) {
  d_heading[player.type] = heading;
  refresh();
}

void SceneLocalizer::refresh() {
  // Field frame to torso frame, then through d_local, which placeMe() leaves as identity. With the
  // agent at (-3, 0) and heading 0, a ball at (-2.7, 0) is offset by (0.3, 0) and turns to (0,
  // 0.3): straight ahead along the torso's y.
  Eigen::Affine3d const toLocal = d_local * d_global.inverse(Eigen::Affine);
  Eigen::Matrix3d const rot = toLocal.linear();
  for (auto const& object : d_objects) {
    Eigen::VectorXd const& mu = object->globalDistribution->getMu();
    Eigen::MatrixXd const sigma = object->globalDistribution->getSigma();
    Eigen::MatrixXd localSigma = Eigen::MatrixXd::Zero(6, 6);
    // A covariance turns as R S R^T, block by block; the terms linking position with velocity stay
    // zero.
    localSigma.topLeftCorner<3, 3>() = rot * sigma.topLeftCorner<3, 3>() * rot.transpose();
    localSigma.bottomRightCorner<3, 3>() = rot * sigma.bottomRightCorner<3, 3>() * rot.transpose();
    // Positions take the full transform, velocities the rotation alone: the agent's offset must
    // not enter a velocity, and its own motion is not subtracted.
    object->localDistribution->init(
        state(toLocal * Eigen::Vector3d(mu.head<3>()), rot * Eigen::Vector3d(mu.tail<3>())), localSigma);
    if (!object->isPlayer)
      continue;
    // The isPlayer test above is what makes this static cast valid.
    auto& player = static_cast<nalt::PlayerInfo&>(*object);
    double heading = d_heading[player.type];
    // An unknown heading becomes the zero vector instead of spreading not-a-number into the
    // models. For an agent with heading 0, a player with heading pi gets (0, -1, 0), looking back
    // at the agent.
    player.facing = std::isnan(heading)
                        ? Eigen::Vector3d::Zero()
                        : Eigen::Vector3d(rot * Eigen::Vector3d(std::cos(heading), std::sin(heading), 0));
  }
}

SceneObject::SceneObject(SceneLocalizer& localizer, nalt::rf<nalt::DynamicObjectInfo> record)
    : d_localizer(&localizer), d_record(std::move(record)) {}

// Reads the position back because place() writes both halves of the state.
SceneObject& SceneObject::velocity(double vx, double vy, double vz) {
  Eigen::Vector3d position = d_record->getPositionGlobal();
  d_localizer->place(d_record, position, Eigen::Vector3d(vx, vy, vz));
  return *this;
}

// Keeps x, y and the velocity; only z is replaced.
SceneObject& SceneObject::height(double z) {
  Eigen::VectorXd mu = d_record->globalDistribution->getMu();
  d_localizer->place(d_record, Eigen::Vector3d(mu(0), mu(1), z), mu.tail<3>());
  return *this;
}

SceneObject& SceneObject::alive(bool alive) {
  d_record->alive = alive;
  return *this;
}

SceneObject& SceneObject::facing(double heading) {
  d_localizer->setHeading(playerOrThrow("facing"), heading);
  return *this;
}

// Sets the flag alone; the record's height stays as placed, so a test that needs a low torso also
// calls height().
SceneObject& SceneObject::lying(bool lying) {
  playerOrThrow("lying").lying = lying;
  return *this;
}

nalt::rf<nalt::PlayerInfo> SceneObject::player() const {
  return nalt::rf_dynamic_cast<nalt::PlayerInfo>(d_record);
}

// Throws for the ball, whose cast yields an empty reference. The returned reference stays valid
// after p is gone because d_record holds the same record.
nalt::PlayerInfo& SceneObject::playerOrThrow(char const* what) const {
  nalt::rf<nalt::PlayerInfo> p = player();
  if (!p)
    throw std::invalid_argument(std::string("SceneObject: only a player has ") + what);
  return *p;
}

// setUpModels() has to run before the localiser is created, since SceneLocalizer's constructor
// reads the WorldModel's field sizes. The Util statics are cleared here as well as in the
// destructor, in case a test without a scene left something in them.
PlayerScene::PlayerScene(unsigned unum, nalt::Types::Side side, std::string const& team) {
  setUpModels(unum, team);
  nalt::SWorldModel::getInstance().setSide(side);
  nalt::Singleton<nalt::Localizer>::initialize<SceneLocalizer>();
  vorn::Util::s_possessor.destroy();
  vorn::Util::s_avoidFactors.clear();
}

PlayerScene::~PlayerScene() {
  // The Util statics would keep this scene's records alive into the next test.
  vorn::Util::s_possessor.destroy();
  vorn::Util::s_avoidFactors.clear();
}

// The cast holds as long as the localiser installed by the constructor is still the singleton; a
// test must not install another kind while it uses the scene.
SceneLocalizer& PlayerScene::localizer() const {
  return static_cast<SceneLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
}

RecordingDebugger& PlayerScene::debugger() const {
  return RecordingDebugger::installed();
}

PlayerScene& PlayerScene::me(double x, double y, double heading) {
  localizer().placeMe(x, y, heading);
  return *this;
}

// Resets the velocity to zero, so velocity() has to be called after placing. A heading set earlier
// is kept.
SceneObject PlayerScene::placed(nalt::rf<nalt::DynamicObjectInfo> const& record, double x, double y,
                                double z) const {
  localizer().place(record, Eigen::Vector3d(x, y, z), Eigen::Vector3d::Zero());
  record->alive = true;
  return SceneObject(localizer(), record);
}

SceneObject PlayerScene::ball() const {
  return SceneObject(localizer(), localizer().getBall());
}

SceneObject PlayerScene::ball(double x, double y) const {
  return placed(localizer().getBall(), x, y, nalt::SWorldModel::getInstance().getBallRadius());
}

// Shirt numbers start at 1, so number 3 is index 2. The agent's own record is refused because its
// pose must also move d_global, which placeMe() does.
SceneObject PlayerScene::mate(unsigned unum) const {
  auto const& mates = localizer().getTeamMates();
  if (unum < 1 || unum > mates.size())
    throw std::invalid_argument("PlayerScene: no team-mate " + std::to_string(unum));
  if (mates[unum - 1]->isMe)
    throw std::invalid_argument("PlayerScene: team-mate " + std::to_string(unum) + " is the agent; use me()");
  return SceneObject(localizer(), mates[unum - 1]);
}

SceneObject PlayerScene::mate(unsigned unum, double x, double y) const {
  return placed(mate(unum).record(), x, y, SceneLocalizer::torsoHeight);
}

SceneObject PlayerScene::opponent(unsigned unum) const {
  auto const& opponents = localizer().getOpponents();
  if (unum < 1 || unum > opponents.size())
    throw std::invalid_argument("PlayerScene: no opponent " + std::to_string(unum));
  return SceneObject(localizer(), opponents[unum - 1]);
}

SceneObject PlayerScene::opponent(unsigned unum, double x, double y) const {
  return placed(opponent(unum).record(), x, y, SceneLocalizer::torsoHeight);
}

// Sends no message, and d_playMode is stored in side form: a kick-off set as ours on the left
// stays KickOff_Left after a change to the right. Set the side before the mode.
PlayerScene& PlayerScene::side(nalt::Types::Side side) {
  nalt::SWorldModel::getInstance().setSide(side);
  return *this;
}

PlayerScene& PlayerScene::playMode(nalt::Types::PlayMode mode) {
  d_playMode = serverName(sideForm(mode, nalt::SWorldModel::getInstance().getSide()));
  perceive();
  return *this;
}

PlayerScene& PlayerScene::time(double now) {
  d_now = now;
  perceive();
  return *this;
}

PlayerScene& PlayerScene::gameTime(double gameTime) {
  d_gameTime = gameTime;
  perceive();
  return *this;
}

PlayerScene& PlayerScene::possessor(nalt::rf<nalt::PlayerInfo> const& player) {
  vorn::Util::s_possessor = player;
  return *this;
}

// Sends the full remembered state, so changing one value repeats the others. After time(12.5)
// alone the text is (time (now 12.5))(GS (t 0)); the pm part appears once a mode has been set.
void PlayerScene::perceive() {
  std::ostringstream message;
  // The stream's default of six digits would turn 1234.567 into 1234.57.
  message << std::setprecision(12) << "(time (now " << d_now << "))(GS (t " << d_gameTime << ")";
  if (!d_playMode.empty())
    message << " (pm " << d_playMode << ")";
  message << ")";
  // The qualifier is needed: inside the class the plain name finds the member function, which
  // takes no argument.
  testsupport::perceive(message.str());
  // The WorldModel's own update skips a message without a new time; a scene may change only the mode.
  nalt::SWorldModel::getInstance().updateGameState();
}

} // namespace testsupport

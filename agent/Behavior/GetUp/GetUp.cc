#include "Behavior/GetUp/GetUp.hh"

#include "AgentModel/AgentModel.hh"
#include "Localizer/Localizer.hh"
#include "StepTime/StepTime.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <cstdio>

namespace vorn {

namespace {

/// Below this the torso's up axis is more than 37 degrees from the vertical: down, as the body
/// model counts it (a robot sitting up at 45 degrees lies too).
constexpr double s_lyingUp = 0.8;
/// An axis pointing this far up or down: lying flat on that side (within about 25 degrees).
constexpr double s_flat = 0.9;
/// Radians a second: the turn rate the body model's fall detection takes for falling.
constexpr double s_fallingRate = 1.0471975511965976;
/// Propped up on knees or arms: the up axis below this (60 degrees from upright).
constexpr double s_proppedUp = 0.5;
/// Radians a second: turning slower than this the body rests.
constexpr double s_restingRate = 0.5235987755982988;
/// On the knees with the torso upright: both knees folded past this (degrees) and less than
/// s_kneelingHeight (metres) above their feet's centres. Walking, kicking and standing keep a leg
/// with its knee well above its foot; sitting with the legs out has the knees straight.
constexpr double s_kneelingKnees = -55;
constexpr double s_kneelingHeight = 0.05;
/// Seconds after a get-up last played within which a front get-up carries on from it.
constexpr double s_carryOnTime = 1.0;

/// The get-up that played last and the game time it did: one body per process. Not a number
/// before any has.
GetUp::Posture s_lastPlayed = GetUp::Posture::Up;
double s_lastPlayedAt = NAN;
/// Whether the get-up playing last began within a second of a front get-up (one that did not
/// stand the robot).
bool s_afterFront = false;
/// The knees as the roll's last round began: the roll straightens them, whatever pose they left.
double s_rollKnees = NAN;
/// Whether the last back get-up round began with the knees tucked.
bool s_backTucked = false;
/// The trace of a fall, one line a round to the error stream: rounds since the robot last stood and
/// the time of the first of them.
int s_rounds = 0;
double s_firstRoundAt = NAN;
/// Whether the robot counted as up (sitting upright too) when last asked, and when it first did not
/// after that.
bool s_up = true;
double s_downAt = NAN;
/// Since the last round began (or the fall, before the first): how long the body counted as falling
/// (turning too fast for a get-up), the least and most its up axis pointed up and its slowest turn
/// (radians a second).
struct FallingStretch {
  double seconds = 0;
  double upLow = NAN;
  double upHigh = NAN;
  double slowest = NAN;
};
FallingStretch s_falling;
/// The game time the falling stretch was last counted. In the round playing: the lowest the forward
/// axis came and how far into the round.
double s_countedAt = NAN;
double s_lowestForward = NAN;
double s_lowestAt = NAN;
double s_roundAt = NAN;

double now() {
  return nalt::SWorldModel::getInstance().getTime();
}

Eigen::Matrix3d torso() {
  return nalt::Singleton<nalt::Localizer>::getInstance().getGlobalTransformation().linear();
}

/// Whether the leg's knee is folded and down near its foot, as the torso `r` stands in the field.
bool kneeling(Eigen::Matrix3d const& r, nalt::Types::Joint knee, nalt::Types::BodyPart foot) {
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  nalt::rf<nalt::Joint> const joint = body.getJoint(knee);
  if (!joint || !(joint->getAngle() * 180 / M_PI < s_kneelingKnees))
    return false;
  nalt::rf<nalt::Limb> const limb = body.getLimb(foot);
  if (!limb)
    return false;
  Eigen::Vector3d const shin = joint->d_transform.translation() - limb->d_transform.translation();
  return r.row(2).dot(shin) < s_kneelingHeight;
}

/// The posture as the body is now (GetUp::posture, which also notes it for the trace).
GetUp::Posture postureNow() {
  Eigen::Matrix3d const r = torso();
  double const right = r(2, 0), forward = r(2, 1);
  // Nearly flat: at once, even in the last moment of the fall (the motions are timed from there).
  if (forward < -s_flat)
    return GetUp::Posture::Front;
  if (forward > s_flat)
    return GetUp::Posture::Back;
  if (std::fabs(right) > s_flat)
    return GetUp::Posture::Side;
  // A not-a-number orientation compares false everywhere and counts as up. Upright on both knees
  // the body is down too: the gait cannot stand it from there, the get-up from the knees does.
  bool const upright = !(r(2, 2) < s_lyingUp);
  if (upright && !(kneeling(r, nalt::Types::LLEG4, nalt::Types::LFOOT) &&
                   kneeling(r, nalt::Types::RLEG4, nalt::Types::RFOOT)))
    return GetUp::Posture::Up;
  if (!(GetUp::turnRate() < s_fallingRate))
    return GetUp::Posture::Falling;
  if (upright)
    return GetUp::Posture::Front;
  if (std::fabs(right) > std::fabs(forward))
    return GetUp::Posture::Side;
  return forward < 0 ? GetUp::Posture::Front : GetUp::Posture::Back;
}

} // namespace

GetUp::Posture GetUp::posture() {
  Posture const posture = postureNow();
  if (s_up && posture != Posture::Up) {
    s_downAt = now();
    s_falling = {};
  }
  // Asked several times a cycle: counted once.
  if (posture == Posture::Falling && !(now() == s_countedAt)) {
    s_falling.seconds += s_countedAt < now() && now() - s_countedAt < 0.1 ? now() - s_countedAt : 0.02;
    double const up = upAxisUp();
    s_falling.upLow = std::fmin(s_falling.upLow, up);
    s_falling.upHigh = std::fmax(s_falling.upHigh, up);
    s_falling.slowest = std::fmin(s_falling.slowest, turnRate());
  }
  s_countedAt = now();
  s_up = posture == Posture::Up;
  if (s_up && s_rounds > 0) {
    std::fprintf(stderr,
                 "(GetUp) %.2f s game %.2f s up after %d rounds in %.2f s, %.2f s down; last round's lowest "
                 "forward axis %.2f at %.2f s\n",
                 now(), nalt::SWorldModel::getInstance().getGameTime(), s_rounds, now() - s_firstRoundAt,
                 now() - s_downAt, s_lowestForward, s_lowestAt);
    s_rounds = 0;
  }
  return posture;
}

bool GetUp::fallingOntoSide(double up) {
  Eigen::Matrix3d const r = torso();
  return r(2, 2) < up && std::fabs(r(2, 0)) > 2 * std::fabs(r(2, 1));
}

double GetUp::forwardAxisUp() {
  return torso()(2, 1);
}

bool GetUp::restingOnFront() {
  Eigen::Matrix3d const r = torso();
  if (r(2, 1) < -s_flat)
    return true;
  return r(2, 2) < s_proppedUp && turnRate() < s_restingRate;
}

double GetUp::turnRate() {
  return nalt::SAgentModel::getInstance().getGyro().norm();
}

double GetUp::kneeAngle() {
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  nalt::rf<nalt::Joint> const left = body.getJoint(nalt::Types::LLEG4),
                              right = body.getJoint(nalt::Types::RLEG4);
  if (!left || !right)
    return 0;
  return (left->getAngle() + right->getAngle()) / 2 * 180 / M_PI;
}

double GetUp::rollKnees() {
  return s_rollKnees;
}

double GetUp::time() {
  return now();
}

double GetUp::rightAxisUp() {
  return torso()(2, 0);
}

double GetUp::upAxisUp() {
  return torso()(2, 2);
}

bool GetUp::beforeKickOff() {
  return nalt::SWorldModel::getInstance().getPlayMode() == nalt::Types::BEFORE_KICKOFF;
}

bool GetUp::letGo(nalt::Behavior const& standUp, bool turnedOver) {
  if (turnedOver || secondsInStep(standUp) > 7)
    return true;
  nalt::Types::PlayMode mode = nalt::SWorldModel::getInstance().getPlayMode();
  return mode == nalt::Types::GOAL_THEM || mode == nalt::Types::GOAL_US ||
         mode == nalt::Types::BEFORE_KICKOFF;
}

void GetUp::playing(Posture getUp, nalt::Behavior const& standUp) {
  double const at = now();
  // A round begins where the behaviour has not started since its last reset.
  if (standUp.d_curStep < 0 || getUp != s_lastPlayed || !(at - s_lastPlayedAt <= 0.1)) {
    static char const* const names[] = {"up", "falling", "front", "back", "side"};
    static char const* const starts[] = {"fall", "from-back", "from-roll", "again"};
    if (s_rounds++ == 0)
      s_firstRoundAt = at;
    double const knees = kneeAngle();
    if (getUp == Posture::Side)
      s_rollKnees = knees;
    Eigen::Matrix3d const r = torso();
    std::fprintf(
        stderr,
        "(GetUp) %.2f s game %.2f s %s round %d, %.2f s down, %.2f s after the first, front start %s, "
        "knees %.0f deg, axes up: right %.2f forward %.2f up %.2f, gyro %.0f deg/s; falling %.2f s "
        "before (up axis %.2f to %.2f, slowest %.0f deg/s); last round's lowest forward axis %.2f at %.2f "
        "s\n",
        at, nalt::SWorldModel::getInstance().getGameTime(), names[static_cast<int>(getUp)], s_rounds,
        at - s_downAt, at - s_firstRoundAt, starts[static_cast<int>(frontStart())], knees, r(2, 0), r(2, 1),
        r(2, 2), turnRate() * 180 / M_PI, s_falling.seconds, s_falling.upLow, s_falling.upHigh,
        s_falling.slowest * 180 / M_PI, s_lowestForward, s_lowestAt);
    s_falling = {};
    s_lowestForward = NAN;
    s_roundAt = at;
  }
  double const forward = forwardAxisUp();
  if (!(forward >= s_lowestForward)) {
    s_lowestForward = forward;
    s_lowestAt = at - s_roundAt;
  }
  if (getUp != s_lastPlayed) {
    double const since = at - s_lastPlayedAt;
    s_afterFront = s_lastPlayed == Posture::Front && since >= 0 && since <= s_carryOnTime;
  }
  s_lastPlayed = getUp;
  s_lastPlayedAt = at;
}

void GetUp::backRoundStarted(bool tucked) {
  s_backTucked = tucked;
}

bool GetUp::backRoundTucked() {
  return s_backTucked;
}

GetUp::FrontStart GetUp::frontStart() {
  // A time ahead of now is from another game (a new world model): it does not count.
  double const since = now() - s_lastPlayedAt;
  if (!(since >= 0 && since <= s_carryOnTime))
    return FrontStart::Fall;
  switch (s_lastPlayed) {
  case Posture::Front:
    return FrontStart::Again;
  case Posture::Back:
    // A fold after a front try that fell back: the next try gets the slot's motion, so that a motion
    // failing from this fold does not repeat.
    return s_afterFront ? FrontStart::Again : FrontStart::FromBack;
  default:
    return FrontStart::FromRoll;
  }
}

} // namespace vorn

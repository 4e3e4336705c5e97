#include "Behavior/StandUpFront/StandUpFront.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "StepTime/StepTime.hh"
#include "Util/Util.hh"

#include <cmath>

namespace vorn {

StandUpFront::StandUpFront(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpFront", id, behaviorTreeId), d_waitingSince(NAN), d_bentKnees(NAN),
      d_straightKnees(NAN), d_foldedKnees(NAN), d_rolledKnees(NAN), d_rollBentKnees(NAN), d_uprightFall(NAN),
      d_headDown(NAN), d_kneelFailedAt(NAN), d_kneelFailedUp(NAN), d_lyingStillSince(NAN) {
  buildStepTree({1});
}

StandUpFront::~StandUpFront() = default;

nalt::ConfidenceInterval StandUpFront::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  GetUp::Posture const posture = GetUp::posture();
  bool const lying = !GetUp::beforeKickOff() && posture == GetUp::Posture::Front;
  // A fall that turns faster for a moment keeps its wait's start.
  bool const waiting = posture != GetUp::Posture::Falling && settling(lying);
  return capable(lying && !waiting);
}

bool StandUpFront::settling(bool lying) {
  if (!lying || d_settle <= 0 || d_committed || GetUp::frontStart() != GetUp::FrontStart::Fall ||
      GetUp::restingOnFront()) {
    d_waitingSince = NAN;
    return false;
  }
  double const now = GetUp::time();
  // A time ahead of now is from another game.
  if (!(d_waitingSince <= now))
    d_waitingSince = now;
  return now - d_waitingSince < d_settle;
}

void StandUpFront::constructed() {
  d_stillRate = getConfParam<double>("/stillrate", 30.0) * M_PI / 180;
  d_stillFor = getConfParam<double>("/stillfor", 0.0);
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    d_headDownAt[0] = motion.besideKeyFrames("headdownat", NAN);
    d_rollHeadDownAt = motion.besideKeyFrames("rollheaddownat", NAN);
  });
  d_fallMotion = addMotion("/fallmotion");
  d_foldMotion = addMotion("/foldmotion");
  d_tuckedFoldMotion = addMotion("/tuckedfoldmotion");
  d_fastFoldMotion = addMotion("/fastfoldmotion");
  if (d_fastFoldMotion != 0)
    d_fastFold = JointTrajectories::readBeside(motionPath("/fastfoldmotion"), "fastfold", NAN) * M_PI / 180;
  // The wait and the knees belong to the body's motion after a fall, next to its key frames.
  std::string const fall = d_fallMotion != 0 ? motionPath("/fallmotion") : "";
  d_settle = JointTrajectories::readBeside(fall, "settle", 0.0);
  d_bentKnees = JointTrajectories::readBeside(fall, "bentknees", NAN);
  d_straightKnees = JointTrajectories::readBeside(fall, "straightknees", NAN);
  d_againAfterFall = JointTrajectories::readBeside(fall, "again", 0.0) != 0;
  // A body whose own motion after a fall serves every fall keeps it after a fall onto the knees too,
  // unless it has a motion from the knees of its own.
  std::string const kneel = getConfParam<std::string>("/kneelmotion", "");
  bool const ownFall = !Util::ownMotion(getConfParam<std::string>("/fallmotion", "")).empty();
  if (!kneel.empty() && (!ownFall || !Util::ownMotion(kneel).empty()))
    d_kneelMotion = addMotion("/kneelmotion");
  if (d_kneelMotion != 0) {
    std::string const path = motionPath("/kneelmotion");
    d_foldedKnees = JointTrajectories::readBeside(path, "foldedknees", NAN);
    d_rolledKnees = JointTrajectories::readBeside(path, "rolledknees", NAN);
    d_rollBentKnees = JointTrajectories::readBeside(path, "rollbentknees", NAN);
    d_uprightFall = JointTrajectories::readBeside(path, "uprightfall", NAN);
    d_kneelFailedAt = JointTrajectories::readBeside(path, "failedat", NAN);
    d_kneelFailedUp = JointTrajectories::readBeside(path, "failedup", NAN);
  }
  d_headDownMotion = addMotion("/headdownmotion");
  if (d_headDownMotion != 0) {
    std::string const path = motionPath("/headdownmotion");
    d_headDown = JointTrajectories::readBeside(path, "headdown", NAN);
    d_headDownAfterRoll = JointTrajectories::readBeside(path, "afterroll", 0.0) != 0;
  }
}

std::string StandUpFront::motionPath(std::string const& param) {
  return JointTrajectories::motionPath(getConfParam<std::string>(param, ""), d_behaviorTreeId);
}

std::size_t StandUpFront::addMotion(std::string const& param) {
  std::string const id = getConfParam<std::string>(param, "");
  std::size_t number = 0;
  // A body without that motion gets 0: its own motion serves that start.
  if (!id.empty())
    JointTrajectories::forEachInFirstSlot(*this,
                                          [&](JointTrajectories& motion) { number = motion.addMotion(id); });
  if (number != 0)
    d_headDownAt[number] =
        JointTrajectories::readBeside(JointTrajectories::motionPath(id, d_behaviorTreeId), "headdownat", NAN);
  return number;
}

void StandUpFront::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() > 0.9))
    d_committed = false;
}

bool StandUpFront::achieveGoal() {
  // A try that has left the body lying head down and still would only finish its stand over it: the
  // next round, the motion for lying head down, starts at once instead.
  if (d_curStep >= 0 && lyingHeadDown())
    reset();
  bool const kneelFailed = d_curStep >= 0 && kneelTryFailed();
  if (kneelFailed)
    reset();
  // Not started since the last reset: a get-up begins. The motion after a fall rides on the fall's
  // turn, the one after the back get-up on the fold's; the roll and a failed try get the slot's,
  // unless the knees were folded.
  if (d_curStep < 0 && (d_fallMotion != 0 || d_foldMotion != 0 || d_tuckedFoldMotion != 0 ||
                        d_fastFoldMotion != 0 || d_kneelMotion != 0 || d_headDownMotion != 0)) {
    GetUp::FrontStart const start = GetUp::frontStart();
    // A motion after a fall may serve falls from straight legs only, or from bent knees only (the
    // gait's stance).
    double const knees = GetUp::kneeAngle();
    bool const served = !(knees < d_bentKnees) && !(knees > d_straightKnees);
    // A try again from lying with the knees that motion serves may get it too, right after a try from
    // the back get-up's fold (the knees straight there) fell forward.
    bool const again = start == GetUp::FrontStart::Again;
    bool const fall =
        start == GetUp::FrontStart::Fall || (again && d_againAfterFall && served && d_afterFold);
    d_afterFold = start == GetUp::FrontStart::FromBack || (again && !served);
    // A fall onto the knees, folded further than the motion from the knees names, gets that one; so
    // does a try again that would get the slot's motion: a try that left the knees folded so fails
    // with it round after round.
    // After the roll the knees as it began count: the roll straightens them, but a body that landed on
    // its side with them folded lies head down after it, where the slot's motion may go over the head.
    // Knees bent again as it hands over: the body came over still turning, and the slot's motion goes
    // over the head from there too.
    // A fall's get-up that starts with the torso still upright (a cycle early from straight legs, or
    // from the gait's stance) may fail with the others; the one from the knees stands it.
    bool const rollKneeling = start == GetUp::FrontStart::FromRoll &&
                              (GetUp::rollKnees() < d_rolledKnees || knees < d_rollBentKnees);
    bool const kneeling =
        kneelFailed || ((start == GetUp::FrontStart::Fall || (again && !fall)) && knees < d_foldedKnees) ||
        rollKneeling || (start == GetUp::FrontStart::Fall && GetUp::upAxisUp() > d_uprightFall);
    // A fold from tucked knees comes over further than one from straighter legs; one pushed over
    // (another robot beside it) comes over faster.
    std::size_t const fold = GetUp::backRoundTucked() && d_tuckedFoldMotion != 0 ? d_tuckedFoldMotion
                             : GetUp::turnRate() > d_fastFold                    ? d_fastFoldMotion
                                                                                 : d_foldMotion;
    // Hips above the head: stretching the legs from that pike pushes the hips over the head. So too
    // where the roll handed over with the knees bent, still turning.
    // A try from the knees ended early plays that motion again even where it left the body a little
    // head down: the legs are still tucked, and the head-down motion's quicker stretch from there left
    // the body lying.
    bool const headDown =
        !(kneelFailed && d_kneelEndedEarly) &&
        (start == GetUp::FrontStart::Fall || again || (rollKneeling && d_headDownAfterRoll)) &&
        GetUp::upAxisUp() < d_headDown;
    std::size_t const number = headDown                               ? d_headDownMotion
                               : kneeling                             ? d_kneelMotion
                               : fall                                 ? (served ? d_fallMotion : 0)
                               : start == GetUp::FrontStart::FromBack ? fold
                                                                      : 0;
    JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) { motion.play(number); });
    auto const at = d_headDownAt.find(number);
    d_roundHeadDownAt = at != d_headDownAt.end() ? at->second : NAN;
    // After the roll the slot's tuck can stall head down, or tip over the head, beside another robot;
    // from a fall the same tuck passes a still, head-down moment on its way up.
    if (number == 0 && start == GetUp::FrontStart::FromRoll && !std::isnan(d_rollHeadDownAt))
      d_roundHeadDownAt = d_rollHeadDownAt;
    d_roundKneel = number != 0 && number == d_kneelMotion;
    // A replay is not ended early; one from an early end may still play again once played through:
    // next to another robot such replays failed in about half the runs, and looped within their round.
    d_kneelReplay = kneelFailed && !d_kneelEndedEarly;
    d_kneelLooked = kneelFailed;
    d_kneelEndedEarly = false;
    d_lyingStillSince = NAN;
  }
  GetUp::playing(GetUp::Posture::Front, *this);
  return Behavior::achieveGoal();
}

bool StandUpFront::kneelTryFailed() {
  // Replayed within its round the motion from the knees fails from the flat front it left (the rig
  // getup-front-kneel-forward.xml: two or three tries, 8-22 s down, as in games); played in a round of
  // its own it stands the body. Once: a replay that fails plays on as any round does.
  if (!d_roundKneel || d_kneelReplay)
    return false;
  bool over = false;
  double into = NAN;
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    double const end = motion.getEndTime();
    over = end > 0 && secondsInStep(motion) >= end;
    into = motion.motionTime();
  });
  // A try that stands has the torso well up by then; one lying face down and still has failed, and the
  // rest of the motion only lays the body flat again (1.6 s more on types 0 and 2). Looked at once: a
  // body that comes to rest later was thrown about, and a replay from there failed too. A
  // not-a-number time or bound compares false: the motion plays through.
  if (!d_kneelLooked && into >= d_kneelFailedAt) {
    d_kneelLooked = true;
    d_kneelEndedEarly = GetUp::upAxisUp() < d_kneelFailedUp && GetUp::turnRate() < d_stillRate;
    if (d_kneelEndedEarly)
      return true;
  }
  // The posture (the legs' kinematics) only once the motion is through, not every cycle it plays.
  return over && GetUp::posture() == GetUp::Posture::Front;
}

bool StandUpFront::lyingHeadDown() {
  // Most rounds' motions name no time: nothing to read each cycle.
  if (std::isnan(d_roundHeadDownAt))
    return false;
  double into = NAN;
  JointTrajectories::forEachInFirstSlot(*this,
                                        [&](JointTrajectories& motion) { into = motion.motionTime(); });
  // A not-a-number bound or axis compares false: the round plays out.
  if (!(into >= d_roundHeadDownAt && GetUp::upAxisUp() < d_headDown && GetUp::turnRate() < d_stillRate)) {
    d_lyingStillSince = NAN;
    return false;
  }
  double const now = GetUp::time();
  // A time ahead of now is from another game.
  if (!(d_lyingStillSince <= now))
    d_lyingStillSince = now;
  return now - d_lyingStillSince >= d_stillFor;
}

} // namespace vorn

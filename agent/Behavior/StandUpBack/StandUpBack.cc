#include "Behavior/StandUpBack/StandUpBack.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Util/Util.hh"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace vorn {

StandUpBack::StandUpBack(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("StandUpBack", id, behaviorTreeId) {
  buildStepTree({1});
}

StandUpBack::~StandUpBack() = default;

nalt::ConfidenceInterval StandUpBack::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  return capable(!GetUp::beforeKickOff() && GetUp::posture() == GetUp::Posture::Back);
}

void StandUpBack::constructed() {
  d_bentKnees = getConfParam<double>("/bentknees", NAN);
  d_tuckedKnees = getConfParam<double>("/tuckedknees", NAN);
  d_satBack = getConfParam<double>("/satback", NAN);
  // Below 0 a fold still coming over would count as sat back.
  if (!std::isnan(d_satBack) && !(d_satBack >= 0 && d_satBack <= 1))
    throw std::runtime_error("StandUpBack: behavior '" + d_id + "' in behavior tree '" + d_behaviorTreeId +
                             "': \"/satback\" must lie within 0 and 1");
  std::string const held = getConfParam<std::string>("/heldmotion", "");
  std::string const tumbled = getConfParam<std::string>("/tumbledmotion", "");
  std::string const tucked = getConfParam<std::string>("/tuckedmotion", "");
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    // A body with a back motion of its own keeps it after a hold too, unless it has one for that of its
    // own: the tree's were timed for the tree's motion.
    auto add = [&](std::string const& id) -> std::size_t {
      bool const sameSource = Util::ownMotion(motion.d_id).empty() == Util::ownMotion(id).empty();
      return !id.empty() && sameSource ? motion.addMotion(id) : 0;
    };
    d_heldMotion = add(held);
    d_tumbledMotion = add(tumbled);
    d_tuckedMotion = add(tucked);
    for (auto [name, value] : {std::pair("stallat", &d_stallAt), std::pair("stallup", &d_stallUp),
                               std::pair("stallfrom", &d_stallFrom)})
      *value = motion.besideKeyFrames(name, NAN);
    // A body's own motion may need the hold from straighter knees than the tree's.
    double const bent = motion.besideKeyFrames("bentknees", NAN);
    if (!std::isnan(bent))
      d_bentKnees = bent;
  });
}

void StandUpBack::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() < -0.98))
    d_committed = false;
}

bool StandUpBack::achieveGoal() {
  // The rest of a round whose fold sat back plays its stand over a body lying on its back again: a new
  // round starts at once instead.
  if (d_curStep >= 0 && satBack())
    reset();
  // Not started since the last reset: a get-up begins, and the legs as they are now decide.
  if (d_curStep < 0) {
    d_cameOver = false;
    // A not-a-number bound compares false.
    double const knees = GetUp::kneeAngle();
    JointTrajectories::Hold const hold = knees < d_tuckedKnees ? JointTrajectories::Hold::Tucked
                                         : knees < d_bentKnees ? JointTrajectories::Hold::Bent
                                                               : JointTrajectories::Hold::None;
    // Within a second of a front try the body has come over onto its back from the front.
    bool const tumbled = GetUp::frontStart() == GetUp::FrontStart::Again && d_tumbledMotion != 0;
    // Tucked knees from a fall (not a front try) sit the body up too slowly for the held motion's swing.
    bool const tucked = hold == JointTrajectories::Hold::Tucked && d_tuckedMotion != 0;
    std::size_t const number = hold == JointTrajectories::Hold::None ? 0
                               : tumbled                             ? d_tumbledMotion
                               : tucked                              ? d_tuckedMotion
                                                                     : d_heldMotion;
    JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
      motion.play(number);
      motion.holdFirstPose(hold);
    });
    GetUp::backRoundStarted(hold == JointTrajectories::Hold::Tucked);
    // From bent or tucked knees the body has tumbled or fallen from the gait's stance, and its first
    // push goes otherwise: only a sit-up from straight legs is checked.
    d_stallChecked = hold != JointTrajectories::Hold::None;
  } else {
    pushAgainIfStalled();
  }
  GetUp::playing(GetUp::Posture::Back, *this);
  return Behavior::achieveGoal();
}

bool StandUpBack::satBack() {
  double const forward = GetUp::forwardAxisUp();
  // The chest has come over the hips: the fold had begun.
  if (forward < 0)
    d_cameOver = true;
  // A fold that tipped on over the head lands on its back upside down, still rolling: not sat back. A
  // not-a-number bound or axis compares false.
  return d_cameOver && forward > d_satBack && GetUp::upAxisUp() > 0;
}

void StandUpBack::pushAgainIfStalled() {
  // A not-a-number bound never checks.
  if (d_stallChecked || !(d_stallAt >= 0) || !std::isfinite(d_stallUp) || !(d_stallFrom >= 0))
    return;
  JointTrajectories::forEachInFirstSlot(*this, [&](JointTrajectories& motion) {
    if (d_stallChecked || motion.d_curStep < 0 || motion.motionTime() < d_stallAt)
      return;
    d_stallChecked = true;
    // Only a torso known to lie low: a not-a-number orientation passes.
    if (GetUp::upAxisUp() < d_stallUp)
      motion.playFrom(d_stallFrom);
  });
}

} // namespace vorn

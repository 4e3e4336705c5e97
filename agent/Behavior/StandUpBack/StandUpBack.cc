#include "Behavior/StandUpBack/StandUpBack.hh"

#include "Behavior/GetUp/GetUp.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"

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
}

void StandUpBack::update() {
  Behavior::update();
  if (GetUp::letGo(*this, GetUp::forwardAxisUp() < -0.98))
    d_committed = false;
}

bool StandUpBack::achieveGoal() {
  // Not started since the last reset: a get-up begins, and the legs as they are now decide.
  if (d_curStep < 0) {
    // A not-a-number bound compares false.
    double const knees = GetUp::kneeAngle();
    JointTrajectories::Hold const hold = knees < d_tuckedKnees ? JointTrajectories::Hold::Tucked
                                         : knees < d_bentKnees ? JointTrajectories::Hold::Bent
                                                               : JointTrajectories::Hold::None;
    JointTrajectories::forEachInFirstSlot(*this,
                                          [&](JointTrajectories& motion) { motion.holdFirstPose(hold); });
  }
  GetUp::playing(GetUp::Posture::Back, *this);
  return Behavior::achieveGoal();
}

} // namespace vorn

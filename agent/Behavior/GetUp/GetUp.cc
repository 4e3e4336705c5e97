#include "Behavior/GetUp/GetUp.hh"

#include "Localizer/Localizer.hh"
#include "StepTime/StepTime.hh"
#include "WorldModel/WorldModel.hh"

namespace vorn {

double GetUp::forwardAxisUp() {
  return nalt::Singleton<nalt::Localizer>::getInstance().getGlobalTransformation().linear()(2, 1);
}

double GetUp::rightAxisUp() {
  return nalt::Singleton<nalt::Localizer>::getInstance().getGlobalTransformation().linear()(2, 0);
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

} // namespace vorn

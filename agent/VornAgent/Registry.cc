// The names configurations use for the player's types.
#include "VornAgent/Registry.hh"

#include "Behavior/ArmsDown/ArmsDown.hh"
#include "Behavior/Beam.hh"
#include "Behavior/Dummy/Dummy.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/MoveJoint.hh"
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "Behavior/Roll/Roll.hh"
#include "Behavior/Squat/Squat.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "Behavior/SwingLeg/SwingLeg.hh"
#include "Behavior/Trainer/Trainer.hh"
#include "Behavior/WalkTimeTrainer/WalkTimeTrainer.hh"
#include "Fitness/BallDistFitness.hh"
#include "Fitness/DistEnergyFitness.hh"
#include "Fitness/DistFitness.hh"
#include "FitnessFactory/FitnessFactory.hh"

namespace vorn {

namespace {

using nalt::createBehavior;

BehaviorType const s_behaviorTypes[] = {
    {"ArmsDown", &createBehavior<ArmsDown>},
    {"Beam", &createBehavior<nalt::Beam>},
    {"BeamTo", &createBehavior<nalt::BeamTo>},
    {"Dummy", &createBehavior<Dummy>},
    {"JointTrajectories", &createBehavior<JointTrajectories>},
    {"MoveJoint", &createBehavior<nalt::MoveJoint>},
    {"MoveJointTo", &createBehavior<nalt::MoveJointTo>},
    {"PIDMoveJointTo", &createBehavior<PIDMoveJointTo>},
    {"Roll", &createBehavior<Roll>},
    {"Squat", &createBehavior<Squat>},
    {"StandUpBack", &createBehavior<StandUpBack>},
    {"StandUpFront", &createBehavior<StandUpFront>},
    {"SwingLeg", &createBehavior<SwingLeg>},
    {"Trainer", &createBehavior<nalt::Trainer>},
    {"WalkTimeTrainer", &createBehavior<WalkTimeTrainer>},
};

} // namespace

BehaviorType const* behaviorTypes(std::size_t& count) {
  count = sizeof s_behaviorTypes / sizeof s_behaviorTypes[0];
  return s_behaviorTypes;
}

void registerBehaviors(nalt::BehaviorFactory& factory) {
  for (BehaviorType const& type : s_behaviorTypes)
    factory.registerCreator(type.name, type.create);
}

void registerFitnesses(FitnessFactory& factory) {
  factory.registerCreator("BallDistFitness", &createFitness<BallDistFitness>);
  factory.registerCreator("DistEnergyFitness", &createFitness<DistEnergyFitness>);
  factory.registerCreator("DistFitness", &createFitness<DistFitness>);
}

} // namespace vorn

// The names configurations use for the player's types.
#include "VornAgent/Registry.hh"

#include "Behavior/ArmsDown/ArmsDown.hh"
#include "Behavior/AssignRoles/AssignRoles.hh"
#include "Behavior/Attack/Attack.hh"
#include "Behavior/AvoidWalk/AvoidWalk.hh"
#include "Behavior/Beam.hh"
#include "Behavior/Block/Block.hh"
#include "Behavior/Broadcast/Broadcast.hh"
#include "Behavior/ClearGoal/ClearGoal.hh"
#include "Behavior/Dive/Dive.hh"
#include "Behavior/Dribble/Dribble.hh"
#include "Behavior/DribbleOpponent/DribbleOpponent.hh"
#include "Behavior/Dummy/Dummy.hh"
#include "Behavior/HoldFormation/HoldFormation.hh"
#include "Behavior/InterceptBall/InterceptBall.hh"
#include "Behavior/JointTrajectories/JointTrajectories.hh"
#include "Behavior/Keeper/Keeper.hh"
#include "Behavior/Kick/Kick.hh"
#include "Behavior/KickOff/KickOff.hh"
#include "Behavior/LookAround/LookAround.hh"
#include "Behavior/LookAt/LookAt.hh"
#include "Behavior/MoveJoint.hh"
#include "Behavior/PIDMoveJointTo/PIDMoveJointTo.hh"
#include "Behavior/PanicKick/PanicKick.hh"
#include "Behavior/Pass/Pass.hh"
#include "Behavior/PlanPath/PlanPath.hh"
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"
#include "Behavior/PrimitiveBehavior/Say/Say.hh"
#include "Behavior/ReflexKick/ReflexKick.hh"
#include "Behavior/Roll/Roll.hh"
#include "Behavior/Squat/Squat.hh"
#include "Behavior/StandUpBack/StandUpBack.hh"
#include "Behavior/StandUpFront/StandUpFront.hh"
#include "Behavior/SwingLeg/SwingLeg.hh"
#include "Behavior/Trainer/Trainer.hh"
#include "Behavior/Wait/Wait.hh"
#include "Behavior/WalkTimeTrainer/WalkTimeTrainer.hh"
#include "Behavior/WalkTo/WalkTo.hh"
#include "Behavior/WaypointWalk/WaypointWalk.hh"
#include "Fitness/BallDistFitness.hh"
#include "Fitness/DistEnergyFitness.hh"
#include "Fitness/DistFitness.hh"
#include "Fitness/WPFitness.hh"
#include "FitnessFactory/FitnessFactory.hh"
#include "Formation/AnchoredFormation.hh"
#include "Formation/AttackerFormation.hh"
#include "Formation/DefensiveFormation.hh"
#include "Formation/ElasticFormation.hh"
#include "Formation/ManMarkingFormation.hh"
#include "Formation/NarrowZoneFormation.hh"
#include "Formation/StaticFormation.hh"
#include "Formation/WaitFormation.hh"
#include "Formation/WingmanFormation.hh"
#include "FormationFactory/FormationFactory.hh"
#include "GaitGenerator/IKLocusGaitGenerator.hh"
#include "GaitGenerator/SimpleSineGaitGenerator.hh"
#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

namespace vorn {

namespace {

using nalt::createBehavior;

// Both behaviorTypes() and registerBehaviors() read this table, so a new row reaches listing and
// registration together. A row pairs the text a configuration uses with a createBehavior
// instantiation for one type; naming the function here creates no behaviour. The text is
// independent of the C++ name: renaming a class leaves configurations working, while changing the
// string breaks those that use it. Rows are kept in alphabetical order ignoring case, which is why
// "PIDMoveJointTo" stands between "Pass" and "PlanPath". Names must stay unique, because
// registration lets a later row replace an earlier one.
BehaviorType const s_behaviorTypes[] = {
    {"ArmsDown", &createBehavior<ArmsDown>},
    {"AssignRoles", &createBehavior<AssignRoles>},
    {"Attack", &createBehavior<Attack>},
    {"AvoidWalk", &createBehavior<AvoidWalk>},
    {"Beam", &createBehavior<nalt::Beam>},
    {"BeamTo", &createBehavior<nalt::BeamTo>},
    {"Block", &createBehavior<Block>},
    {"Broadcast", &createBehavior<Broadcast>},
    {"ClearGoal", &createBehavior<ClearGoal>},
    {"Dive", &createBehavior<Dive>},
    {"Dribble", &createBehavior<Dribble>},
    {"DribbleOpponent", &createBehavior<DribbleOpponent>},
    {"Dummy", &createBehavior<Dummy>},
    {"GaitGeneratorBehavior", &createBehavior<GaitGeneratorBehavior>},
    {"HoldFormation", &createBehavior<HoldFormation>},
    {"InterceptBall", &createBehavior<InterceptBall>},
    {"JointTrajectories", &createBehavior<JointTrajectories>},
    {"Keeper", &createBehavior<Keeper>},
    {"Kick", &createBehavior<Kick>},
    {"KickOff", &createBehavior<KickOff>},
    {"LookAround", &createBehavior<LookAround>},
    {"LookAt", &createBehavior<LookAt>},
    {"MoveJoint", &createBehavior<nalt::MoveJoint>},
    {"MoveJointTo", &createBehavior<nalt::MoveJointTo>},
    {"PanicKick", &createBehavior<PanicKick>},
    {"Pass", &createBehavior<Pass>},
    {"PIDMoveJointTo", &createBehavior<PIDMoveJointTo>},
    {"PlanPath", &createBehavior<PlanPath>},
    {"ReflexKick", &createBehavior<nalt::ReflexKick>},
    {"Roll", &createBehavior<Roll>},
    {"Say", &createBehavior<Say>},
    {"Squat", &createBehavior<Squat>},
    {"StandUpBack", &createBehavior<StandUpBack>},
    {"StandUpFront", &createBehavior<StandUpFront>},
    {"SwingLeg", &createBehavior<SwingLeg>},
    {"Trainer", &createBehavior<nalt::Trainer>},
    {"Wait", &createBehavior<Wait>},
    {"WalkTimeTrainer", &createBehavior<WalkTimeTrainer>},
    {"WalkTo", &createBehavior<WalkTo>},
    {"WaypointWalk", &createBehavior<WaypointWalk>},
};

} // namespace

// Hands out the table itself, not a copy: it has static storage, so the pointer stays valid while
// the program runs and the caller must not free it. The row count goes out through the parameter
// because a bare pointer does not carry the array's length.
BehaviorType const* behaviorTypes(std::size_t& count) {
  // Bytes of the whole array divided by bytes of one row: the 40 rows give 40 whatever a row's
  // size, and the count follows by itself when a row is added. This works only where the array
  // type is visible, not on the returned pointer.
  count = sizeof s_behaviorTypes / sizeof s_behaviorTypes[0];
  return s_behaviorTypes;
}

// Must run before BehaviorTree::createBehaviorTrees(), as in VornAgent::init(), so that the names
// are known when the configured trees are built.
void registerBehaviors(nalt::BehaviorFactory& factory) {
  for (BehaviorType const& type : s_behaviorTypes)
    factory.registerCreator(type.name, type.create);
}

// Stores creation functions only; the formations themselves are built afterwards by
// Formation::createFormations(), so init() calls this first. A new formation type needs its header
// included above and a line here.
void registerFormations(FormationFactory& factory) {
  factory.registerCreator("StaticFormation", &createFormation<StaticFormation>);
  factory.registerCreator("AnchoredFormation", &createFormation<AnchoredFormation>);
  factory.registerCreator("ElasticFormation", &createFormation<ElasticFormation>);
  factory.registerCreator("NarrowZoneFormation", &createFormation<NarrowZoneFormation>);
  factory.registerCreator("DefensiveFormation", &createFormation<DefensiveFormation>);
  factory.registerCreator("WingmanFormation", &createFormation<WingmanFormation>);
  factory.registerCreator("WaitFormation", &createFormation<WaitFormation>);
  factory.registerCreator("AttackerFormation", &createFormation<AttackerFormation>);
  factory.registerCreator("ManMarkingFormation", &createFormation<ManMarkingFormation>);
}

// Has to precede FitnessFactory::createFitness(), which init() calls straight after it. The choice
// among these names is not made here.
void registerFitnesses(FitnessFactory& factory) {
  factory.registerCreator("BallDistFitness", &createFitness<BallDistFitness>);
  factory.registerCreator("DistEnergyFitness", &createFitness<DistEnergyFitness>);
  factory.registerCreator("DistFitness", &createFitness<DistFitness>);
  factory.registerCreator("WPFitness", &createFitness<WPFitness>);
}

// These names are lower case and shorter than the class names, unlike the other registrations, so
// "IKLocusGaitGenerator" would not find the entry "iklocus". Registration comes before
// createGaitGenerator() in init(). The choice also affects the fall notes: VornAgent::noteFall()
// takes gait details only from an IKLocusGaitGenerator and otherwise records gait type -1.
void registerGaitGenerators(GaitGeneratorFactory& factory) {
  factory.registerCreator("simplesine", &createGaitGenerator<SimpleSineGaitGenerator>);
  factory.registerCreator("iklocus", &createGaitGenerator<IKLocusGaitGenerator>);
}

} // namespace vorn

/*
 * Turns the goal into one gait request per run and passes it to the generator the factory
 * currently holds. "Type" decides which variables are read; "DirX" is looked for only when "Type"
 * is absent.
 */
#include "Behavior/PrimitiveBehavior/GaitGeneratorBehavior/GaitGeneratorBehavior.hh"

#include "GaitGeneratorFactory/GaitGeneratorFactory.hh"

#include <stdexcept>

namespace vorn {

GaitGeneratorBehavior::GaitGeneratorBehavior(std::string const& id, std::string const& behaviorTreeId)
    : nalt::PrimitiveBehavior("GaitGeneratorBehavior", id, behaviorTreeId) {}

GaitGeneratorBehavior::~GaitGeneratorBehavior() = default;

nalt::rf<nalt::StateNode> GaitGeneratorBehavior::getCurrentState() {
  return nalt::rf<nalt::StateNode>();
}

nalt::ConfidenceInterval GaitGeneratorBehavior::getCapability(nalt::rf<nalt::StateNode>,
                                                              nalt::rf<nalt::StateNode>) {
  return nalt::ConfidenceInterval(1, 0);
}

bool GaitGeneratorBehavior::run() {
  nalt::rf<GaitGenerator> generator = SGaitGeneratorFactory::getInstance().getGaitGenerator();
  if (!generator)
    throw std::runtime_error("(GaitGeneratorBehavior) No gait generator has been created");

  // Standing is what remains when no branch below replaces it, so a goal of type "Stand" needs no
  // branch of its own.
  GaitParams request = GaitParams::stand();
  if (d_goal) {
    nalt::rf<nalt::StateVarNode> type = d_goal->findVar("Type");
    if (type) {
      std::string const& text = type->getTextValue();
      if (text == "Kick") {
        request = GaitParams::kick(d_goal->getVector("TargetKickDir"));
      } else if (text != "Stand") {
        // A misspelt type lands here too, and so needs both "FaceDir" and "TargetPos".
        Eigen::Vector3d face;
        Eigen::Vector3d target;
        d_goal->getVectors("FaceDir", face, "TargetPos", target);
        request = text == "Dribble" ? GaitParams::dribble(target, face) : GaitParams::walk(target, face);
      }
    } else if (d_goal->findVar("DirX")) {
      // The walk-direction goal: its point is where to walk.
      Eigen::Vector3d face;
      Eigen::Vector3d dir;
      d_goal->getVectors("FaceDir", face, "Dir", dir);
      request = GaitParams::walk(dir, face);
    }
  }
  // The request is a local object, so the pointer handed over is valid only until run returns.
  generator->generate(&request);
  return true;
}

} // namespace vorn

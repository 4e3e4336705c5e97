#include "Behavior/WalkTo/WalkTo.hh"

#include "Util/Util.hh"

#include "Localizer/Localizer.hh"
#include "WorldModel/WorldModel.hh"

#include <stdexcept>

namespace vorn {

namespace {

/// The localiser's record of the object. Its table by object holds only the landmarks; the ball and
/// the players are kept in their own lists (team-mates and opponents by shirt number).
nalt::rf<nalt::ObjectInfo> recordOf(nalt::Localizer const& localizer, int object) {
  using T = nalt::Types;
  if (object == T::BALL)
    return localizer.getBall();
  nalt::Localizer::PlayerList const& players =
      object <= T::TEAMMATE11 ? localizer.getTeamMates() : localizer.getOpponents();
  unsigned index = object <= T::TEAMMATE11 ? object - T::TEAMMATE1 : object - T::OPPONENT1;
  if (object <= T::OPPONENT11) {
    if (index < players.size())
      return players[index];
    return nalt::rf<nalt::ObjectInfo>();
  }
  return localizer.getObject(static_cast<T::Object>(object));
}

} // namespace

WalkTo::WalkTo(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("WalkTo", id, behaviorTreeId), d_target(getConfParam<int>("/target", -1)) {
  if (d_target < 0 || d_target >= nalt::Types::NOBJECTS)
    throw std::runtime_error("WalkTo behavior '" + id + "' in behavior tree '" + behaviorTreeId +
                             "': param/target must name an object, 0 to " +
                             std::to_string(nalt::Types::NOBJECTS - 1));
  buildStepTree({1});
}

nalt::rf<nalt::StateNode> WalkTo::generateGoal(unsigned, unsigned) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::StateNode> goal = new nalt::StateNode();
  nalt::rf<nalt::AndNode> conjunct = goal->addDisjunct()->addConjunct();
  bool walk = nalt::SWorldModel::getInstance().getPlayMode() != nalt::Types::BEFORE_KICKOFF;
  Eigen::Vector3d target = Eigen::Vector3d::Zero();
  if (walk) {
    nalt::rf<nalt::ObjectInfo> object = recordOf(localizer, d_target);
    walk = object && (target = object->getPositionLocal(true)).allFinite();
  }
  if (!walk) {
    conjunct->addVar("Type", "Stand");
    return goal;
  }
  conjunct->addVar("Type", "Walk");
  conjunct->addVar("TargetPos", target);
  // Standing on the object (within a millimetre) leaves no direction to turn to: keep facing ahead.
  conjunct->addVar("FaceDir", target.head<2>().norm() < 0.001 ? Util::ahead() : target);
  return goal;
}

} // namespace vorn

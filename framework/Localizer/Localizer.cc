/*
 * Builds the records of ball, players and landmarks, filters them, and converts points between the
 * field and agent-local frames. createObjectModel has to run before the lists hold anything; the
 * derived localiser then writes its estimates into those same records, so every list shows them.
 * The conversions ask it for two transformations that both start from the torso frame.
 */
#include "Localizer/Localizer.hh"

namespace nalt {

Localizer::Localizer() {}

// Meant to run once, since the lists are appended to. With 11 team mates d_objects holds the ball
// at 0, team mates at 1-11, opponents at 12-22 and landmarks at 23-31.
void Localizer::createObjectModel(double ballRadius, int numberOfPlayers) {
  d_ball = new DynamicObjectInfo(Types::BALL, ballRadius);
  d_objects.push_back(d_ball);
  for (unsigned u = 1; u <= 11; ++u)
    d_opponents.push_back(new PlayerInfo(Types::getOpponentWithUnum(u), 0.2));
  for (int u = 1; u <= numberOfPlayers; ++u)
    d_teamMates.push_back(new PlayerInfo(Types::getTeamMateWithUnum(u), 0.2));
  d_players = d_teamMates;
  d_players.insert(d_players.end(), d_opponents.begin(), d_opponents.end());
  for (auto const& player : d_players) {
    if (player->isMe)
      d_me = player;
    d_objects.push_back(player);
  }
  // Must keep the enum's order, because the loop picks the member by t - FLAG1US.
  rf<ObjectInfo>* named[] = {&d_flag1Us, &d_flag2Us,   &d_flag1Them, &d_flag2Them,   &d_goal1Us,
                             &d_goal2Us, &d_goal1Them, &d_goal2Them, &d_centerCircle};
  for (int t = Types::FLAG1US; t <= Types::CENTERCIRCLE; ++t) {
    rf<ObjectInfo> landmark = new ObjectInfo(static_cast<Types::Object>(t), 0.045, false);
    d_objectsByType[t] = landmark;
    *named[t - Types::FLAG1US] = landmark;
    d_landmarks.push_back(landmark);
  }
  d_objects.insert(d_objects.end(), d_landmarks.begin(), d_landmarks.end());
}

// The inverse of G leads from field to torso, then L to the local frame; flat drops the height
// only afterwards.
Eigen::Vector3d Localizer::globalToLocal(Eigen::Vector3d const& p, bool flat) const {
  Eigen::Vector4d q = getLocalTransformation().matrix() *
                      getGlobalTransformation().inverse(Eigen::Affine).matrix() * p.homogeneous();
  Eigen::Vector3d result = q.head<3>() / q(3);
  if (flat)
    result.z() = 0;
  return result;
}

Eigen::Vector3d Localizer::localToGlobal(Eigen::Vector3d const& p, bool flat) const {
  Eigen::Vector4d q = getGlobalTransformation().matrix() *
                      getLocalTransformation().inverse(Eigen::Affine).matrix() * p.homogeneous();
  Eigen::Vector3d result = q.head<3>() / q(3);
  if (flat)
    result.z() = 0;
  return result;
}

// A full inverse, not a transpose: L's flattened axes need not be perpendicular when the torso
// leans both ways.
Eigen::Vector3d Localizer::rotateLocalToGlobal(Eigen::Vector3d const& v) const {
  return getGlobalTransformation().linear() * getLocalTransformation().linear().inverse() * v;
}

Localizer::PlayerList Localizer::getFilteredPlayers(std::function<bool(rf<PlayerInfo>)> filter,
                                                    bool aliveOnly) const {
  PlayerList result;
  for (auto const& player : d_players) {
    if (aliveOnly && !player->alive)
      continue;
    // An empty filter throws std::bad_function_call here, while getAliveObjects takes it as no
    // condition.
    if (filter(player))
      result.push_back(player);
  }
  return result;
}

Localizer::DynamicObjectList
Localizer::getAliveObjects(DynamicObjectList objects,
                           std::function<bool(rf<DynamicObjectInfo>)> filter) const {
  DynamicObjectList result;
  for (auto const& object : objects)
    if (object->alive && (!filter || filter(object)))
      result.push_back(object);
  return result;
}

Localizer::ObjectList Localizer::getFilteredObjects(ObjectList objects,
                                                    std::function<bool(rf<ObjectInfo>)> filter) const {
  ObjectList result;
  for (auto const& object : objects)
    if (filter(object))
      result.push_back(object);
  return result;
}

// A type outside the table's 32 slots gives an empty reference; createObjectModel enters only
// landmarks.
rf<ObjectInfo> Localizer::getObject(Types::Object type) const {
  if (type < 0 || type >= 32)
    return rf<ObjectInfo>();
  return d_objectsByType[type];
}

} // namespace nalt

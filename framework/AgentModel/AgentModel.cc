/*
 * Keeps the tables that lead from configuration names to joints and body parts, answers look-ups
 * of the body's records and copies its tree. The constructor fills the name tables from the
 * enumerations, while the record index and maps start empty, so getJoint and getLimb give empty
 * references until a body is built. In the tree limbs hold joints and a joint holds one child
 * part, and getBodyPartCopy recurses along both.
 */
#include "AgentModel/AgentModel.hh"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nalt {

namespace {

std::string lowerCase(std::string text) {
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isHand(Types::BodyPart part) {
  return part == Types::LHAND1 || part == Types::LHAND2 || part == Types::RHAND1 || part == Types::RHAND2;
}

} // namespace

AgentModel::AgentModel()
    : d_rsg("nao/nao.rsg"), d_unum(0), d_totalWeight(0), d_COM(Eigen::Vector3d::Zero()),
      d_footContactLeft(Eigen::Vector3d::Zero()), d_footContactRight(Eigen::Vector3d::Zero()),
      d_footForceLeft(Eigen::Vector3d::Zero()), d_footForceRight(Eigen::Vector3d::Zero()),
      d_gyro(Eigen::Vector3d::Zero()), d_prevGyro(Eigen::Vector3d::Zero()), d_acc(Eigen::Vector3d::Zero()),
      d_directionOfFall(0), d_jointCommandTime(0) {
  // The configuration names joints and parts as the shared enumerations do, in lower case.
  for (int j = 0; j < Types::NJOINTS; ++j)
    d_jointNameMap[lowerCase(Types::nameOf(static_cast<Types::Joint>(j)))] = static_cast<Types::Joint>(j);
  // Hands get no entry, so looking up a hand's name in this map finds nothing.
  for (int p = 0; p < Types::NBODYPARTS; ++p)
    if (!isHand(static_cast<Types::BodyPart>(p)))
      d_bodyPartNameMap[lowerCase(Types::nameOf(static_cast<Types::BodyPart>(p)))] =
          static_cast<Types::BodyPart>(p);
}

AgentModel::~AgentModel() = default;

std::string AgentModel::getJointName(Types::Joint joint) const {
  for (auto const& entry : d_jointNameMap)
    if (entry.second == joint)
      return entry.first;
  return "unknown";
}

rf<Joint> AgentModel::getJoint(Types::Joint joint) const {
  // The range test keeps the index inside the array. A joint in range that the body lacks comes
  // back empty from here; only values outside the range reach the map.
  if (joint >= 0 && joint < Types::NJOINTS)
    return rf<Joint>(d_jointIndex[joint]);
  auto it = d_jointMap.find(joint);
  return it == d_jointMap.end() ? rf<Joint>() : it->second;
}

rf<Limb> AgentModel::getLimb(Types::BodyPart part) const {
  auto it = d_limbMap.find(part);
  return it == d_limbMap.end() ? rf<Limb>() : it->second;
}

// Copies field by field, so a field added to Limb or Joint stays at its constructed value in the
// copy unless it is added here too. The copies are not entered in the maps: getJoint and getLimb
// go on answering with the model's own records.
rf<BodyPart> AgentModel::getBodyPartCopy(rf<BodyPart> part) {
  if (rf<Limb> limb = rf_dynamic_cast<Limb>(part)) {
    rf<Limb> copy = new Limb();
    copy->d_name = limb->d_name;
    copy->d_weight = limb->d_weight;
    copy->d_relativeWeight = limb->d_relativeWeight;
    copy->d_size = limb->d_size;
    for (auto const& joint : limb->d_joints)
      copy->d_joints.push_back(rf_cast<Joint>(getBodyPartCopy(joint)));
    return copy;
  }
  if (rf<Joint> joint = rf_dynamic_cast<Joint>(part)) {
    rf<Joint> copy = new Joint();
    copy->d_name = joint->d_name;
    copy->d_axis = joint->d_axis;
    copy->d_perceptor = joint->d_perceptor;
    copy->d_effector = joint->d_effector;
    copy->d_id = joint->d_id;
    copy->d_type = joint->d_type;
    copy->d_ujIndex = joint->d_ujIndex;
    // The values go into the copy's own distribution; assigning the reference instead would leave
    // both joints sharing one angle.
    copy->d_angle->init(joint->d_angle->getMu(), joint->d_angle->getSigma());
    copy->d_child = getBodyPartCopy(joint->d_child);
    copy->d_anchor1 = joint->d_anchor1;
    copy->d_anchor2 = joint->d_anchor2;
    return copy;
  }
  return rf<BodyPart>();
}

} // namespace nalt

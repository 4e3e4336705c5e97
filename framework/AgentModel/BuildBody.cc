/*
 * Builds the tree of limbs and joints from the agentmodel section of the configuration, fills the
 * lookup tables by id and adds up the weights. Called without arguments, initBody finds the torso
 * element and starts a recursion: build tells body parts from joints, buildLimb hangs on a limb
 * the joints whose part1 names it, and buildPart2 follows a joint's part2 back into build. One
 * Build travels through the whole recursion, and its set of built elements is what ends a circular
 * description. Relative weights come last because they need the grand total.
 */
#include "AgentModel/AgentModel.hh"

#include "AgentModel/BodyWalk.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace nalt {

namespace {

char const* const sectionPath = "/conf/agentmodel";
char const* const torsoPath = "/conf/agentmodel/bodypart[@name='torso']";

// Deeper than any real body; keeps a runaway description from exhausting the stack.
int const maxDepth = 256;

[[noreturn]] void fail(std::string const& what) {
  throw std::runtime_error("AgentModel::initBody: " + what);
}

double number(XMLNode const& node, char const* name) {
  return Conf::readValue<double>(node.getProp(name), 0.0);
}

Eigen::Vector3d vector(XMLNode const& node, char const* x, char const* y, char const* z) {
  return Eigen::Vector3d(number(node, x), number(node, y), number(node, z));
}

double radians(double degrees) {
  return degrees / 180 * 3.141592653589793;
}

std::string elementName(XMLNode const& node) {
  return reinterpret_cast<char const*>(node->name);
}

/// Whether the element has the attribute with exactly this value (an absent attribute matches nothing).
bool hasAttribute(XMLNode const& node, char const* attribute, std::string const& value) {
  return xmlHasProp(node.getNode(), reinterpret_cast<xmlChar const*>(attribute)) &&
         node.getProp(attribute) == value;
}

} // namespace

/// What one build needs: the elements of the section, in document order, and those already built.
struct AgentModel::Build {
  std::vector<XMLNode> elements;
  // Elements are told apart by node address, so two that share a name still count as different
  // ones.
  std::set<xmlNodePtr> built;
  int depth = 0;
};

// An absent section or an empty rsg attribute leaves d_rsg as it was.
void AgentModel::readRsg() {
  XMLNodeSet section = SConf::getInstance().selectXPath(sectionPath);
  if (!section.empty() && !section.front().getProp("rsg").empty())
    d_rsg = section.front().getProp("rsg");
}

void AgentModel::initBody() {
  Conf& conf = SConf::getInstance();
  XMLNodeSet section = conf.selectXPath(sectionPath);
  if (section.empty())
    fail(std::string("'") + sectionPath + "' not found.");
  // The scene has been sent by now; the name stays informative.
  readRsg();
  XMLNodeSet torso = conf.selectXPath(torsoPath);
  if (torso.empty())
    fail(std::string("'") + torsoPath + "' not found.");

  // A rebuild starts from nothing. d_jointIndex holds plain pointers that keep no joint alive, so
  // it has to be emptied together with the tree and d_jointMap, which do.
  d_torso.destroy();
  d_jointMap.clear();
  d_jointIndex.fill(nullptr);
  d_limbMap.clear();
  d_totalWeight = 0;
  try {
    XMLNode torsoNode = torso.front();
    // The empty parent makes buildLimb store this limb as d_torso.
    double total = initBody(torsoNode, rf<Joint>());
    // Written as a negation so that a NaN total fails too; the division below needs a positive,
    // finite total.
    if (!(total > 0) || !std::isfinite(total))
      fail("the body's total weight is not above 0.");
    d_totalWeight = total;
    // Weights 3 and 1 give 0.75 and 0.25. The shares add up to 1, so updateCOM can sum weighted
    // positions without dividing.
    forEachLimb(d_torso, [total](Limb& limb) { limb.d_relativeWeight = limb.d_weight / total; });
  } catch (...) {
    // A failure halfway would leave limbs without relative weights, so the partial body is dropped
    // before the exception goes on. updatePosture then throws because there is no torso.
    d_torso.destroy();
    d_jointMap.clear();
    d_jointIndex.fill(nullptr);
    d_limbMap.clear();
    d_totalWeight = 0;
    throw;
  }
}

double AgentModel::initBody(XMLNode& node, rf<Joint> parent) {
  if (!node)
    fail("no element to build.");
  Build build;
  for (XMLNode element : SConf::getInstance().selectXPath(std::string(sectionPath) + "/*"))
    build.elements.push_back(element);
  return this->build(build, node, parent);
}

// Returns the weight of everything from this element downwards. The depth is counted along the
// current branch only, since it drops again on return: siblings do not add to it. After an
// exception it stays raised, which does no harm because the Build is discarded.
double AgentModel::build(Build& build, XMLNode const& node, rf<Joint> const& parent) {
  std::string name = node.getProp("name");
  if (!build.built.insert(node.getNode()).second)
    fail("'" + name + "' is reached twice: the part2 references must form a tree.");
  if (++build.depth > maxDepth)
    fail("the body is nested deeper than " + std::to_string(maxDepth) + " parts.");
  double weight;
  if (elementName(node) == "bodypart") {
    weight = buildLimb(build, node, parent);
  } else {
    // A joint that another joint's part2 names directly: a chain of joints.
    if (!parent)
      fail("joint '" + name + "' is reached without a joint to hang from.");
    rf<Joint> joint = makeJoint(node);
    parent->d_child = joint;
    weight = buildPart2(build, node, joint);
  }
  --build.depth;
  return weight;
}

double AgentModel::buildLimb(Build& build, XMLNode const& node, rf<Joint> const& parent) {
  rf<Limb> limb = new Limb();
  limb->d_name = node.getProp("name");
  auto id = d_bodyPartNameMap.find(limb->d_name);
  limb->d_id = id == d_bodyPartNameMap.end() ? Types::NBODYPARTS : id->second;
  // Limbs with unknown names all get the id NBODYPARTS, so the map keeps just the last of them;
  // the tree still holds each one.
  d_limbMap[limb->d_id] = limb;

  limb->d_weight = number(node, "weight");
  if (!(limb->d_weight >= 0))
    fail("body part '" + limb->d_name + "' has a negative weight.");
  double weight = limb->d_weight;
  if (xmlHasProp(node.getNode(), reinterpret_cast<xmlChar const*>("sizex")))
    limb->d_size = vector(node, "sizex", "sizey", "sizez");

  // Linked before its joints are built, so the limb is already owned by the tree when the
  // recursion goes deeper.
  if (parent)
    parent->d_child = limb;
  else
    d_torso = limb;

  for (XMLNode const& element : build.elements) {
    if (elementName(element) != "joint" || !hasAttribute(element, "part1", limb->d_name))
      continue;
    // The joint's own element is marked here because buildPart2 passes on only the element the
    // joint carries, and build would never see this one.
    if (!build.built.insert(element.getNode()).second)
      fail("joint '" + element.getProp("name") +
           "' is reached twice: the part2 references must form a tree.");
    rf<Joint> joint = makeJoint(element);
    // Limits are read for joints hanging directly from a limb; a joint chained to another joint
    // keeps those it was constructed with.
    joint->d_min = radians(number(element, "min"));
    joint->d_max = radians(number(element, "max"));
    limb->d_joints.push_back(joint);
    weight += buildPart2(build, element, joint);
  }
  return weight;
}

rf<Joint> AgentModel::makeJoint(XMLNode const& node) {
  rf<Joint> joint = new Joint();
  joint->d_name = node.getProp("name");
  auto id = d_jointNameMap.find(joint->d_name);
  joint->d_id = id == d_jointNameMap.end() ? Types::NJOINTS : id->second;
  joint->d_perceptor = node.getProp("perceptor");
  joint->d_effector = node.getProp("effector");

  std::string type = node.getProp("type");
  bool registerPerceptor = true;
  if (type == "universal") {
    joint->d_type = Types::UNIVERSAL_JOINT;
    joint->d_ujIndex = Conf::readValue<int>(node.getProp("ujindex"), 0);
    // The perceptor reports both axes; it is filed under the first.
    registerPerceptor = joint->d_ujIndex == 0;
  } else if (type == "hinge" || type.empty()) {
    joint->d_type = Types::HINGE_JOINT;
  } else if (type == "torque") {
    joint->d_type = Types::TORQUE_JOINT;
  } else {
    registerPerceptor = false;
  }
  // Files the perceptor under the joint's name, the name updatePosture later looks up to find the
  // angle.
  if (registerPerceptor)
    SCochlea::getInstance().setTranslation(joint->d_perceptor, joint->d_name);
  d_jointMap[joint->d_id] = joint;
  if (joint->d_id >= 0 && joint->d_id < Types::NJOINTS)
    d_jointIndex[joint->d_id] = joint.get();

  joint->d_axis = vector(node, "axisx", "axisy", "axisz");
  // The kinematics take the axis as configured: anything but a unit vector would scale the body.
  if (!(std::abs(joint->d_axis.norm() - 1) <= 1e-3))
    fail("joint '" + joint->d_name + "' needs a unit axis.");

  std::vector<XMLNode> anchors;
  for (xmlNodePtr child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && elementName(child) == "anchor")
      anchors.push_back(child);
  if (anchors.size() < 2)
    fail("joint '" + joint->d_name + "' needs two anchors.");
  // Anchor 0 must come first: updatePosture uses d_anchor1 to place the joint in its parent limb
  // and d_anchor2 to offset the child. Two anchors listed as 1, 0 are swapped here.
  if (anchors.front().getProp("index") != "0")
    std::reverse(anchors.begin(), anchors.end());
  joint->d_anchor1 = vector(anchors[0], "x", "y", "z");
  joint->d_anchor2 = vector(anchors[1], "x", "y", "z");
  return joint;
}

// Takes the first element in document order with the wanted name, be it a body part or another
// joint, and returns the weight of what was built from it.
double AgentModel::buildPart2(Build& build, XMLNode const& jointNode, rf<Joint> const& joint) {
  std::string part2 = jointNode.getProp("part2");
  for (XMLNode const& element : build.elements)
    if (hasAttribute(element, "name", part2))
      return this->build(build, element, joint);
  fail("joint '" + joint->d_name + "' carries '" + part2 + "', which the body does not describe.");
}

} // namespace nalt

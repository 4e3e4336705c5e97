#include "AST/Goal.hh"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <typeinfo>

namespace nalt {

void AndNode::addVar(std::string const& name, double low, double high) {
  addChild(new StateVarNode(name, low, high));
}

void AndNode::addVar(std::string const& name, std::string const& value) {
  addChild(new StateVarNode(name, value));
}

void AndNode::addVar(std::string const& name, Eigen::Vector3d const& v) {
  addVar(name, v, v);
}

void AndNode::addVar(std::string const& name, Eigen::Vector3d const& low, Eigen::Vector3d const& high) {
  addVar(name + "X", low.x(), high.x());
  addVar(name + "Y", low.y(), high.y());
  addVar(name + "Z", low.z(), high.z());
}

rf<AndNode> OrNode::addConjunct() {
  rf<AndNode> node = new AndNode();
  addChild(node);
  return node;
}

rf<OrNode> StateNode::addDisjunct() {
  rf<OrNode> node = new OrNode();
  addChild(node);
  return node;
}

namespace {

/// Equal texts; goal variables of one vector differ in their last letter, compared first.
bool sameName(std::string const& key, std::string const& name) {
  std::size_t const size = key.size();
  return size == name.size() && (size == 0 || (key[size - 1] == name[size - 1] &&
                                               std::memcmp(key.data(), name.data(), size - 1) == 0));
}

/// findDeep's search (the first match in depth-first pre-order) where the classes of a goal answer
/// without a virtual call: a variable by its names, a conjunction or disjunction never. Nodes of
/// other classes are asked as findDeep asks them.
AST::Node* firstVarBelow(AST::Node const& node, std::string const& key) {
  for (rf<AST::Node> const& child : node) {
    AST::Node& candidate = *child;
    std::type_info const* type = &typeid(candidate);
    bool matches;
    if (type == &typeid(StateVarNode)) {
      auto const& var = static_cast<StateVarNode const&>(candidate);
      matches = sameName(key, var.getName()) || sameName(key, var.getTextName());
    } else if (type == &typeid(AndNode) || type == &typeid(OrNode)) {
      matches = false;
    } else {
      matches = candidate.match(key);
    }
    if (matches)
      return &candidate;
    if (!candidate.empty())
      if (AST::Node* found = firstVarBelow(candidate, key))
        return found;
  }
  return nullptr;
}

} // namespace

rf<StateVarNode> StateNode::findVar(std::string const& name) const {
  rf<AST::Node> found(firstVarBelow(*this, name));
  // Goal variables are the nodes that answer to a key; a node of another class that does is no
  // variable. The exact class is told at once, a derived one needs the full search.
  if (!found)
    return nullptr;
  AST::Node const& node = *found;
  if (typeid(node) == typeid(StateVarNode))
    return rf_cast<StateVarNode>(found);
  return rf_dynamic_cast<StateVarNode>(found);
}

double StateNode::getMean(std::string const& name) const {
  rf<StateVarNode> var = findVar(name);
  if (!var)
    throw std::runtime_error("Var node '" + name + "' not found in Goal");
  return var->getMean();
}

Eigen::Vector3d StateNode::getVector(std::string const& name) const {
  rf<StateVarNode> x = findVar(name + "X");
  rf<StateVarNode> y = findVar(name + "Y");
  rf<StateVarNode> z = findVar(name + "Z");
  if (!x || !y || !z)
    throw std::runtime_error("Vector var node '" + name + "' not found in Goal");
  return Eigen::Vector3d(x->getMean(), y->getMean(), z->getMean());
}

} // namespace nalt

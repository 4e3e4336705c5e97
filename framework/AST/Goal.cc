#include "AST/Goal.hh"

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

rf<StateVarNode> StateNode::findVar(std::string const& name) const {
  rf<AST::Node> found = findDeep(name);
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

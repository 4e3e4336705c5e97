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

/// findDeep's search (the first match in depth-first pre-order) for up to three keys in one walk,
/// where the classes of a goal answer without a virtual call: a variable by its names, a
/// conjunction or disjunction never. Nodes of other classes are asked as findDeep asks them.
/// found[i] is left at the first match of keys[i]; missing counts the keys not found yet.
template <int N>
void firstVarsBelow(AST::Node const& node, std::string const* const (&keys)[N], AST::Node* (&found)[N],
                    int& missing) {
  for (rf<AST::Node> const& child : node) {
    AST::Node& candidate = *child;
    std::type_info const* type = &typeid(candidate);
    if (type == &typeid(StateVarNode)) {
      auto const& var = static_cast<StateVarNode const&>(candidate);
      std::string const& name = var.getName();
      std::string const& textName = var.getTextName();
      // The sizes tell most names apart without a call.
      for (int i = 0; i < N; ++i)
        if (!found[i] && ((keys[i]->size() == name.size() && sameName(*keys[i], name)) ||
                          (keys[i]->size() == textName.size() && sameName(*keys[i], textName)))) {
          found[i] = &candidate;
          --missing;
        }
    } else if (type != &typeid(AndNode) && type != &typeid(OrNode)) {
      for (int i = 0; i < N; ++i)
        if (!found[i] && candidate.match(*keys[i])) {
          found[i] = &candidate;
          --missing;
        }
    }
    if (missing == 0)
      return;
    if (!candidate.empty()) {
      firstVarsBelow(candidate, keys, found, missing);
      if (missing == 0)
        return;
    }
  }
}

/// Goal variables are the nodes that answer to a key; a node of another class that does is no
/// variable. The exact class is told at once, a derived one needs the full search.
rf<StateVarNode> asVar(AST::Node* found) {
  if (!found)
    return nullptr;
  if (typeid(*found) == typeid(StateVarNode))
    return rf<StateVarNode>(static_cast<StateVarNode*>(found));
  return rf<StateVarNode>(dynamic_cast<StateVarNode*>(found));
}

} // namespace

rf<StateVarNode> StateNode::findVar(std::string const& name) const {
  std::string const* const keys[1] = {&name};
  AST::Node* found[1] = {};
  int missing = 1;
  firstVarsBelow(*this, keys, found, missing);
  return asVar(found[0]);
}

double StateNode::getMean(std::string const& name) const {
  rf<StateVarNode> var = findVar(name);
  if (!var)
    throw std::runtime_error("Var node '" + name + "' not found in Goal");
  return var->getMean();
}

Eigen::Vector3d StateNode::getVector(std::string const& name) const {
  std::string const names[3] = {name + "X", name + "Y", name + "Z"};
  std::string const* const keys[3] = {&names[0], &names[1], &names[2]};
  AST::Node* found[3] = {};
  int missing = 3;
  firstVarsBelow(*this, keys, found, missing);
  rf<StateVarNode> x = asVar(found[0]);
  rf<StateVarNode> y = asVar(found[1]);
  rf<StateVarNode> z = asVar(found[2]);
  if (!x || !y || !z)
    throw std::runtime_error("Vector var node '" + name + "' not found in Goal");
  return Eigen::Vector3d(x->getMean(), y->getMean(), z->getMean());
}

} // namespace nalt

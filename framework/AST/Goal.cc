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

/// A goal variable's name as searched: a text and, for a vector's component, the component's letter
/// after it (0 for none), so that a vector's names need not be put together each search.
struct Key {
  std::string const* stem;
  char component;

  std::size_t size() const { return stem->size() + (component ? 1 : 0); }

  /// Equal names; goal variables of one vector differ in their last letter, compared first.
  bool names(std::string const& name) const {
    std::size_t const stemSize = stem->size();
    if (!component)
      return name.size() == stemSize &&
             (stemSize == 0 || (name[stemSize - 1] == (*stem)[stemSize - 1] &&
                                std::memcmp(stem->data(), name.data(), stemSize - 1) == 0));
    return name.size() == stemSize + 1 && name[stemSize] == component &&
           std::memcmp(stem->data(), name.data(), stemSize) == 0;
  }

  std::string text() const { return component ? *stem + component : *stem; }
};

/// findDeep's search (the first match in depth-first pre-order) for up to six keys in one walk,
/// where the classes of a goal answer without a virtual call: a variable by its names, a
/// conjunction or disjunction never. Nodes of other classes are asked as findDeep asks them.
/// found[i] is left at the first match of keys[i]; missing counts the keys not found yet.
template <int N>
void firstVarsBelow(AST::Node const& node, Key const (&keys)[N], AST::Node* (&found)[N], int& missing) {
  for (rf<AST::Node> const& child : node) {
    AST::Node& candidate = *child;
    std::type_info const* type = &typeid(candidate);
    if (type == &typeid(StateVarNode)) {
      auto const& var = static_cast<StateVarNode const&>(candidate);
      std::string const& name = var.getName();
      std::string const& textName = var.getTextName();
      // The sizes tell most names apart without a call.
      for (int i = 0; i < N; ++i) {
        std::size_t const size = keys[i].size();
        if (!found[i] && ((size == name.size() && keys[i].names(name)) ||
                          (size == textName.size() && keys[i].names(textName)))) {
          found[i] = &candidate;
          --missing;
        }
      }
    } else if (type != &typeid(AndNode) && type != &typeid(OrNode)) {
      for (int i = 0; i < N; ++i)
        if (!found[i] && candidate.match(keys[i].text())) {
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
StateVarNode* asVar(AST::Node* found) {
  if (!found)
    return nullptr;
  if (typeid(*found) == typeid(StateVarNode))
    return static_cast<StateVarNode*>(found);
  return dynamic_cast<StateVarNode*>(found);
}

/// The vector of the three variables found from found[first] on; throws when one is missing.
Eigen::Vector3d vectorOf(AST::Node* const* found, std::string const& name) {
  StateVarNode const* x = asVar(found[0]);
  StateVarNode const* y = asVar(found[1]);
  StateVarNode const* z = asVar(found[2]);
  if (!x || !y || !z)
    throw std::runtime_error("Vector var node '" + name + "' not found in Goal");
  return Eigen::Vector3d(x->getMean(), y->getMean(), z->getMean());
}

} // namespace

rf<StateVarNode> StateNode::findVar(std::string const& name) const {
  Key const keys[1] = {{&name, 0}};
  AST::Node* found[1] = {};
  int missing = 1;
  firstVarsBelow(*this, keys, found, missing);
  return rf<StateVarNode>(asVar(found[0]));
}

double StateNode::getMean(std::string const& name) const {
  rf<StateVarNode> var = findVar(name);
  if (!var)
    throw std::runtime_error("Var node '" + name + "' not found in Goal");
  return var->getMean();
}

Eigen::Vector3d StateNode::getVector(std::string const& name) const {
  Key const keys[3] = {{&name, 'X'}, {&name, 'Y'}, {&name, 'Z'}};
  AST::Node* found[3] = {};
  int missing = 3;
  firstVarsBelow(*this, keys, found, missing);
  return vectorOf(found, name);
}

void StateNode::getVectors(std::string const& first, Eigen::Vector3d& firstValue, std::string const& second,
                           Eigen::Vector3d& secondValue) const {
  Key const keys[6] = {{&first, 'X'},  {&first, 'Y'},  {&first, 'Z'},
                       {&second, 'X'}, {&second, 'Y'}, {&second, 'Z'}};
  AST::Node* found[6] = {};
  int missing = 6;
  firstVarsBelow(*this, keys, found, missing);
  firstValue = vectorOf(found, first);
  secondValue = vectorOf(found + 3, second);
}

} // namespace nalt

#ifndef NALT_GOAL_HH
#define NALT_GOAL_HH

#include "AST/AST.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// A named goal variable: a numeric range [low, high] or a text.
class StateVarNode : public AST::Node {
public:
  StateVarNode(std::string const& name, double low, double high)
      : AST::Node(5), d_name(name), d_low(low), d_high(high) {}
  StateVarNode(std::string const& name, std::string const& value)
      : AST::Node(5), d_low(0), d_high(0), d_textName(name), d_textValue(value) {}

  bool match(std::string const& key) const override { return key == d_name || key == d_textName; }

  std::string const& getName() const { return d_name; }
  double getLow() const { return d_low; }
  double getHigh() const { return d_high; }
  double getMean() const { return (d_low + d_high) / 2; }
  /// Gives a numeric variable a new range (a goal rewritten in place, where nobody else holds the
  /// variable).
  void setRange(double low, double high) {
    d_low = low;
    d_high = high;
  }
  /// Gives a text variable a new text, in the same way.
  void setTextValue(std::string const& value) { d_textValue = value; }
  std::string const& getTextName() const { return d_textName; }
  std::string const& getTextValue() const { return d_textValue; }

private:
  std::string d_name;
  double d_low;
  double d_high;
  std::string d_textName;
  std::string d_textValue;
};

/// A conjunction of goal variables.
class AndNode : public AST::Node {
public:
  AndNode() : AST::Node(3) {}

  void addVar(std::string const& name, double low, double high);
  void addVar(std::string const& name, std::string const& value);
  /// Three variables name+"X", name+"Y", name+"Z" holding the exact components.
  void addVar(std::string const& name, Eigen::Vector3d const& v);
  void addVar(std::string const& name, Eigen::Vector3d const& low, Eigen::Vector3d const& high);
};

/// A disjunction of conjunctions.
class OrNode : public AST::Node {
public:
  OrNode() : AST::Node(3) {}

  rf<AndNode> addConjunct();
};

/// Root of a goal or state tree.
class StateNode : public AST::Node {
public:
  StateNode() : AST::Node(0) {}

  rf<OrNode> addDisjunct();

  /// The variable found by name anywhere below, or empty.
  rf<StateVarNode> findVar(std::string const& name) const;
  /// The midpoint of the named variable; throws std::runtime_error when it is missing.
  double getMean(std::string const& name) const;
  /// The midpoints of name+"X", name+"Y", name+"Z"; throws std::runtime_error when one is missing.
  Eigen::Vector3d getVector(std::string const& name) const;
  /// Two vectors as getVector gives them, found in one search.
  void getVectors(std::string const& first, Eigen::Vector3d& firstValue, std::string const& second,
                  Eigen::Vector3d& secondValue) const;
};

} // namespace nalt

#endif

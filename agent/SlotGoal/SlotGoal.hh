#ifndef VORN_SLOTGOAL_HH
#define VORN_SLOTGOAL_HH

#include "AST/Goal.hh"
#include "Ref/Ref.hh"

#include <Eigen/Core>

#include <initializer_list>
#include <string>
#include <vector>

namespace vorn {

/// The goal a behaviour gives one of its slots every cycle: a fixed list of numeric variables, each
/// an exact value (low = high), in one disjunct holding one conjunct. The tree is built once and
/// handed out again every cycle; a variable whose value changes is rewritten in place, or renewed
/// when something besides the goal still holds its node, so a slot costs no allocation. Reuse is
/// safe because a child reads its goal in the cycle it is given it, and each slot has a goal of its
/// own. A goal may also start with one text variable ("Type" of the gait goal, "Say"), rewritten
/// the same way when its text changes.
class SlotGoal {
public:
  /// Variables in the order given, all starting at `initial`.
  explicit SlotGoal(std::initializer_list<char const*> names, double initial = 0);
  /// The text variable textName holding text first, then the numeric variables as above; indices
  /// count only those.
  SlotGoal(char const* textName, std::string const& text, std::initializer_list<char const*> names,
           double initial = 0);

  SlotGoal(SlotGoal&&) = default;
  SlotGoal& operator=(SlotGoal&&) = default;
  SlotGoal(SlotGoal const&) = delete;
  SlotGoal& operator=(SlotGoal const&) = delete;

  /// Makes variable `index` (in the order of the names) the exact value.
  void set(unsigned index, double value);
  /// Makes the three variables from `first` on the components of v (a vector variable's X, Y, Z).
  void setVector(unsigned first, Eigen::Vector3d const& v) {
    for (unsigned i = 0; i < 3; ++i)
      set(first + i, v[i]);
  }
  double get(unsigned index) const { return d_values[index]; }
  /// Makes the text variable hold text; only for a goal made with one.
  void setText(std::string const& text);
  std::string const& getText() const { return d_text; }

  nalt::rf<nalt::StateNode> const& goal() const { return d_goal; }

private:
  /// A conjunction whose variables can be swapped in place.
  class Conjunct : public nalt::AndNode {
  public:
    void replace(unsigned index, nalt::rf<nalt::AST::Node> const& var) { d_nodes[index] = var; }
    nalt::AST::Node& at(unsigned index) { return *d_nodes[index]; }
  };

  nalt::rf<nalt::StateNode> d_goal;
  nalt::rf<Conjunct> d_conjunct;
  std::vector<std::string> d_names;
  std::vector<double> d_values;
  void addNumbers(std::initializer_list<char const*> names, double initial);

  /// Empty when the goal has no text variable.
  std::string d_textName;
  std::string d_text;
  /// Where the numeric variables start in the conjunct.
  unsigned d_first = 0;
};

} // namespace vorn

#endif

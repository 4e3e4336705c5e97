#ifndef NALT_PREDICATE_HH
#define NALT_PREDICATE_HH

#include "AST/AST.hh"
#include "Ref/Ref.hh"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace nalt {

/// S-expression node: a named list, a leaf (an atom) or the anonymous list that holds the
/// top-level expressions of one message. Every server message in either direction is one tree of them.
class Predicate : public AST::Node {
public:
  enum Type : int {
    NAMED_LIST = 1,
    LEAF = 2,
    ANONYMOUS_LIST = 3,
  };

  /// Number of live predicates (diagnostics only).
  static int s_predCount;

  Predicate(std::string const& name, int type);
  /// Takes the name over without copying it (the parsers move their token in).
  Predicate(std::string&& name, int type);
  // A copy would hold the same children and upset the live count; trees are shared by reference.
  Predicate(Predicate const&) = delete;
  Predicate& operator=(Predicate const&) = delete;
  ~Predicate() override;

  /// True when the name is not empty.
  bool isOk() const override;
  /// True when the name equals key exactly.
  bool match(std::string const& key) const override;

  std::string const& getName() const { return d_name; }
  /// A name with room for the new one keeps its storage.
  void setName(std::string const& name) {
    d_name = name;
    d_lookupStamp = 0;
  }

  /// What a decoder found the name to be (an identifier of its own), kept with the stamp of the
  /// decoder's names until the name changes: a tree built from the last one's predicates need not
  /// be looked up again where the names stayed. Stamp 0: nothing kept.
  unsigned lookupStamp() const { return d_lookupStamp; }
  int lookupId() const { return d_lookupId; }
  void keepLookup(unsigned stamp, int id) const {
    d_lookupStamp = stamp;
    d_lookupId = id;
  }

  /// Every child of a predicate is a predicate.
  rf<Predicate> getChildPredicate(unsigned index) const;

  /// Takes over other's name; kind and children stay.
  void copy(Predicate const& other);
  /// Called by the destructor: takes this predicate off the live count.
  void destroy();

  /// Appends a leaf holding the decimal text of value.
  void pushLeaf(unsigned value);
  /// Appends a leaf holding value written as %.5g writes it.
  void pushLeaf(double value);
  /// Makes the name the text pushLeaf(double) writes for value; a name with room for it keeps its
  /// storage (a message rewritten every cycle allocates nothing).
  void setNumber(double value);
  /// Makes room for this many children without reallocation (the parsers use it).
  void reserve(unsigned children) { d_nodes.reserve(children); }
  /// Appends child as the last child and returns it.
  rf<Predicate> const& push(rf<Predicate> const& child);
  /// Appends child, a predicate just made, as the last child (without a reference in between).
  void append(Predicate* child) { d_nodes.emplace_back(child); }

  /// Writes the protocol text: "(name child child)", a leaf as its text, an anonymous list as
  /// its children each preceded by one blank.
  std::ostream& generate(std::ostream& out) const;
  /// The text generate writes.
  std::string toString() const;
  /// Appends the text generate writes to out.
  void appendTo(std::string& out) const;

private:
  // Empties predicates and fills them anew.
  friend class PredicatePool;

  /// Makes a kept predicate the kind with the name name[0, length); its children are gone.
  void renew(char const* name, std::size_t length, int type) {
    d_type = type;
    // Compared and written over in line: server names are a few bytes, and a kept predicate
    // mostly serves the same place of the next message, often with the same name.
    std::size_t size = d_name.size();
    std::size_t common = length < size ? length : size;
    char* text = &d_name[0];
    std::size_t i = 0;
    while (i < common && text[i] == name[i])
      ++i;
    if (i == length && length == size)
      return;
    d_lookupStamp = 0;
    for (; i < common; ++i)
      text[i] = name[i];
    if (length < size)
      d_name.erase(length);
    else if (length > size)
      d_name.append(name + size, length - size);
  }

  std::string d_name;
  mutable unsigned d_lookupStamp = 0;
  mutable int d_lookupId = 0;
};

/// Diagnostic text: "(name child child)" with a blank after a list's name even without
/// children, "(child child)" for an anonymous list, a leaf as its text.
std::ostream& operator<<(std::ostream& out, Predicate const& p);

} // namespace nalt

#endif

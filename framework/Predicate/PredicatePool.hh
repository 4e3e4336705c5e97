#ifndef NALT_PREDICATEPOOL_HH
#define NALT_PREDICATEPOOL_HH

#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"

#include <cstddef>
#include <string>
#include <vector>

namespace nalt {

/// Emptied predicates kept for reuse: a parser that hands its last tree back before building the
/// next one builds message after message without allocating (names and child lists keep their
/// memory). While they wait, the kept predicates are off the live count.
class PredicatePool {
public:
  /// At most this many are kept; a message of the server has a few hundred.
  static constexpr std::size_t s_capacity = 4096;

  PredicatePool() = default;
  PredicatePool(PredicatePool const&) = delete;
  PredicatePool& operator=(PredicatePool const&) = delete;
  ~PredicatePool();

  /// Lets go of root; every predicate of its tree that nobody else holds (root included) is
  /// emptied and kept. A subtree somebody holds stays as it is.
  void recycle(rf<Predicate>& root);

  /// A predicate of the kind with the name, a kept one when there is one (which copies the name
  /// into the memory of its own).
  rf<Predicate> make(std::string&& name, int type);
  /// The same with the name name[0, length).
  rf<Predicate> make(char const* name, std::size_t length, int type);

  std::size_t size() const { return d_kept.size(); }

private:
  /// Keeps the children of a kept predicate that nobody else holds (to be emptied in turn) and
  /// empties it.
  void keepChildren(Predicate& kept);

  /// How far ahead the pool asks memory for the predicates it will touch: in the queue of
  /// recycle and among those make hands out.
  static constexpr std::size_t s_lookAhead = 8;

  std::vector<rf<Predicate>> d_kept;
};

} // namespace nalt

#endif

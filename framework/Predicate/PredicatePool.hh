#ifndef NALT_PREDICATEPOOL_HH
#define NALT_PREDICATEPOOL_HH

#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"

#include <cstddef>
#include <string>
#include <vector>

namespace nalt {

/// Predicates kept for reuse: a parser that hands its last tree back before building the next one
/// builds message after message without allocating (names and child lists keep their memory).
/// The pool holds every predicate it handed out since the last tree came back, in the order made,
/// and the emptied ones after them; while they wait, the emptied ones are off the live count.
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
  rf<Predicate> make(char const* name, std::size_t length, int type) { return take(name, length, type); }
  /// The same, unheld: the pool's own reference aside, nobody holds it until the caller takes a
  /// reference (beyond the pool's capacity nobody at all: the caller must).
  Predicate* take(char const* name, std::size_t length, int type) {
    if (d_used == d_nodes.size())
      return makeNew(name, length, type);
    Predicate* result = d_nodes[d_used++].get();
    // The ones made a few calls from now: those beyond the last tree's may not have been touched
    // for a while (a message larger than the last).
    if (d_used + s_lookAhead < d_nodes.size()) {
      Predicate* later = d_nodes[d_used + s_lookAhead].get();
      __builtin_prefetch(later);
      __builtin_prefetch(&later->d_name);
    }
    ++Predicate::s_predCount;
    result->renew(name, length, type);
    return result;
  }

  /// How many emptied predicates wait to be handed out.
  std::size_t size() const { return d_nodes.size() - d_used; }

private:
  /// A new predicate, held by the pool while it has room.
  Predicate* makeNew(char const* name, std::size_t length, int type);
  /// Empties the predicates handed out since the last tree that nobody else holds; lets go of
  /// the others. Parents must have been made before their children.
  void emptyHandedOut();
  /// Keeps the predicates of a tree the pool did not make, level by level.
  void adopt(rf<Predicate>& root);

  /// How far ahead the pool asks memory for the predicates it will touch.
  static constexpr std::size_t s_lookAhead = 8;

  /// [0, d_used) handed out since the last tree came back, in the order made; then the emptied.
  std::vector<rf<Predicate>> d_nodes;
  std::size_t d_used = 0;
};

} // namespace nalt

#endif

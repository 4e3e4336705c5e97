#include "Predicate/PredicatePool.hh"

#include <algorithm>

namespace nalt {

PredicatePool::~PredicatePool() {
  // Their destructors take them off the live count once more.
  Predicate::s_predCount += static_cast<int>(size());
}

void PredicatePool::recycle(rf<Predicate>& root) {
  // The parser's trees: the root is the first predicate made since the last tree came back, and
  // every predicate comes after its parent.
  if (d_used > 0 && d_nodes[0] == root) {
    root = rf<Predicate>();
    emptyHandedOut();
  } else {
    adopt(root);
  }
}

void PredicatePool::emptyHandedOut() {
  std::size_t const used = d_used;
  std::size_t kept = 0;
  bool held = false;
  // In the order made, so that a predicate is looked at after its parent has let go of it: then
  // it is held by the pool alone unless somebody else holds it or a held parent still lists it.
  // No tree is walked: the predicates lie in a row, fetched from memory ahead of their turn (the
  // last tree is cold by now).
  for (std::size_t i = 0; i < used; ++i) {
    if (i + s_lookAhead < used)
      __builtin_prefetch(d_nodes[i + s_lookAhead].get());
    if (i + s_lookAhead / 2 < used)
      __builtin_prefetch(d_nodes[i + s_lookAhead / 2]->d_nodes.data());
    Predicate* predicate = d_nodes[i].get();
    if (predicate->getRefCount() == 1) {
      predicate->d_nodes.clear();
      ++kept;
    } else {
      // It stays as it is with its holders, and so do the predicates below it.
      d_nodes[i] = rf<Predicate>();
      held = true;
    }
  }
  if (held)
    d_nodes.erase(std::remove(d_nodes.begin(), d_nodes.begin() + used, rf<Predicate>()),
                  d_nodes.begin() + used);
  Predicate::s_predCount -= static_cast<int>(kept);
  d_used = 0;
}

void PredicatePool::adopt(rf<Predicate>& root) {
  // Only the caller's reference: nobody else can see the predicate or, through it, its children.
  if (root->getRefCount() == 1 && d_nodes.size() < s_capacity) {
    // Level by level, the kept ones serving as the queue.
    std::size_t next = d_nodes.size();
    d_nodes.push_back(root);
    while (next < d_nodes.size()) {
      Predicate& kept = *d_nodes[next++];
      for (auto const& child : kept.d_nodes)
        if (child->getRefCount() == 1 && d_nodes.size() < s_capacity)
          d_nodes.push_back(static_cast<Predicate*>(child.get()));
      // The kept ones stay with the pool; the others go to their other holders or, beyond the
      // pool's capacity, away.
      kept.d_nodes.clear();
      --Predicate::s_predCount;
    }
  }
  root = rf<Predicate>();
}

rf<Predicate> PredicatePool::make(std::string&& name, int type) {
  if (d_used == d_nodes.size() && d_nodes.size() >= s_capacity)
    return new Predicate(std::move(name), type);
  return take(name.data(), name.size(), type);
}

Predicate* PredicatePool::makeNew(char const* name, std::size_t length, int type) {
  Predicate* made = new Predicate(std::string(name, length), type);
  if (d_nodes.size() < s_capacity) {
    d_nodes.push_back(made);
    d_used = d_nodes.size();
  }
  return made;
}

} // namespace nalt

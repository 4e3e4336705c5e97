#include "Predicate/PredicatePool.hh"

namespace nalt {

PredicatePool::~PredicatePool() {
  // Their destructors take them off the live count once more.
  Predicate::s_predCount += static_cast<int>(d_kept.size());
}

void PredicatePool::recycle(rf<Predicate>& root) {
  // Only the caller's reference: nobody else can see the predicate or, through it, its children.
  if (root->getRefCount() == 1 && d_kept.size() < s_capacity) {
    // Level by level, the kept ones serving as the queue: a level's predicates are fetched from
    // memory together instead of each waiting for the one before it (the last tree is cold by now).
    std::size_t next = d_kept.size();
    d_kept.push_back(root);
    while (next < d_kept.size()) {
      // The children of one a few places on, whose list has arrived by now.
      if (next + s_lookAhead < d_kept.size())
        for (auto const& child : d_kept[next + s_lookAhead]->d_nodes)
          __builtin_prefetch(child.get());
      keepChildren(*d_kept[next++]);
    }
  }
  root = rf<Predicate>();
}

void PredicatePool::keepChildren(Predicate& kept) {
  for (auto const& child : kept.d_nodes)
    if (child->getRefCount() == 1 && d_kept.size() < s_capacity) {
      Predicate* predicate = static_cast<Predicate*>(child.get());
      // Its own children are looked at once this level is done, its name written when it is made
      // again (it may lie in the next cache line).
      __builtin_prefetch(predicate->d_nodes.data());
      __builtin_prefetch(&predicate->d_name);
      d_kept.push_back(predicate);
    }
  // The kept ones stay with the pool; the others go to their other holders or, beyond the
  // pool's capacity, away.
  kept.d_nodes.clear();
  --Predicate::s_predCount;
}

rf<Predicate> PredicatePool::make(std::string&& name, int type) {
  if (d_kept.empty())
    return new Predicate(std::move(name), type);
  return make(name.data(), name.size(), type);
}

rf<Predicate> PredicatePool::make(char const* name, std::size_t length, int type) {
  if (d_kept.empty())
    return new Predicate(std::string(name, length), type);
  rf<Predicate> result = d_kept.back();
  d_kept.pop_back();
  // The ones made a few calls from now: those beyond the last tree's may not have been touched for
  // a while (a message larger than the last).
  if (d_kept.size() > s_lookAhead) {
    Predicate* later = d_kept[d_kept.size() - 1 - s_lookAhead].get();
    __builtin_prefetch(later);
    __builtin_prefetch(&later->d_name);
  }
  ++Predicate::s_predCount;
  // Appending to the emptied name copies without assign's checks for overlapping text.
  result->d_name.clear();
  result->d_name.append(name, length);
  result->d_type = type;
  return result;
}

} // namespace nalt

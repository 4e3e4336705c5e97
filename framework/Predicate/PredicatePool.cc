#include "Predicate/PredicatePool.hh"

namespace nalt {

PredicatePool::~PredicatePool() {
  // Their destructors take them off the live count once more.
  Predicate::s_predCount += static_cast<int>(d_kept.size());
}

void PredicatePool::recycle(rf<Predicate>& root) {
  // Only the caller's reference: nobody else can see the predicate or, through it, its children.
  if (root->getRefCount() == 1 && d_kept.size() < s_capacity) {
    d_kept.push_back(root);
    keepChildren(*root);
  }
  root = rf<Predicate>();
}

void PredicatePool::keepChildren(Predicate& kept) {
  for (auto const& child : kept.d_nodes)
    if (child->getRefCount() == 1 && d_kept.size() < s_capacity) {
      Predicate* predicate = static_cast<Predicate*>(child.get());
      d_kept.push_back(predicate);
      keepChildren(*predicate);
    }
  // The kept ones stay with the pool; the others go to their other holders or, beyond the
  // pool's capacity, away.
  kept.d_nodes.clear();
  --Predicate::s_predCount;
}

rf<Predicate> PredicatePool::make(std::string&& name, int type) {
  if (d_kept.empty())
    return new Predicate(std::move(name), type);
  rf<Predicate> result = d_kept.back();
  d_kept.pop_back();
  ++Predicate::s_predCount;
  result->d_name = name;
  result->d_type = type;
  return result;
}

} // namespace nalt

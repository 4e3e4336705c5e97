#ifndef NALT_BODYWALK_HH
#define NALT_BODYWALK_HH

#include "BodyPart/BodyPart.hh"

#include <deque>

namespace nalt {

/// Visits the limbs of the tree at `start` breadth first; a joint stands for the part it carries.
template <class F>
void forEachLimb(rf<BodyPart> const& start, F visit) {
  std::deque<BodyPart*> queue{start.get()};
  while (!queue.empty()) {
    BodyPart* part = queue.front();
    queue.pop_front();
    while (Joint* joint = dynamic_cast<Joint*>(part))
      part = joint->d_child.get();
    Limb* limb = dynamic_cast<Limb*>(part);
    if (!limb)
      continue;
    visit(*limb);
    for (auto const& joint : limb->d_joints)
      queue.push_back(joint->d_child.get());
  }
}

} // namespace nalt

#endif

#ifndef VORN_DUMMY_HH
#define VORN_DUMMY_HH

#include "Behavior/Behavior.hh"

#include <string>

namespace vorn {

/// A plain container for configured children: 5 steps of 5 slots, empty goals, always capable.
class Dummy : public nalt::Behavior {
public:
  Dummy(std::string const& id, std::string const& behaviorTreeId);
  ~Dummy() override;
};

} // namespace vorn

#endif

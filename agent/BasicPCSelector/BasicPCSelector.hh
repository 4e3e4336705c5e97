#ifndef VORN_BASICPCSELECTOR_HH
#define VORN_BASICPCSELECTOR_HH

#include "PCSelector/PCSelector.hh"

namespace vorn {

/// The player class in use is simply the last one set: start-up sets the shirt number, the role
/// listener and the role assignment change it.
class BasicPCSelector : public nalt::PCSelector {
public:
  unsigned getPlayerClass() override { return d_index; }
  void setPlayerClass(unsigned index) override { d_index = index; }

private:
  unsigned d_index = 0;
};

} // namespace vorn

#endif

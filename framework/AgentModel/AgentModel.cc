#include "AgentModel/AgentModel.hh"

namespace nalt {

AgentModel::AgentModel() : d_unum(0) {}

} // namespace nalt

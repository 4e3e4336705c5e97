#include "Debugger/Debugger.hh"

namespace nalt {

Debugger::~Debugger() = default;

} // namespace nalt

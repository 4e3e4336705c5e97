#ifndef TESTS_SUPPORT_PLAYERMODELS_HH
#define TESTS_SUPPORT_PLAYERMODELS_HH

#include <string>

namespace testsupport {

/// The process-wide objects a player's models need, as start-up builds them: the shipped
/// configuration, the Cochlea (knowing our team name), an RC3DClock, the WorldModel, the AgentModel
/// with its body and shirt number, and a recording debugger.
void setUpModels(unsigned unum, std::string const& team);

/// One cycle's decoding as the main loop runs it before the localiser: parse, Cochlea, Clock,
/// WorldModel, AgentModel.
void decodeCycle(std::string const& message);

} // namespace testsupport

#endif

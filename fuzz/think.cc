// The player's whole cycle over an arbitrary sequence of server messages: the models as the main loop
// updates them, then the player's think (possession, roles, what was heard from the team, the player
// class's behaviours, the gait) and the commands it queues for the server. Every command that would
// leave is checked as the server would read it.
//
// Layout of an input: the first byte chooses the configuration (bit 0x10: the team that plays its
// places, with the goalkeeper's role assignment and broadcasts; else the shipped one) and the shirt number
// given on the command line (the low four bits modulo 12; 0 lets the server assign one); the rest is
// one server message a line. As in the run, messages are read until a shirt number is known or ten
// were counted, then the player starts up and every further line is one cycle (at most s_maxCycles).
//
// Every input starts the player afresh (its start-up runs again; each configuration is parsed once), so
// that a finding replays alone. The data link's connection attempt is refused
// here without reaching the network: a collector another program runs on this machine must not see
// the fuzzer.
//
// Checked besides the sanitizers, on every command the cycle queues: a known effector with finite
// numbers, hinge and universal joint speeds within the server's limit (6.1395 rad/s as written), beams
// finite and where the server places a player (x from -15 to 0, y from -10 to 10), say texts the
// server passes on whole (1 to 20 printable characters, none of blank, parentheses or quotes).
#include "AgentModel/AgentModel.hh"
#include "BehaviorFactory/BehaviorFactory.hh"
#include "BodyPart/BodyPart.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "FuzzSupport.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/Localizer.hh"
#include "PortableParser/PortableParser.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "Util/Util.hh"
#include "VornAgent/VornAgent.hh"
#include "WorldModel/WorldModel.hh"
#include "support/SilentPlayer.hh"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <vector>

using fuzzsupport::Lines;
using fuzzsupport::require;
using fuzzsupport::shakeHands;

/// Every connection attempt of the process is refused: the only one a cycle makes is the data link's.
extern "C" int connect(int, sockaddr const*, socklen_t) {
  errno = ECONNREFUSED;
  return -1;
}

namespace {

/// Cycles after the start-up; the rest of an input is ignored. A handful reaches the behaviours'
/// states (beamed, walking, heard) while keeping an input cheap under the sanitizers.
int const s_maxCycles = 6;

/// The largest joint speed as written: the limit in radians per second, rounded to the five
/// significant digits a command carries.
double const s_maxWireSpeed = 6.13955;

/// The server link without a server: what a cycle queues stays here to be checked.
class Outbox : public nalt::AgentSocketComm {
public:
  std::string take() {
    std::string text;
    while (!d_outputQueue.empty()) {
      text += d_outputQueue.front()->toString();
      d_outputQueue.pop_front();
    }
    return text;
  }
};

/// A number as the server reads it: the whole word, in the "C" locale.
bool readNumber(std::string const& word, double& value) {
  std::istringstream in(word);
  in.imbue(std::locale::classic());
  if (!(in >> value) || in.peek() != std::char_traits<char>::eof())
    // Not-a-number and infinities are written as words no stream reads back: not numbers either.
    return false;
  return true;
}

bool sayable(std::string const& text) {
  if (text.empty() || text.size() > 20)
    return false;
  for (char c : text)
    if (c <= ' ' || c > '~' || c == '(' || c == ')' || c == '"' || c == '\'')
      return false;
  return true;
}

/// One command: its name and its words.
struct Command {
  std::string name;
  std::vector<std::string> words;
};

/// The commands of a cycle's text, "(name word ...)" each, blanks between them allowed.
std::vector<Command> commandsOf(std::string const& text) {
  std::vector<Command> commands;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    require(text[at] == '(', "a command does not start with a parenthesis");
    std::size_t end = text.find(')', at);
    require(end != std::string::npos, "a command is not closed");
    require(text.find('(', at + 1) > end, "a command holds a parenthesis");
    std::istringstream words(text.substr(at + 1, end - at - 1));
    Command command;
    words >> command.name;
    for (std::string word; words >> word;)
      command.words.push_back(word);
    commands.push_back(command);
    at = end + 1;
  }
  return commands;
}

void checkCommands(std::string const& text, std::set<std::string> const& hinges,
                   std::set<std::string> const& universals) {
  for (Command const& command : commandsOf(text)) {
    std::vector<double> numbers;
    if (command.name != "say")
      for (std::string const& word : command.words) {
        double value = 0;
        require(readNumber(word, value) && std::isfinite(value),
                "a command carries a number that is not finite");
        numbers.push_back(value);
      }
    if (command.name == "say") {
      require(command.words.size() == 1 && sayable(command.words[0]),
              "a say text the server would not pass on");
    } else if (command.name == "beam") {
      require(numbers.size() == 3, "a beam without three numbers");
      require(numbers[0] >= -15 && numbers[0] <= 0 && numbers[1] >= -10 && numbers[1] <= 10,
              "a beam off the own half of the field");
    } else if (command.name == "syn") {
      require(numbers.empty(), "a syn with words");
    } else {
      bool hinge = hinges.count(command.name) != 0;
      require(hinge || universals.count(command.name) != 0, "a command the server does not know");
      require(numbers.size() == (hinge ? 1u : 2u), "a joint command with the wrong count of speeds");
      for (double speed : numbers)
        require(std::abs(speed) <= s_maxWireSpeed, "a joint speed above the server's limit");
    }
  }
}

/// What the loop does with an error of a cycle's step: reports it and goes on. Only the sanitizers and
/// the command checks stop the fuzzer.
template <class Step>
void guarded(Step step) {
  try {
    step();
  } catch (nalt::NaltException* e) {
    fuzzsupport::takeText(e);
  } catch (std::exception const&) {
  }
}

/// The start of a cycle: the message as the link hands it on, then the models as the loop updates them.
void perceive(nalt::PortableParser& parser, std::uint8_t const* line, std::size_t length) {
  nalt::rf<nalt::Predicate> message = fuzzsupport::parse(parser, line, length);
  guarded([&] {
    nalt::SCochlea::getInstance().update(message);
    nalt::SClock::getInstance().update();
    nalt::SWorldModel::getInstance().update();
    nalt::SAgentModel::getInstance().update();
  });
}

/// The configuration of the input's choice. Each is read once and kept, with what was asked of it, while
/// the other one is in use: inputs switch between them at will, and reading the file and answering
/// each behaviour's queries afresh would cost most of an input.
void useConfiguration(bool teamPlay) {
  static int s_loaded = -1;
  static nalt::Conf* s_other = nullptr;
  if (s_loaded == int(teamPlay))
    return;
  nalt::Conf* const chosen = s_other;
  s_other = nalt::SConf::exchange(nullptr);
  if (chosen) {
    nalt::SConf::exchange(chosen);
  } else {
    nalt::SConf::initialize();
    if (teamPlay)
      nalt::SConf::getInstance().parseConf(std::string(NALT_TEST_DATA_DIR) + "/teamplay/team.xml");
    nalt::SConf::getInstance().keepSelections(true);
  }
  s_loaded = teamPlay;
}

/// The effector names of the body's joints, by kind.
void effectors(std::set<std::string>& hinges, std::set<std::string>& universals) {
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  for (int j = 0; j < nalt::Types::NJOINTS; ++j)
    if (nalt::rf<nalt::Joint> joint = body.getJoint(static_cast<nalt::Types::Joint>(j))) {
      if (joint->d_type == nalt::Types::HINGE_JOINT)
        hinges.insert(joint->d_effector);
      else if (joint->d_type == nalt::Types::UNIVERSAL_JOINT)
        universals.insert(joint->d_effector);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size == 0)
    return 0;
  useConfiguration((data[0] & 0x10) != 0);
  unsigned const given = (data[0] & 0x0f) % 12;
  // The models start as for a shirt number; the one the command line gave (0: none) follows.
  testsupport::startSilentPlayer(given == 0 ? 1 : given, "TeamA");
  nalt::SAgentModel::getInstance().setUnum(given);
  nalt::SAgentSocketComm::initialize<Outbox>();
  nalt::SBehaviorFactory::initialize();
  nalt::SCerebellum::initialize();
  vorn::Util::s_possessor.destroy();
  vorn::Util::s_avoidFactors.clear();

  Lines lines(data + 1, size - 1);
  nalt::PortableParser parser;
  std::uint8_t const* line;
  std::size_t length;

  nalt::Cochlea& cochlea = nalt::SCochlea::getInstance();
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();
  if (!shakeHands(lines, [&](std::uint8_t const* l, std::size_t n) { perceive(parser, l, n); }))
    return 0;
  try {
    unsigned assigned = nalt::HumanoidAgent::assignedUnum(cochlea.getInfo(nalt::Cochlea::iUnum)[0]);
    if (assigned != 0)
      body.setUnum(assigned);
  } catch (std::runtime_error const&) {
    // A shirt number the run could not start with: the run ends there.
    return 0;
  }
  if (body.getUnum() == 0)
    return 0;
  // One player object serves every input: its start-up (init) builds everything a run keeps afresh,
  // and what the object itself holds is the data link (refused here) and what every cycle
  // overwrites before use (the player class, the gatherer's names). Made once, it spares each input
  // the link's buffers. Both configurations start every shirt number: a start-up error is a fault.
  static vorn::VornAgent* const s_agent = new vorn::VornAgent("TeamA", "", "127.0.0.1", 3100, 0);
  vorn::VornAgent* const agent = s_agent;
  try {
    agent->init();
    nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
    localizer.init();
    body.update();
    localizer.update();
  } catch (nalt::NaltException* e) {
    std::fprintf(stderr, "start-up: %s\n", fuzzsupport::takeText(e).c_str());
    require(false, "the start-up failed");
  } catch (std::exception const& e) {
    std::fprintf(stderr, "start-up: %s\n", e.what());
    require(false, "the start-up failed");
  }

  std::set<std::string> hinges;
  std::set<std::string> universals;
  effectors(hinges, universals);
  auto& outbox = static_cast<Outbox&>(nalt::SAgentSocketComm::getInstance());
  // What start-up queued is not the cycle's.
  outbox.take();

  nalt::Localizer& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  for (int cycles = 0; cycles < s_maxCycles && lines.next(line, length); ++cycles) {
    perceive(parser, line, length);
    guarded([&] {
      localizer.update();
      body.predict();
    });
    guarded([&] { agent->think(); });
    checkCommands(outbox.take(), hinges, universals);
  }
  return 0;
}

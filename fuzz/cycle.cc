// The whole per-cycle chain of a player over an arbitrary sequence of server messages: each line of the
// input is one message, parsed as the server link parses it (a message the parser refuses is handed on
// as the link hands it on, the partly built list) and taken in as the main loop takes it in.
//
// First the handshake: the Cochlea, the Clock and the WorldModel read messages until one assigns a
// shirt number or ten have been counted, then the handshake's shirt-number step decides (its errors
// end the input, as they end a run). Then the localiser is built and every further message is one
// cycle (at most four): Cochlea, Clock, WorldModel, AgentModel update, Kalman localiser, AgentModel
// prediction. A line "!beam X Y A" hands the localiser a beam instead, as the beam behaviour does.
//
// Layout of an input: the first byte is the shirt number given on the command line (its value modulo
// 12; 0 lets the server assign one); the rest is the lines.
//
// Checked besides the sanitizers: no model update throws anything (only the parser's errors are a
// cycle's documented ones), and every estimate stays finite: after every cycle the localiser's frames,
// our own and the ball's estimates, the game state's times and the body model's joint angles, limb
// transforms, centre of mass and sensors; at the end every record's global, local and observed
// Gaussians, body parts and facing (a value that is not finite stays so).
#include "AgentModel/AgentModel.hh"
#include "BodyPart/BodyPart.hh"
#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"
#include "Conf/Conf.hh"
#include "Event/Event.hh"
#include "FuzzSupport.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/KalmanLocalizer.hh"
#include "NaltException/NaltException.hh"
#include "PortableParser/PortableParser.hh"
#include "SocketComm/AgentSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

using fuzzsupport::Lines;
using fuzzsupport::parse;
using fuzzsupport::require;
using fuzzsupport::shakeHands;

namespace {

/// Lines taken after the handshake; the rest of an input is ignored. A cycle costs much under the
/// sanitizers, and a few cycles reach every state that many do.
int const s_maxCycles = 4;

// Only clang's fuzzer build traces comparisons.
#if defined(__clang__)
#define NALT_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define NALT_NO_COVERAGE
#endif

/// Whether every number of m is finite. Kept out of the fuzzer's comparison tracing, which would
/// otherwise cost more than the cycle checked.
template <class M>
NALT_NO_COVERAGE bool finiteValues(M const& m) {
  double const* values = m.data();
  for (Eigen::Index i = 0; i < m.size(); ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

bool finite(nalt::rf<nalt::Distribution> const& estimate) {
  return !estimate || (finiteValues(estimate->getMu()) && finiteValues(estimate->getSigma()));
}

/// The frames and our own and the ball's estimates, which a beam sets afresh: after every cycle.
void checkFrames(nalt::KalmanLocalizer const& localizer) {
  require(finiteValues(localizer.getGlobalTransformation().matrix()),
          "the global transformation is not finite");
  require(finiteValues(localizer.getLocalTransformation().matrix()),
          "the local transformation is not finite");
  require(finiteValues(localizer.getGlobalRotation().matrix()), "the torso orientation is not finite");
  require(std::isfinite(localizer.getHeadingVariance()), "the heading's variance is not finite");
  for (auto const& object :
       {nalt::rf<nalt::ObjectInfo>(localizer.getMe()), nalt::rf<nalt::ObjectInfo>(localizer.getBall())})
    require(finite(object->globalDistribution) && finite(object->localDistribution),
            "our own or the ball's estimate is not finite");
}

/// Every record: at the end of the input (nothing but a beam makes an estimate finite again, and a
/// beam sets only our own and the ball's).
void checkLocalizer(nalt::KalmanLocalizer const& localizer) {
  checkFrames(localizer);
  for (auto const& object : localizer.getObjects()) {
    require(finite(object->globalDistribution), "a global estimate is not finite");
    require(finite(object->localDistribution), "a local estimate is not finite");
    require(finite(object->observation), "an observation is not finite");
    require(finite(object->globalObservation), "a field-frame observation is not finite");
  }
  for (auto const& player : localizer.getPlayers()) {
    for (int part = 0; part < 4; ++part)
      require(finiteValues(player->bodyPartsLocal[part]) && finiteValues(player->bodyPartsGlobal[part]),
              "a body part of a player is not finite");
    require(finiteValues(player->facing), "a player's facing is not finite");
  }
}

void checkModels() {
  nalt::WorldModel const& world = nalt::SWorldModel::getInstance();
  require(std::isfinite(world.getTime()) && std::isfinite(world.getGameTime()) &&
              std::isfinite(world.getFirstTime()),
          "a time of the game state is not finite");
  nalt::AgentModel const& body = nalt::SAgentModel::getInstance();
  require(finiteValues(body.getJointAngles()), "a joint angle is not finite");
  for (auto const& limb : body.getLimbMap())
    require(finiteValues(limb.second->d_transform.matrix()), "a limb transform is not finite");
  require(finiteValues(body.getCOM()), "the centre of mass is not finite");
  require(finiteValues(body.getGyro()) && finiteValues(body.getAcc()), "a body sensor is not finite");
  require(finiteValues(body.getFootForceLeft()) && finiteValues(body.getFootForceRight()) &&
              finiteValues(body.getFootContactLeft()) && finiteValues(body.getFootContactRight()),
          "a foot force is not finite");
}

/// Runs what a cycle runs outside the parser; anything it throws is a fault.
template <class Step>
void mustNotThrow(Step step) {
  try {
    step();
  } catch (nalt::NaltException* e) {
    std::string text = fuzzsupport::takeText(e);
    std::fprintf(stderr, "NaltException: %s\n", text.c_str());
    require(false, "a model update threw");
  } catch (std::exception const& e) {
    std::fprintf(stderr, "exception: %s\n", e.what());
    require(false, "a model update threw");
  }
}

bool isBeam(std::uint8_t const* line, std::size_t length, Eigen::Vector3d& beam) {
  static std::string const prefix = "!beam ";
  if (length < prefix.size() || std::string(line, line + prefix.size()) != prefix)
    return false;
  std::string text(line + prefix.size(), line + length);
  char const* at = text.c_str();
  for (int i = 0; i < 3; ++i) {
    char* end;
    beam(i) = std::strtod(at, &end);
    at = end;
  }
  return true;
}

/// The models of a player that does not think: everything start-up builds but the link's socket.
struct Player {
  Player(unsigned unum) {
    // The configuration and the body are built once: the body keeps nothing from one input to the
    // next that the next could see (its joints and sensors are read afresh from every message, and
    // the gyro interval of an input's first reading is never integrated). Every input starts from a
    // copy of the Cochlea that knows the body's joint names, and from a new clock and game state.
    static bool const s_once = [] {
      nalt::SConf::initialize();
      nalt::SAgentSocketComm::initialize();
      nalt::SCochlea::initialize();
      nalt::SCochlea::getInstance().setTeamName("TeamA");
      nalt::SAgentModel::initialize();
      nalt::SAgentModel::getInstance().initBody();
      s_cochlea = new nalt::Cochlea(nalt::SCochlea::getInstance());
      return true;
    }();
    (void)s_once;
    nalt::SCochlea::getInstance() = *s_cochlea;
    nalt::SClock::initialize<nalt::RC3DClock>();
    nalt::SWorldModel::initialize();
    nalt::SWorldModel::getInstance().setTeamName("TeamA");
    nalt::SAgentModel::getInstance().setUnum(unum);
  }

  ~Player() { nalt::Singleton<nalt::Localizer>::destroy(); }

  void decode(nalt::rf<nalt::Predicate> const& message) {
    mustNotThrow([&] {
      nalt::SCochlea::getInstance().update(message);
      nalt::SClock::getInstance().update();
      nalt::SWorldModel::getInstance().update();
    });
  }

  static nalt::Cochlea* s_cochlea;
};

nalt::Cochlea* Player::s_cochlea = nullptr;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  if (size == 0)
    return 0;
  Player player(data[0] % 12);
  Lines lines(data + 1, size - 1);
  nalt::PortableParser parser;
  std::uint8_t const* line;
  std::size_t length;
  Eigen::Vector3d beam;

  nalt::Cochlea& cochlea = nalt::SCochlea::getInstance();
  nalt::AgentModel& body = nalt::SAgentModel::getInstance();
  if (!shakeHands(lines, [&](std::uint8_t const* l, std::size_t n) {
        if (!isBeam(l, n, beam))
          player.decode(parse(parser, l, n));
      }))
    return 0;
  try {
    unsigned assigned = nalt::HumanoidAgent::assignedUnum(cochlea.getInfo(nalt::Cochlea::iUnum)[0]);
    if (assigned != 0)
      body.setUnum(assigned);
    if (body.getUnum() == 0)
      return 0;
    nalt::Singleton<nalt::Localizer>::initialize<nalt::KalmanLocalizer>();
  } catch (std::runtime_error const&) {
    // A shirt number the run could not start with: the run ends there.
    return 0;
  }
  auto& localizer = static_cast<nalt::KalmanLocalizer&>(nalt::Singleton<nalt::Localizer>::getInstance());
  mustNotThrow([&] {
    localizer.init();
    body.update();
    localizer.update();
  });
  checkLocalizer(localizer);

  for (int cycles = 0; cycles < s_maxCycles && lines.next(line, length); ++cycles) {
    if (isBeam(line, length, beam)) {
      mustNotThrow([&] { localizer.onBeam(new nalt::BeamEvent(beam)); });
    } else {
      nalt::rf<nalt::Predicate> message = parse(parser, line, length);
      player.decode(message);
      mustNotThrow([&] {
        body.update();
        localizer.update();
        body.predict();
      });
    }
    checkFrames(localizer);
    checkModels();
  }
  checkLocalizer(localizer);
  return 0;
}

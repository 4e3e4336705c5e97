/*
 * Drives an agent through repeated timed runs as a state machine: update chooses the state from
 * WorldModel time, and achieveGoal issues that state's commands. Monitor commands queued by
 * achieveGoal leave with the send of the next update, so the two have to alternate, update first.
 * With the default 10 s run, a first update at 100 s selects RESET at once, the run starts at 102,
 * ends by 112, the next reset follows at 114 and the next start at 116. Subclass hooks run inside
 * both methods.
 */
#include "Behavior/Trainer/Trainer.hh"

#include "AgentModel/AgentModel.hh"
#include "Behavior/Beam.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Event/Event.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "Localizer/Localizer.hh"
#include "SocketComm/TrainerSocketComm.hh"
#include "WorldModel/WorldModel.hh"

#include <arpa/inet.h>
#include <cstdlib>
#include <iostream>
#include <netdb.h>
#include <sys/time.h>
#include <unistd.h>

namespace nalt {

namespace {

/// This machine's IPv4 address by its host name; the loopback address when it has none.
std::string localAddress() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0)
    return "127.0.0.1";
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
    return "127.0.0.1";
  // Preset to loopback, so the text is still a usable address if inet_ntop fails and leaves it
  // alone.
  char text[INET_ADDRSTRLEN] = "127.0.0.1";
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
  freeaddrinfo(found);
  return text;
}

/// A value between min and max from the process's random generator.
double drawBetween(double min, double max) {
  // Equal bounds give exactly min, which is how the default ranges yield fixed start values. For
  // -1 and 1, a draw of 1073741824 gives 0.
  return min + std::rand() * (max - min) / 2147483648.0;
}

} // namespace

Trainer::Trainer(std::string const& id, std::string const& behaviorTreeId)
    : Behavior("Trainer", id, behaviorTreeId), d_state(PAUSE), d_runCount(0), d_ballStartPosMin(0, 0, 0.4),
      d_ballStartPosMax(0, 0, 0.4), d_ballStartVelMin(0, 0, 0), d_ballStartVelMax(0, 0, 0),
      d_agentStartPosMin(-1, 0, 0), d_agentStartPosMax(-1, 0, 0), d_ballStartPos(d_ballStartPosMin),
      d_ballStartVel(d_ballStartVelMin), d_agentStartPos(d_agentStartPosMin), d_runTime(10), d_runs(-1),
      d_runStart(-1), d_runDone(false), d_playMode(Types::PLAY_ON) {
  timeval now;
  gettimeofday(&now, nullptr);
  std::srand(static_cast<unsigned>(now.tv_sec));

  STrainerSocketComm::initialize();
  std::string host = getConfParam<std::string>("/host", std::string());
  STrainerSocketComm::getInstance().connect(host.empty() ? localAddress() : host);

  buildStepTree({1});

  // Read last, so that entries override the defaults set above; only the first settings node
  // counts.
  XMLNodeSet settings = SConf::getInstance().getParams(d_behaviorTreeId, d_id, "/settings");
  if (!settings.empty())
    applySettings(settings.front().getContent());
}

void Trainer::update() {
  Behavior::update();
  TrainerSocketComm& link = STrainerSocketComm::getInstance();
  link.send();
  link.receive();

  double const t = static_cast<float>(SWorldModel::getInstance().getTime());
  // The first reset comes at once, the first run 2 s later.
  if (d_runStart == -1)
    d_runStart = t - d_runTime - 2;

  switch (d_state) {
  case RESET:
    drawStartValues();
    d_state = BEAM;
    break;
  case BEAM:
    d_state = PLACE_BALL;
    break;
  case PLACE_BALL:
    d_state = SETTLE;
    [[fallthrough]];
  case SETTLE:
    // Runs start at a fixed period, however early the one before ended.
    if (t - d_runStart < d_runTime + 4)
      break;
    d_runStart = t;
    onRunStart();
    // Set after onRunStart, then checked at once: a hook that sets d_runDone ends the run in this
    // same update.
    d_state = RUN;
    [[fallthrough]];
  case RUN:
    if (d_runDone || t - d_runStart >= d_runTime) {
      d_state = END;
      onRunEnd();
    }
    break;
  case END:
    d_state = PAUSE;
    [[fallthrough]];
  case PAUSE:
    if (t - d_runStart >= d_runTime + 2)
      d_state = RESET;
    break;
  default:
    break;
  }
}

bool Trainer::achieveGoal() {
  TrainerSocketComm& link = STrainerSocketComm::getInstance();
  switch (d_state) {
  case RESET:
    ++d_runCount;
    // With d_runs at 3, the fourth reset raises the count to 4 and sets the flag, so three full
    // runs come first.
    if (d_runs > 0 && d_runCount > d_runs)
      HumanoidAgent::s_die = true;
    std::cout << "resetting!" << std::endl;
    link.setPlayMode(Types::BEFORE_KICKOFF);
    // The server adds the game time up over the runs: half time would come after 300 s of them.
    link.setTime(0);
    reset();
    // Cleared before the next run, since a flag left over from the last one would end it at its
    // first check.
    d_runDone = false;
    return true;
  case BEAM:
  case SETTLE:
    beam();
    resetJoints();
    return true;
  case PLACE_BALL:
    link.setBallPosVel(d_ballStartPos, d_ballStartVel);
    link.setPlayMode(d_playMode);
    resetJoints();
    return true;
  case RUN:
    onStep();
    return Behavior::achieveGoal();
  case END:
    link.setPlayMode(Types::GAME_OVER);
    resetJoints();
    return true;
  case PAUSE:
    resetJoints();
    return true;
  default:
    return true;
  }
}

void Trainer::resetJoints() {
  AgentModel const& body = SAgentModel::getInstance();
  Cerebellum& cerebellum = SCerebellum::getInstance();
  for (int j = 0; j < Types::NJOINTS; ++j) {
    Types::Joint joint = static_cast<Types::Joint>(j);
    if (rf<Joint> record = body.getJoint(joint))
      cerebellum.addAction(new MoveJointAction(joint, -0.1 * record->getAngle()));
  }
}

void Trainer::drawStartValues() {
  for (int i = 0; i < 3; ++i) {
    d_ballStartPos[i] = drawBetween(d_ballStartPosMin[i], d_ballStartPosMax[i]);
    d_ballStartVel[i] = drawBetween(d_ballStartVelMin[i], d_ballStartVelMax[i]);
    d_agentStartPos[i] = drawBetween(d_agentStartPosMin[i], d_agentStartPosMax[i]);
  }
}

void Trainer::beam() {
  // The localiser and the server command get the same converted position, so the estimate matches
  // where the player lands.
  Eigen::Vector3d position = Beam::whereTheServerPutsIt(d_agentStartPos);
  Singleton<Localizer>::getInstance().onBeam(new BeamEvent(position));
  SCerebellum::getInstance().addAction(new BeamAction(position));
}

} // namespace nalt

#ifndef VORN_VORNAGENT_HH
#define VORN_VORNAGENT_HH

#include "Cerebellum/Action.hh"
#include "Cerebellum/Cerebellum.hh"
#include "Formation/Formation.hh"
#include "HumanoidAgent/HumanoidAgent.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Ref/Ref.hh"
#include "RoleMatching/RoleMatching.hh"
#include "VornAgent/BehaviorGatherer.hh"
#include "VornAgent/FallNotes.hh"
#include "ka/AgentDataComm.hh"

#include <array>
#include <boost/asio/io_service.hpp>
#include <map>
#include <string>

namespace vorn {

/// The player: the framework agent with the player's start-up (its localiser, formations,
/// behaviours, player classes, fitness, data link and gait) and its decision of every cycle.
class VornAgent : public nalt::HumanoidAgent {
public:
  /// The framework agent's values (an empty confFile: the built-in configuration; unum 0: the
  /// server assigns one). Opens nothing: the data link connects in init.
  VornAgent(std::string teamName, std::string confFile, std::string host, unsigned port, unsigned unum);
  ~VornAgent() override;

  /// Once, after the handshake: installs the localiser, registers every formation, behaviour,
  /// fitness and gait type under its name and builds what the configuration describes. Fewer player
  /// classes than players, and every configuration error, throw std::runtime_error.
  void init() override;
  /// One cycle's decision: the shared per-cycle state (possession, drawings, avoid factors), the
  /// fitness log, the role (worked out when distributed, then heard), the player class's "win" tree,
  /// the gait's joint speeds and the behaviours' actions, handed to the Cerebellum. A heard text
  /// that cannot be read is reported and the cycle goes on.
  void think() override;

  /// The player's picture of the world on the visualiser, while it is on: its own place, the ball
  /// and where it will rest, every live player and the landmarks seen this cycle (normally only
  /// while this player holds the ball; verbose: always, with the axes of its own frame).
  void debug();
  /// Takes the role a role-assignment message of its own team and side, heard this cycle, gives
  /// this player. A text that cannot be read throws std::runtime_error.
  virtual void listen();
  /// Distributed role assignment: works out the roles as the goalkeeper would (RoleMatching),
  /// keeps them in the role map and selects its own role when some role changed. The goalkeeper
  /// always selects class 1.
  virtual void getPosition();

  /// Takes the player class the selector names; a missing one is reported on standard error and the
  /// previous class stays.
  virtual void getPlayerClass();
  /// In play on and the own kick-off: the fitness values as one line, on standard output and over
  /// the data link when it is connected.
  virtual void logFitness();
  /// Runs the player class's "win" behaviour once with an empty goal; a failure is reported and
  /// resets it. With the debugger on, the names of the behaviours that reached their goal are
  /// drawn over the player.
  virtual void runBehaviorTree();
  /// The actions of the behaviours that made one this cycle, then the Cerebellum's output.
  virtual void sendActions();

  BehaviorGatherer const& getGatherer() const { return d_gatherer; }
  nalt::rf<nalt::NALTPlayerClass> getCurrentPlayerClass() const { return d_playerClass; }
  std::map<unsigned, unsigned> const& getRoles() const { return d_roles; }
  bool distributedFormation() const { return d_distributedFormation; }
  bool listenToBroadcast() const { return d_listenToBroadcast; }
  ka::AgentDataComm& getAgentDataComm() { return d_agentDataComm; }

  /// Where the data-link collector listens: this machine.
  static constexpr char const* s_dataLinkHost = "127.0.0.1";
  /// The largest joint speed sent, radians per 0.02 s cycle: the server's own limit.
  static constexpr double s_maxJointSpeed = nalt::Cerebellum::s_maxJointSpeed;

protected:
  /// Joint speeds of the gait, when it ran in this cycle.
  void sendGaitOutputs();
  /// With fall notes on: this cycle's behaviours, gait request and nearest opponent into the notes,
  /// and the note on standard error when the body tipped over.
  void noteFall(std::list<std::string> const& names);

  /// Connected only while the debugger is enabled or fall notes are on, and drained by every tree run.
  BehaviorGatherer d_gatherer;
  /// On when the environment has VORN_FALL_NOTES.
  bool d_fallNotesOn = false;
  FallNotes d_fallNotes;
  FallNotes::Cycle d_fallCycle;
  nalt::rf<nalt::NALTPlayerClass> d_playerClass;
  /// Shirt number to player-class index.
  std::map<unsigned, unsigned> d_roles;
  bool d_distributedFormation;
  bool d_listenToBroadcast;
  /// The data link's I/O service: never run (the link only writes).
  boost::asio::io_service d_ioService;
  ka::AgentDataComm d_agentDataComm;
  /// The fitness log's line, kept so that writing it needs no new storage.
  std::string d_fitnessLine;
  /// The distributed assignment's matching and the formations of its roles, kept so that a cycle
  /// allocates nothing.
  RoleMatching d_matching;
  nalt::rf<Formation> d_roleFormations[RoleMatching::s_maxPlayers + 1];
  /// The empty goal the "win" behaviour is given every cycle.
  nalt::rf<nalt::StateNode> d_winGoal;
  /// The gait's joint actions, handed to the Cerebellum every cycle the gait runs.
  std::array<nalt::rf<nalt::MoveJointAction>, nalt::Types::NJOINTS> d_gaitActions;
};

} // namespace vorn

#endif

#ifndef VORN_VORNAGENT_HH
#define VORN_VORNAGENT_HH

#include "HumanoidAgent/HumanoidAgent.hh"
#include "PlayerClass/PlayerClass.hh"
#include "Ref/Ref.hh"
#include "VornAgent/BehaviorGatherer.hh"
#include "ka/AgentDataComm.hh"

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
  /// One cycle's decision: the shared per-cycle state, the fitness log, the player class's "win"
  /// tree, the gait's joint speeds and the behaviours' actions, handed to the Cerebellum.
  void think() override;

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
  static constexpr double s_maxJointSpeed = 0.12279089419480906;

protected:
  /// Joint speeds of the gait, when it ran in this cycle.
  void sendGaitOutputs();

  /// Connected only while the debugger is enabled, and drained by every tree run.
  BehaviorGatherer d_gatherer;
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
};

} // namespace vorn

#endif

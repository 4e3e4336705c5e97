#ifndef NALT_WORLDMODEL_HH
#define NALT_WORLDMODEL_HH

#include "Singleton/Singleton.hh"
#include "Types/Types.hh"

#include <Eigen/Core>
#include <string>

namespace nalt {

/// The state of the game as the agent sees it: time, side, team-relative play mode, score,
/// kick-off, and the field's dimensions from the configuration.
class WorldModel {
public:
  /// Reads the configuration; a number of players outside 1..11 throws std::runtime_error.
  WorldModel();

  WorldModel(WorldModel const&) = delete;
  WorldModel& operator=(WorldModel const&) = delete;

  /// Once per cycle, after the Cochlea and the clock.
  void update();
  void updateGameState();

  double getTime() const { return d_time; }
  std::string const& getTeamName() const { return d_teamName; }
  void setTeamName(std::string const& name) { d_teamName = name; }
  /// The side the server has told us we play on, UNKNOWN_SIDE until then.
  Types::Side getSide() const { return d_side; }
  /// For tests and tools that play one side without the game state.
  void setSide(Types::Side side) { d_side = side; }
  Types::PlayMode getPlayMode() const { return d_playMode; }
  Types::PlayMode getPreviousPlayMode() const { return d_prevPlayMode; }
  double getGameTime() const { return d_gameTime; }
  double getPreviousGameTime() const { return d_prevGameTime; }
  double getGameTimeStep() const { return d_gameTimeStep; }
  double getFirstTime() const { return d_firstTime; }
  int getNumMessages() const { return d_numMessages; }
  /// The score: the server's where its game state carries one, else the goal modes counted.
  int getGoalsUs() const { return d_goalsUs; }
  int getGoalsThem() const { return d_goalsThem; }
  bool weGetKickOff() const { return d_weGetKickOff; }
  bool getHalftimeRestart() const { return d_halftimeRestart; }
  double getBallRadius() const { return d_ballRadius; }
  double getFieldLength() const { return d_fieldLength; }
  double getFieldWidth() const { return d_fieldWidth; }
  double getGoalWidth() const { return d_goalWidth; }
  double getGoalHeight() const { return d_goalHeight; }
  double getPenaltyXLength() const { return d_penaltyXLength; }
  double getPenaltyYLength() const { return d_penaltyYLength; }
  int getNumberOfPlayers() const { return d_numberOfPlayers; }

  /// How many other alive team mates are nearer to the agent-local point than the agent (0 or 1
  /// unless countAll); team mates are taken at height 0; with skipLying lying ones do not count.
  int otherTeamMateCloserTo(Eigen::Vector3d const& pos, bool skipLying, bool countAll);
  /// The same for the ball, in the ground plane.
  int otherTeamMateCloserToBall(bool skipLying, bool countAll);
  /// Distance, horizontal and vertical angle of the middle of the opponents' goal.
  Eigen::Vector3d getDirectionOfOpponentGoal() const;

  /// The team-relative form of a side-based play mode; while the side is unknown, the opponents'.
  static Types::PlayMode teamRelative(int playMode, Types::Side side);

private:
  double d_time;
  std::string d_teamName;
  bool d_halftimeRestart;
  double d_gameTime;
  double d_prevGameTime;
  double d_gameTimeStep;
  Types::PlayMode d_playMode;
  Types::PlayMode d_prevPlayMode;
  Types::Side d_side;
  int d_goalsUs;
  int d_goalsThem;
  double d_firstTime;
  int d_numMessages;
  bool d_weGetKickOff;
  double d_ballRadius;
  double d_fieldLength;
  double d_fieldWidth;
  double d_goalWidth;
  double d_goalHeight;
  double d_penaltyXLength;
  double d_penaltyYLength;
  int d_numberOfPlayers;
};

typedef Singleton<WorldModel> SWorldModel;

} // namespace nalt

#endif

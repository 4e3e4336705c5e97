#include "WorldModel/WorldModel.hh"

#include "Clock/Clock.hh"
#include "Cochlea/Cochlea.hh"

namespace nalt {

Types::PlayMode WorldModel::teamRelative(int playMode, Types::Side side) {
  switch (playMode) {
  case Types::KICKOFF_LEFT:
  case Types::FREEKICK_LEFT:
  case Types::GOAL_LEFT:
  case Types::GOAL_KICK_LEFT:
  case Types::CORNER_KICK_LEFT:
  case Types::KICKIN_LEFT:
    // Each left form is followed by its right form, then by the us and them forms.
    return static_cast<Types::PlayMode>(playMode + (side == Types::LEFT ? 2 : 3));
  case Types::KICKOFF_RIGHT:
  case Types::FREEKICK_RIGHT:
  case Types::GOAL_RIGHT:
  case Types::GOAL_KICK_RIGHT:
  case Types::CORNER_KICK_RIGHT:
  case Types::KICKIN_RIGHT:
    return static_cast<Types::PlayMode>(playMode + (side == Types::RIGHT ? 1 : 2));
  default:
    return static_cast<Types::PlayMode>(playMode);
  }
}

void WorldModel::update() {
  Clock& clock = Singleton<Clock>::getInstance();
  if (d_time == clock.getTime())
    return;
  ++d_numMessages;
  updateGameState();
}

void WorldModel::updateGameState() {
  Cochlea& cochlea = Singleton<Cochlea>::getInstance();
  double now = Singleton<Clock>::getInstance().getTime();

  // The server tells the side once, in the first game state after the init message.
  if (d_side == Types::UNKNOWN_SIDE && now - cochlea.getTimestamp(Cochlea::iTeam) < 0.005) {
    double side = cochlea.getInfo(Cochlea::iTeam)(0);
    if (side == Types::LEFT || side == Types::RIGHT)
      d_side = static_cast<Types::Side>(static_cast<int>(side));
  }

  // A game time of 0 stands for no game time in the message.
  double gameTime = cochlea.getInfo(Cochlea::iGameTime)(0);
  if (gameTime != 0) {
    d_prevGameTime = d_gameTime;
    d_gameTime = gameTime;
    d_gameTimeStep = d_gameTime - d_prevGameTime;
  }

  // The server's score is the score: a referee or a monitor may set it, which no goal mode shows.
  // It is told by side, so it can be read only once ours is known.
  ServerScore const& score = cochlea.getScore();
  bool scoreTold = score.left >= 0 && score.right >= 0;
  if (scoreTold && d_side != Types::UNKNOWN_SIDE) {
    d_goalsUs = d_side == Types::LEFT ? score.left : score.right;
    d_goalsThem = d_side == Types::LEFT ? score.right : score.left;
  }

  double mode = cochlea.getInfo(Cochlea::iPlayMode)(0);
  if (mode != 0 && mode >= Types::UNKNOWN_PLAYMODE && mode <= Types::GAME_OVER) {
    int serverMode = static_cast<int>(mode);
    Types::PlayMode held = d_playMode;
    d_prevPlayMode = d_playMode;
    d_playMode = teamRelative(serverMode, d_side);
    // Without the server's score, count a goal mode when it starts (it lasts several messages).
    if (!scoreTold && (serverMode == Types::GOAL_LEFT || serverMode == Types::GOAL_RIGHT) &&
        d_playMode != held) {
      if (d_playMode == Types::GOAL_US)
        ++d_goalsUs;
      else if (d_playMode == Types::GOAL_THEM)
        ++d_goalsThem;
    }
  }

  if (cochlea.getInfo(Cochlea::iNow)(0) != 0) {
    d_time = now;
    if (d_firstTime < 0)
      d_firstTime = now;
  }

  if (d_playMode == Types::BEFORE_KICKOFF) {
    if (d_halftimeRestart)
      d_weGetKickOff = d_side == Types::LEFT && (d_gameTime < 1 || (d_gameTime >= 300 && d_gameTime <= 301));
    else
      d_weGetKickOff =
          (d_side == Types::LEFT && d_gameTime == 0) || (d_side == Types::RIGHT && d_gameTime > 0);
  } else {
    d_weGetKickOff = d_playMode == Types::GOAL_THEM;
  }
}

} // namespace nalt

/*
 * Chooses a pass by scoring a fan of directions from the ball, then walks to the place from which
 * a kick sends it that way. getCapability does the choosing: it keeps a remembered pass while that
 * still holds, or else runs scan, which leaves the best index and score behind. generateGoal reads
 * that index and gives the walk goal for step 0 and the kick goal for the other step. Angles,
 * scores and receivers are parallel arrays with one entry per scanned direction, so an index is
 * valid in all three.
 */
#include "Behavior/Pass/Pass.hh"

#include "Behavior/Kick/Kick.hh"
#include "Predictor/Predictor.hh"
#include "Util/Util.hh"
#include "WalkDirectionGoal/WalkDirectionGoal.hh"

#include "Debugger/Debugger.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Shape/Shapes.hh"
#include "WorldModel/WorldModel.hh"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace vorn {

namespace {

Eigen::Vector4d const passColour(1, 0, 1, 1);

} // namespace

Pass::Pass(std::string const& id, std::string const& behaviorTreeId)
    : nalt::Behavior("Pass", id, behaviorTreeId), d_remembered(false),
      d_rememberedBall(Eigen::Vector3d::Zero()), d_bestScore(0), d_maxScoreIndex(-1),
      d_approachGoal(WalkDirectionGoal::slotGoal()), d_kickGoal({"DirX", "DirY", "DirZ"}) {
  buildStepTree({1, 1});
  d_range = getConfParam<double>("/range", 3);
  d_forwardDist = getConfParam<double>("/forwarddist", 1);
  d_walk = ApproachWalk::read(*this, "Pass");
  d_walk.requireBrakeDist("Pass");
  d_ballAvoidDist = getConfParam<double>("/ballavoiddistance", 0.25);
  d_kickDist = getConfParam<double>("/kickdistance", 4);
  // Every scanned pass divides by its length.
  if (!(d_kickDist > 0) || !std::isfinite(d_kickDist))
    throw std::runtime_error("Pass: kickdistance must be above 0.");
  d_scanAngle = getConfParam<double>("/scanangledeg", 220) / 180 * M_PI;
  int steps = getConfParam<int>("/scanstepcount", 40);
  // The count divides the scan angle and sizes the arrays below, so zero and negative values must
  // stop here, before the conversion to unsigned.
  if (steps < 1 || steps > MAX_SCAN_STEPS)
    throw std::runtime_error("Pass: scanstepcount must be between 1 and " + std::to_string(MAX_SCAN_STEPS) +
                             ", not " + std::to_string(steps) + ".");
  d_steps = static_cast<unsigned>(steps);
  // With the defaults, 220 degrees in 40 steps gives 5.5 degrees each: the angles run from -200 to
  // 14.5 degrees, and index 20 is exactly -90, along the field's +x.
  d_angleStep = d_scanAngle / d_steps;
  d_angles.resize(d_steps);
  d_scores.assign(d_steps, 0.0);
  d_receivers.resize(d_steps);
  // The fan is centred on the field's +x, the azimuth -pi/2.
  for (unsigned i = 0; i < d_steps; ++i)
    d_angles[i] = -d_scanAngle / 2 - M_PI / 2 + i * d_angleStep;

  // Until a pass is chosen: stand facing ahead, kick straight ahead.
  d_approachGoal.set(5, 1);
  d_kickGoal.set(1, 1);
}

Pass::~Pass() = default;

// Forgets only the permission to reuse the pass. The last index and goals stay, and the next query
// that gets as far as the pass choice scans afresh.
void Pass::reset() {
  nalt::Behavior::reset();
  d_remembered = false;
}

// Has a lasting effect besides its answer: a scan here replaces the pass that generateGoal will
// serve. The play mode, ball and team-mate tests come first and leave the stored pass untouched.
nalt::ConfidenceInterval Pass::getCapability(nalt::rf<nalt::StateNode>, nalt::rf<nalt::StateNode>) {
  using T = nalt::Types;
  switch (nalt::SWorldModel::getInstance().getPlayMode()) {
  case T::KICKOFF_THEM:
  case T::FREEKICK_THEM:
  case T::GOAL_KICK_THEM:
  case T::CORNER_KICK_THEM:
  case T::KICKIN_THEM:
  case T::KICKOFF_US:
    return capable(false);
  default:
    break;
  }
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::DynamicObjectInfo> ball = localizer.getBall();
  if (!ball->alive)
    return capable(false);

  // Near their goal, but not close enough to score from, is a place to shoot from rather than pass.
  Eigen::Vector3d rest = Predictor::ballEndPosLocal(true);
  Eigen::Vector3d goal = localizer.getTheirGoalMidpointLocal();
  goal.z() = 0;
  double toGoal = (rest - goal).norm();
  if (1.5 < toGoal && toGoal < 3.5)
    return capable(false);
  // The first count must be zero, while the second tolerates one team-mate.
  if (Util::otherTeamMateCloserTo(rest, true, 0.7, false) != 0 ||
      Util::otherTeamMateCloserTo(rest, false, 1.2, true) > 1)
    return capable(false);

  Eigen::Vector3d ballGlobal = ball->getPositionGlobal(true);
  // The index test must come before the call, which uses the index unchecked.
  if (d_remembered && d_maxScoreIndex != -1 && rememberedPassHolds(ballGlobal))
    return capable(true);
  d_remembered = false;

  scan(ballGlobal);
  Eigen::Vector3d ballLocal = ball->getPositionLocal(true);
  // Close to the ball the choice is held so that the agent does not switch targets during its last
  // steps; farther away each query that gets here scans again. The ball's place is recorded only
  // at a scan, so slow drift adds up until it passes the 0.5 m limit.
  if (std::hypot(ballLocal.x(), ballLocal.y()) < 0.8) {
    d_rememberedBall = ballGlobal;
    d_remembered = true;
  }
  return capable(d_bestScore > 0.2);
}

// Holds while the ball is within 0.5 m of where it was at the scan, the receiver is still tracked
// and the same direction scores at least 0.2 from the ball's present place.
bool Pass::rememberedPassHolds(Eigen::Vector3d const& ball) {
  if (!((d_rememberedBall - ball).norm() <= 0.5))
    return false;
  nalt::rf<nalt::PlayerInfo> const& receiver = d_receivers[d_maxScoreIndex];
  if (!receiver || !receiver->alive)
    return false;
  // The stored scan stays as it was: only whether the pass still holds is asked.
  nalt::rf<nalt::PlayerInfo> current;
  double score = calculatePassAngleScore(d_angles[d_maxScoreIndex], d_forwardDist, ball, d_kickDist, current);
  return score >= 0.2;
}

// Scores every direction against one picture taken up front, so the results are comparable. If no
// score is above 0 the index stays -1, which generateGoal takes as no pass.
void Pass::scan(Eigen::Vector3d const& ball) {
  d_bestScore = 0;
  d_maxScoreIndex = -1;
  d_picture.take(ball);
  for (unsigned i = 0; i < d_steps; ++i) {
    // The qualifier is needed: the local variable of the same name hides the method in its own
    // initialiser.
    double score = Pass::score(d_picture, d_angles[i], d_forwardDist, d_kickDist, d_receivers[i]);
    d_scores[i] = score;
    // The first of equal scores wins.
    if (score > d_bestScore) {
      d_bestScore = score;
      d_maxScoreIndex = static_cast<int>(i);
    }
  }
}

nalt::rf<nalt::StateNode> Pass::generateGoal(unsigned step, unsigned) {
  // Only a Pass whose last scan failed is asked (a parent keeping its committed choice): the goals
  // it gave last stand.
  if (d_maxScoreIndex == -1)
    return step == 0 ? d_approachGoal.goal() : d_kickGoal.goal();

  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ball = localizer.getBall()->getPositionGlobal(true);
  // The angle is fixed in the field but the ball is read anew, so the target moves along with the
  // ball. For a ball at (1, 0), an angle of -pi/2 and 4 m, it is (5, 0).
  Eigen::Vector3d target =
      ball + nalt::Math::polarToCartesian(Eigen::Vector3d(d_kickDist, d_angles[d_maxScoreIndex], 0));
  Eigen::Vector3d targetLocal = localizer.globalToLocal(target, false);
  if (nalt::Singleton<nalt::Debugger>::getInstance().isEnabled())
    drawPass(ball, target);

  if (step != 0) {
    // The goal carries the target point as seen from the agent, not a unit vector; Kick uses only
    // its azimuth.
    for (unsigned i = 0; i < 3; ++i)
      d_kickGoal.set(i, targetLocal(i));
    return d_kickGoal.goal();
  }
  return approachGoal(targetLocal, ball);
}

// Lets the kicks of the second step decide where to stand, then turns that place into a walk goal.
// The returned reference belongs to d_approachGoal, so the next approach goal overwrites what it
// shows.
nalt::rf<nalt::StateNode> const& Pass::approachGoal(Eigen::Vector3d const& target,
                                                    Eigen::Vector3d const& ball) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  Eigen::Vector3d ballLocal = localizer.getBall()->getPositionLocal(true);
  Eigen::Vector3d kickDir = Util::normalizedOr(target - ballLocal);
  Eigen::Vector3d position, faceDir;
  // Child 1 is the kick step and its child 0 the slot. A child there that is no Kick makes
  // selectKick throw, and an empty slot gives a zero position and facing.
  Kick::selectKick(d_tree->getChild(1)->getChild(0), ballLocal, kickDir, position, faceDir);

  WalkDirectionGoal walk;
  Util::checkAvoid(walk.dir, position, localizer.getBall(), d_ballAvoidDist);
  // No number reaches the walk that is not one: without a place to go, the agent stays.
  if (!walk.dir.allFinite())
    walk.dir.setZero();
  // Must follow the check above, since speed and facing are worked out from walk.dir.
  d_walk.toward(walk.dir, faceDir, walk.speed, walk.faceDir);

  nalt::Debugger& debugger = nalt::Singleton<nalt::Debugger>::getInstance();
  if (debugger.isEnabled()) {
    Eigen::Vector3d walkTarget = localizer.localToGlobal(walk.dir, true);
    debugger.draw(new nalt::Circle(walkTarget, 0.05, passColour, "Pass", 2.0f));
    debugger.draw(new nalt::Circle(ball, 0.03, passColour, "Pass", 2.0f));
    debugger.draw(new nalt::LineSegment(localizer.localToGlobal(Eigen::Vector3d::Zero(), true), walkTarget,
                                        passColour, "Pass", 2.0f));
  }
  return walk.writeTo(d_approachGoal);
}

// Needs a chosen pass: it indexes with d_maxScoreIndex and divides by d_bestScore. generateGoal's
// early return ensures both, because scan sets the index only together with a score above 0.
void Pass::drawPass(Eigen::Vector3d const& ball, Eigen::Vector3d const& target) const {
  nalt::Debugger& debugger = nalt::Singleton<nalt::Debugger>::getInstance();
  debugger.draw(new nalt::Circle(target, 0.05, passColour, "Pass", 2.0f));
  std::ostringstream score;
  score.imbue(std::locale::classic());
  // Cut, not rounded, to three decimals: 0.8567 shows as 0.856.
  score << std::trunc(d_bestScore * 1000) / 1000;
  debugger.draw(new nalt::Annotation(target, score.str(), Eigen::Vector4d(0, 0, 0, 1), "Pass"));
  // The receiver's line ends at this point, "/forwarddist" short of the target along the field's
  // x: a target at x 5 gives 4 by default.
  Eigen::Vector3d lead(target.x() - d_forwardDist, target.y(), target.z());
  debugger.draw(new nalt::Circle(lead, 0.05, passColour, "Pass", 2.0f));
  if (nalt::rf<nalt::PlayerInfo> const& receiver = d_receivers[d_maxScoreIndex])
    debugger.draw(new nalt::LineSegment(receiver->getPositionGlobal(true), lead, passColour, "Pass", 2.0f));
  // Draws a triangle one angle step wide for each direction that scored, more opaque the better it
  // is. With a best score of 0.8, a direction at 0.4 gets an opacity of 0.15 and the best one 0.3.
  for (unsigned i = 0; i < d_steps; ++i) {
    if (!(d_scores[i] > 0))
      continue;
    nalt::Polygon::Vertices corners;
    corners.push_back(ball);
    corners.push_back(
        ball + nalt::Math::polarToCartesian(Eigen::Vector3d(d_kickDist, d_angles[i] - d_angleStep / 2, 0)));
    corners.push_back(
        ball + nalt::Math::polarToCartesian(Eigen::Vector3d(d_kickDist, d_angles[i] + d_angleStep / 2, 0)));
    debugger.draw(
        new nalt::Polygon(corners, Eigen::Vector4d(1, 0, 1, 0.3 * d_scores[i] / d_bestScore), "Pass"));
  }
}

} // namespace vorn

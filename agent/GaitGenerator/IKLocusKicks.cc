// The configured kicks of the walking gait and the kick request: approach the ball to where a kick
// applies, then one long step with the kicking foot.
#include "GaitGenerator/IKLocusGaitGenerator.hh"

#include "ApproachWalk/ApproachWalk.hh"

#include "AgentModel/AgentModel.hh"
#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "Math/Math.hh"
#include "Util/Util.hh"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace vorn {

using nalt::Types;

namespace {

/// The first child element of node named name; the null node when there is none.
nalt::XMLNode child(nalt::XMLNode const& node, char const* name) {
  for (xmlNodePtr c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<char const*>(c->name), name) == 0)
      return nalt::XMLNode(c);
  return nalt::XMLNode();
}

/// A number as the kick table writes it: 0 where it does not read as one.
double number(std::string const& text) {
  return nalt::Conf::readValue(text, 0.0);
}

/// A kick's element and, where the body has one, its own numbers (Util::ownMotion of the kick's id),
/// whose children replace the element's children of the same name.
struct KickElement {
  nalt::XMLNode table;
  nalt::XMLNode own;

  nalt::XMLNode operator()(char const* name) const {
    nalt::XMLNode c = own ? child(own, name) : nalt::XMLNode();
    return c ? c : child(table, name);
  }
};

/// The attributes "x" and "y" of the child name (0 where absent), z 0.
Eigen::Vector3d planar(KickElement const& kick, char const* name) {
  nalt::XMLNode c = kick(name);
  if (!c)
    return Eigen::Vector3d::Zero();
  return Eigen::Vector3d(number(c.getProp("x")), number(c.getProp("y")), 0);
}

/// The text of the child name as a number; def when the child is absent.
double scalar(KickElement const& kick, char const* name, double def) {
  nalt::XMLNode c = kick(name);
  return c ? number(c.getContent()) : def;
}

std::string trimmed(std::string const& text) {
  char const* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool inBox(Eigen::Vector3d const& r, Eigen::Vector3d const& min, Eigen::Vector3d const& max) {
  return min.x() <= r.x() && r.x() <= max.x() && min.y() <= r.y() && r.y() <= max.y();
}

} // namespace

void IKLocusGaitGenerator::readKicks() {
  nalt::XMLNodeSet elements = nalt::SConf::getInstance().selectXPath("/conf/kicks/kick");
  if (elements.empty())
    throw std::runtime_error("(IKLocusGenerator) No kicks node found in configuration");
  unsigned index = 0;
  for (nalt::XMLNode element : elements) {
    ++index;
    Kick k;
    k.id = element.getProp("id");
    std::cout << "Found kick: " << reinterpret_cast<char const*>(element->name) << " " << k.id << std::endl;
    std::string where =
        "(IKLocusGenerator) /conf/kicks/kick[" + std::to_string(index) + "] (id '" + k.id + "')";
    // A body whose kick differs (wider hips) has its own numbers for it; the table is shared.
    KickElement entry{element, nalt::XMLNode()};
    std::string const own = Util::ownMotion(k.id);
    if (!own.empty())
      entry.own = nalt::SConf::getInstance().selectXPath(own).front();

    k.stanceFootMin = planar(entry, "stancefootmin");
    k.stanceFootMax = planar(entry, "stancefootmax");
    k.kickDir = planar(entry, "kickdir");
    k.requiredPos = planar(entry, "requiredpos");
    nalt::XMLNode foot = entry("swingfoot");
    if (!foot)
      throw std::runtime_error(where + " has no swingfoot");
    k.swingFoot = trimmed(foot.getContent()) == "left" ? Types::LFOOT : Types::RFOOT;
    k.brakeDist = scalar(entry, "brakedist", 0.5);
    k.minSpeed = scalar(entry, "minspeed", 0.4);
    k.startTurnDist = scalar(entry, "startturndist", 1.0);
    k.endTurnDist = scalar(entry, "endturndist", 0.5);
    k.swingHeight = scalar(entry, "swingheight", 0.03);
    k.nearDirectionGain = scalar(entry, "neardirectiongain", -1);
    k.sideCatchUp = scalar(entry, "sidecatchup", 0);
    k.azimuth = nalt::Math::cartesianToPolar(k.kickDir)(1);

    // Every approach with the kick divides by these: a broken kick is found at start-up.
    if (!(k.brakeDist > 0))
      throw std::runtime_error(where + ": brakedist must be above 0");
    if (!(k.endTurnDist < k.startTurnDist))
      throw std::runtime_error(where + ": endturndist must be less than startturndist");
    if (!(k.minSpeed >= 0 && k.minSpeed <= 1))
      throw std::runtime_error(where + ": minspeed must be between 0 and 1");
    if (!(k.nearDirectionGain <= 1))
      throw std::runtime_error(where + ": neardirectiongain must not be above 1");
    if (!(k.sideCatchUp >= 0 && k.sideCatchUp <= 1))
      throw std::runtime_error(where + ": sidecatchup must be between 0 and 1");
    d_kicks.push_back(k);
  }
}

void IKLocusGaitGenerator::kick(GaitParams const* params) {
  // A request without a direction kicks straight ahead.
  Eigen::Vector3d wanted = Util::normalizedOr(params->params.head<3>());
  updateSpeed();
  d_spreadStop = false;
  int previous = d_halfCycle;
  updatePhase();
  d_halfCycle = d_phase < M_PI ? 0 : 1;

  if (d_halfCycle != previous) {
    Types::BodyPart swingFoot = d_halfCycle == 0 ? Types::LFOOT : Types::RFOOT;
    Types::BodyPart supportFoot = d_halfCycle == 0 ? Types::RFOOT : Types::LFOOT;
    Eigen::Vector3d ball = nalt::Singleton<nalt::Localizer>::getInstance().getBall()->getPositionLocal(true);
    Eigen::Vector3d foot = nalt::SAgentModel::getInstance().getBodyPartPositionLocal(supportFoot);
    // Without a ball or a foot to go by there is nothing to approach.
    if (!ball.allFinite() || !foot.allFinite()) {
      stand();
      return;
    }

    double a = nalt::Math::cartesianToPolar(wanted)(1);
    Kick const& best = approachKick(a, ball);
    if (best.swingFoot == swingFoot && inBox(foot - ball, best.stanceFootMin, best.stanceFootMax)) {
      // The kick itself: a long step with the swinging foot along the kick, facing ahead.
      determineNextStep(best.kickDir, Eigen::Vector3d(0, 1, 0));
      d_step.length = best.kickDir.y() * 2.5 * d_ellipseLength;
      d_step.side = 2.5 * d_ellipseLength * best.kickDir.x();
      limitToReach(d_step);
      d_step.height = best.swingHeight;
      d_speed = 1;
    } else {
      approach(best, a, ball);
    }
    determineSwingFootEnd();
  }
  setOutputs(doStep(), currentJointAngles(), 1.0);
}

void IKLocusGaitGenerator::limitToReach(Step& step) const {
  // Each foot ends half the step from under the hip, at the walk's height below it. A long step of
  // a long walk would put the ankles past the leg's reach: shorter, it still kicks where it aims.
  double const reach = s_kickReachShare * Util::legReach();
  double const room = std::sqrt(std::max(0.0, reach * reach - d_offsetZ * d_offsetZ)) - std::abs(d_offsetY);
  double const half = std::hypot(step.side, step.length) / 2;
  if (half > room) {
    step.length *= std::max(0.0, room) / half;
    step.side *= std::max(0.0, room) / half;
  }
}

IKLocusGaitGenerator::Kick const& IKLocusGaitGenerator::chooseKick(double a,
                                                                   Eigen::Vector3d const& ball) const {
  // The constructor guarantees a kick. Angles are compared as they are, unwrapped.
  Kick const* best = &d_kicks.front();
  double bestOff = std::abs(a - best->azimuth);
  for (std::size_t i = 1; i < d_kicks.size(); ++i) {
    Kick const& k = d_kicks[i];
    double off = std::abs(a - k.azimuth);
    if (off < bestOff ||
        (off == bestOff && (ball + k.requiredPos).norm() < (ball + best->requiredPos).norm())) {
      best = &k;
      bestOff = off;
    }
  }
  return *best;
}

IKLocusGaitGenerator::Kick const& IKLocusGaitGenerator::approachKick(double a, Eigen::Vector3d const& ball) {
  Kick const& best = chooseKick(a, ball);
  // Going for one foot's kick and then the other's, step by step, the smoothed walk went for neither
  // and walked straight into the ball.
  if (d_approachKick < d_kicks.size()) {
    Kick const& kept = d_kicks[d_approachKick];
    if (std::abs(a - kept.azimuth) <= std::abs(a - best.azimuth) &&
        (ball + kept.requiredPos).norm() <= (ball + best.requiredPos).norm() + s_kickKeepMargin)
      return kept;
  }
  d_approachKick = static_cast<std::size_t>(&best - d_kicks.data());
  return best;
}

void IKLocusGaitGenerator::catchUpSideways(Kick const& k, Eigen::Vector3d const& target) {
  // Slowed down near the kick's place, the steps closed a few centimetres sideways in 5-8 s while the
  // ball already lay right ahead: the sideways step takes its share of the gap (at most the walk's
  // full one), as high as a walk that fast lifts the foot.
  double const side = std::clamp(k.sideCatchUp * target.x(), -d_sideWidth, d_sideWidth);
  if (!(std::abs(side) > std::abs(d_step.side)))
    return;
  d_step.side = side;
  d_step.height = std::max(d_step.height, d_ellipseHeight * std::abs(side) / d_sideWidth);
}

void IKLocusGaitGenerator::approach(Kick const& k, double a, Eigen::Vector3d const& ball) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  // The facing in which the kick sends the ball the wanted way.
  Eigen::Vector3d kickFacing =
      Util::normalizedOr(nalt::Math::polarToCartesian(Eigen::Vector3d(1, a - k.azimuth, 0)));
  // The kick's place is behind the ball as the agent will face for it: taken as the agent faces now,
  // a player facing away from the kick walked into the ball and pushed it the wrong way while it
  // turned.
  double const turn = std::atan2(kickFacing.y(), kickFacing.x()) - M_PI / 2;
  Eigen::Vector3d const place(k.requiredPos.x() * std::cos(turn) - k.requiredPos.y() * std::sin(turn),
                              k.requiredPos.x() * std::sin(turn) + k.requiredPos.y() * std::cos(turn), 0);
  Eigen::Vector3d target = ball + place;
  Eigen::Vector3d bent;
  bool bentAroundBall = false;
  // A target beyond the ball, seen from the agent: walk round the ball, not through it.
  if (!nalt::Math::atSameSideOf(ball, Eigen::Vector3d::Zero(), target)) {
    bentAroundBall = Util::checkAvoid(bent, target, localizer.getBall(), 0.35);
    if (bentAroundBall)
      target = bent;
  }
  if (!bentAroundBall)
    for (Types::Object post : {Types::GOAL1US, Types::GOAL2US, Types::GOAL1THEM, Types::GOAL2THEM})
      if (nalt::rf<nalt::ObjectInfo> record = localizer.getObject(post);
          record && Util::checkAvoid(bent, target, record, 0.35)) {
        target = bent;
        break;
      }

  // Far away the agent faces where it walks, near the ball the kick's facing.
  ApproachWalk const walk{k.brakeDist, k.minSpeed, k.startTurnDist, k.endTurnDist};
  Eigen::Vector3d facing;
  // Set off from a stand or a kick at full speed at once, robots tipped onto their front within the
  // first steps: the approach speeds up no faster than the walk does.
  double const rampedUp = d_speed;
  walk.toward(target, kickFacing, d_speed, facing);
  d_speed = std::min(d_speed, rampedUp);
  // At the target there is no way to go: step on the spot. Near it the steps follow the target
  // sooner: a slowly turning direction overshot the few centimetres the kick's box allows and
  // circled round it for seconds.
  bool const near = target.norm() < k.brakeDist;
  double const gain = near && k.nearDirectionGain >= 0 ? k.nearDirectionGain : d_directionGain;
  determineNextStep(Util::normalizedOr(target, Eigen::Vector3d::Zero()), facing, gain);
  if (near)
    catchUpSideways(k, target);
}

} // namespace vorn

// Decoding of one perception message into the value table.
#include "Cochlea/Cochlea.hh"
#include "Math/Math.hh"
#include "Predicate/Predicate.hh"
#include "SocketComm/AgentSocketComm.hh"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace nalt {

namespace {

Predicate const& predicateOf(rf<AST::Node> const& node) {
  return static_cast<Predicate const&>(*node);
}

bool isList(Predicate const& p) {
  return p.getType() != Predicate::LEAF;
}

Predicate const* childAt(Predicate const& p, unsigned index) {
  return index < p.size() ? &predicateOf(*(p.begin() + index)) : nullptr;
}

Predicate const* leafAt(Predicate const& p, unsigned index) {
  Predicate const* child = childAt(p, index);
  return child && !isList(*child) ? child : nullptr;
}

Predicate const* listAt(Predicate const& p, unsigned index) {
  Predicate const* child = childAt(p, index);
  return child && isList(*child) ? child : nullptr;
}

// The field's value leaf; null when the field is malformed.
Predicate const* valueOf(Predicate const& field) {
  return leafAt(field, 0);
}

// A polar list holds distance, horizontal and vertical angle.
bool isPolar(Predicate const* p) {
  return p && isList(*p) && p->size() >= 3;
}

// Decimal points read the same whatever the process locale is: numbers are read in the C locale
// (through a locale object, which costs far less than switching the process locale per number).
// Anything that is not a finite number (no digits, nan, inf, out of range) reads as 0, so it can
// never reach the models.
// Most of the server's numbers: [-]digits[.digits] with at most fifteen digits. Their digits make
// a whole number a double holds exactly, and one division by a power of ten it holds exactly rounds
// correctly, as the general readers do. False, reading nothing, for any other text.
bool readShortDecimal(std::string const& text, double& value) {
  static double const powersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  char const* p = text.data();
  char const* end = p + text.size();
  bool negative = p != end && *p == '-';
  p += negative;
  std::uint64_t whole = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  for (; p != end; ++p) {
    unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit < 10) {
      whole = 10 * whole + digit;
      ++digits;
      decimals += point;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0 || digits > 15)
    return false;
  double magnitude = static_cast<double>(whole) / powersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

double readNumber(std::string const& text) {
  double value;
  if (readShortDecimal(text, value))
    return value;
  // Then the other plain decimals, by the quicker reader, which knows no locale. Both readers
  // round correctly, so where it reads the whole text it reads what the C library would; other
  // texts (a plus sign, hexadecimal, something after the number, out of range) go to the C
  // library.
  char const* end = text.data() + text.size();
  std::from_chars_result quick = std::from_chars(text.data(), end, value);
  if (quick.ec == std::errc() && quick.ptr == end)
    return std::isfinite(value) ? value : 0;

  static locale_t const cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  if (cLocale) {
    value = strtod_l(text.c_str(), nullptr, cLocale);
  } else {
    std::setlocale(LC_NUMERIC, "C");
    value = std::strtod(text.c_str(), nullptr);
  }
  return std::isfinite(value) ? value : 0;
}

double numberOf(Predicate const& p) {
  return isList(p) ? 0 : readNumber(p.getName());
}

// A score as the server writes it: a bare whole number; -1 for anything else (or a number past any
// real game's).
int scoreOf(Predicate const& p) {
  std::string const& text = p.getName();
  if (isList(p) || text.empty() || text.size() > 4)
    return -1;
  int score = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    score = 10 * score + (c - '0');
  }
  return score;
}

double toRadians(double degrees) {
  return degrees / 180 * M_PI;
}

Eigen::Vector4d vectorOf(Predicate const& p) {
  Eigen::Vector4d v = Eigen::Vector4d::Zero();
  unsigned n = std::min(p.size(), 4u);
  for (unsigned i = 0; i < n; ++i)
    v[i] = numberOf(*childAt(p, i));
  return v;
}

Eigen::Vector4d polarOf(Predicate const& p) {
  Eigen::Vector4d v = vectorOf(p);
  v[1] = toRadians(v[1]);
  v[2] = toRadians(v[2]);
  return v;
}

// The identifier of p's name: looked up once while the predicate's name and the Cochlea's names
// stay (the parser builds each message from the predicates of the last, mostly in the same places).
Cochlea::InfoID idOf(Cochlea const& cochlea, Predicate const& p) {
  unsigned stamp = cochlea.namesStamp();
  if (p.lookupStamp() == stamp)
    return static_cast<Cochlea::InfoID>(p.lookupId());
  Cochlea::InfoID id = cochlea.translateInfo(p.getName());
  p.keepLookup(stamp, id);
  return id;
}

bool isJoint(Cochlea::InfoID id) {
  return id >= Cochlea::iHeadJoint1 && id <= Cochlea::iRArmJoint4;
}

// Calls visit(field, id) for every list among the children of p, with the identifier of its
// name, while visit returns true; false when visit refused a field (the perceptor is malformed).
template <class Visit>
bool forEachField(Cochlea const& cochlea, Predicate const& p, Visit visit) {
  for (auto const& child : p) {
    Predicate const& field = predicateOf(child);
    if (isList(field) && !visit(field, idOf(cochlea, field)))
      return false;
  }
  return true;
}

// The time of the message: the first usable now field, wherever the time perceptor stands.
double messageTime(Predicate const& root, Cochlea const& cochlea) {
  double time = 0;
  forEachField(cochlea, root, [&](Predicate const& perceptor, Cochlea::InfoID id) {
    return id != Cochlea::iTime ||
           forEachField(cochlea, perceptor, [&](Predicate const& field, Cochlea::InfoID k) {
             if (k != Cochlea::iNow || !valueOf(field))
               return true;
             time = numberOf(*valueOf(field));
             return false;
           });
  });
  return time;
}

// Translation from the first three values; twelve values also carry the rotation: the images of
// z, x and y in thousandths, after the translation.
Eigen::Affine3d transformOf(Predicate const& p) {
  auto c = [&](unsigned i) {
    Predicate const* child = childAt(p, i);
    return child ? numberOf(*child) : 0.0;
  };
  Eigen::Affine3d t(Eigen::Matrix4d::Zero());
  t.matrix()(3, 3) = 1;
  t.translation() = Eigen::Vector3d(c(0), c(1), c(2));
  if (p.size() == 12) {
    t.matrix().block<3, 1>(0, 0) = 0.001 * Eigen::Vector3d(c(6), c(7), c(8));
    t.matrix().block<3, 1>(0, 1) = 0.001 * Eigen::Vector3d(c(9), c(10), c(11));
    t.matrix().block<3, 1>(0, 2) = 0.001 * Eigen::Vector3d(c(3), c(4), c(5));
  }
  return t;
}

} // namespace

Eigen::Vector4d Cochlea::parseScalar(rf<Predicate> const& p) {
  Predicate const* value = childAt(*p, 0);
  return Eigen::Vector4d(value ? numberOf(*value) : 0, 0, 0, 0);
}

Eigen::Vector4d Cochlea::parseVect(rf<Predicate> const& p) {
  return vectorOf(*p);
}

Eigen::Vector4d Cochlea::parsePolar(rf<Predicate> const& p) {
  return polarOf(*p);
}

Eigen::Affine3d Cochlea::parseTransform(rf<Predicate> const& p) {
  return transformOf(*p);
}

void Cochlea::update() {
  update(SAgentSocketComm::getInstance().getPredicate());
}

void Cochlea::update(rf<Predicate> const& root) {
  if (!root)
    return;
  integrate(root);
  synthesizeDerivedData();
}

void Cochlea::integrate(rf<Predicate> const& root) {
  if (!root)
    return;
  for (auto& slot : d_info)
    slot.setZero();
  d_lines.clear();
  d_linePoints.clear();
  d_selfTransformGT.matrix().setZero();
  d_score = ServerScore{-1, -1};
  d_info[iTeam][0] = 2;
  // The process reads and writes numbers with decimal points from the first message on.
  std::setlocale(LC_NUMERIC, "C");
  d_now = messageTime(*root, *this);

  forEachField(*this, *root, [this](Predicate const& perceptor, InfoID id) {
    switch (id) {
    case iGameState:
      decodeGameState(perceptor);
      break;
    case iTime:
      decodeTime(perceptor);
      break;
    case iVision:
      decodeVision(perceptor);
      break;
    case iHJ:
      decodeHingeJoint(perceptor);
      break;
    case iHJT:
      decodeTorqueJoint(perceptor);
      break;
    case iUJ:
      decodeUniversalJoint(perceptor);
      break;
    case iGyro:
      decodeVector(perceptor, iTorsoGyro);
      break;
    case iAcc:
      decodeVector(perceptor, iAcc);
      break;
    case iForceResistancePerceptor:
      decodeFootForce(perceptor);
      break;
    case iHear:
      decodeHear(perceptor);
      break;
    default:
      break;
    }
    return true;
  });
}

// In the containers of independent fields (game state, time, vision) a malformed field is
// skipped alone; the other perceptors are skipped whole.

void Cochlea::decodeGameState(Predicate const& perceptor) {
  forEachField(*this, perceptor, [this](Predicate const& field, InfoID k) {
    Predicate const* value = valueOf(field);
    if (k == iNone && value) {
      std::string const& name = field.getName();
      if (name == "sl")
        d_score.left = scoreOf(*value);
      else if (name == "sr")
        d_score.right = scoreOf(*value);
    }
    bool valued = k == iUnum || k == iTeam || k == iGameTime || k == iPlayMode;
    if (valued && !value)
      return true;
    stamp(k);
    switch (k) {
    case iUnum:
    case iGameTime:
      d_info[k] = Eigen::Vector4d(numberOf(*value), 0, 0, 0);
      break;
    case iTeam:
      d_info[iTeam][0] = value->getName() == "left" ? Types::LEFT : Types::RIGHT;
      break;
    case iPlayMode:
      d_info[iPlayMode][0] = translatePlayMode(value->getName());
      break;
    default:
      break;
    }
    return true;
  });
}

void Cochlea::decodeTime(Predicate const& perceptor) {
  forEachField(*this, perceptor, [this](Predicate const& field, InfoID k) {
    Predicate const* value = valueOf(field);
    if ((k == iNow || k == iStep) && !value)
      return true;
    if (k == iNow) {
      d_now = numberOf(*value);
      d_info[iNow] = Eigen::Vector4d(d_now, 0, 0, 0);
    }
    stamp(k);
    if (k == iStep)
      d_info[iStep] = Eigen::Vector4d(numberOf(*value), 0, 0, 0);
    return true;
  });
}

void Cochlea::decodeVision(Predicate const& perceptor) {
  stamp(iVision);
  forEachField(*this, perceptor, [this](Predicate const& field, InfoID k) {
    switch (k) {
    case iVisionFlag1L:
    case iVisionFlag2L:
    case iVisionFlag1R:
    case iVisionFlag2R:
    case iVisionGoal1L:
    case iVisionGoal2L:
    case iVisionGoal1R:
    case iVisionGoal2R:
    case iVisionBall:
      if (isPolar(listAt(field, 0))) {
        stamp(k);
        d_info[k] = polarOf(*listAt(field, 0));
      }
      break;
    case iVisionLine:
      decodeLine(field);
      break;
    case iVisionSelfGT:
      if (field.size() >= 3) {
        stamp(k);
        d_selfTransformGT = transformOf(field);
      }
      break;
    case iVisionBallGT:
      stamp(k);
      d_info[k] = vectorOf(field);
      break;
    case iP:
      decodePlayer(field);
      break;
    default:
      stamp(k);
      break;
    }
    return true;
  });
}

void Cochlea::decodeLine(Predicate const& field) {
  Predicate const* first = listAt(field, 0);
  Predicate const* second = listAt(field, 1);
  if (!isPolar(first) || !isPolar(second))
    return;
  VisibleLine line;
  line.polar1 = polarOf(*first).head<3>();
  line.polar2 = polarOf(*second).head<3>();
  line.cartesian1 = Math::polarToCartesian(line.polar1);
  line.cartesian2 = Math::polarToCartesian(line.polar2);
  line.length = (line.cartesian1 - line.cartesian2).norm();
  // Absurd distances can overflow the length; such a line tells nothing.
  if (!std::isfinite(line.length))
    return;
  stamp(iVisionLine);
  d_lines.push_back(line);
  d_linePoints.push_back(line.polar1);
  d_linePoints.push_back(line.polar2);
}

void Cochlea::decodePlayer(Predicate const& field) {
  Predicate const* teamList = listAt(field, 0);
  Predicate const* numberList = listAt(field, 1);
  Predicate const* team = teamList ? leafAt(*teamList, 0) : nullptr;
  Predicate const* number = numberList ? leafAt(*numberList, 0) : nullptr;
  if (!team || !number)
    return;
  stamp(iP);
  long n = std::strtol(number->getName().c_str(), nullptr, 10);
  if (n < 1 || n > 11)
    return;
  bool mate = team->getName() == d_teamName;
  forEachField(*this, field, [&](Predicate const& part, InfoID k) {
    int first; // the slot of shirt number 1
    switch (k) {
    case iBodyHead:
      first = mate ? iVisionTeamMate1 : iVisionOpponent1;
      break;
    case iBodyRLowerArm:
      first = mate ? iRLowerArmTeamMate1 : iRLowerArmOpponent1;
      break;
    case iBodyLLowerArm:
      first = mate ? iLLowerArmTeamMate1 : iLLowerArmOpponent1;
      break;
    case iBodyRFoot:
      first = mate ? iRFootTeamMate1 : iRFootOpponent1;
      break;
    case iBodyLFoot:
      first = mate ? iLFootTeamMate1 : iLFootOpponent1;
      break;
    default:
      return true;
    }
    Predicate const* polar = listAt(part, 0);
    if (isPolar(polar)) {
      InfoID slot = static_cast<InfoID>(first + n - 1);
      d_info[slot] = polarOf(*polar);
      stamp(slot);
    }
    return true;
  });
}

void Cochlea::decodeHingeJoint(Predicate const& perceptor) {
  Eigen::Vector4d v = Eigen::Vector4d::Zero();
  InfoID joint = iNone;
  bool wellFormed = forEachField(*this, perceptor, [&](Predicate const& field, InfoID k) {
    if (k != iName && k != iAxis && k != iRate && k != iTorque)
      return true;
    Predicate const* value = valueOf(field);
    if (!value)
      return false;
    if (k == iName)
      joint = idOf(*this, *value);
    else
      v[k - iAxis] = numberOf(*value);
    return true;
  });
  // A name that is no joint (unknown, or another perceptor's) must not write into the table.
  if (!wellFormed || !isJoint(joint))
    return;
  stamp(joint);
  d_info[joint] = v;
}

void Cochlea::decodeTorqueJoint(Predicate const& perceptor) {
  Eigen::Vector4d v = Eigen::Vector4d::Zero();
  InfoID joint = iNone;
  bool wellFormed = forEachField(*this, perceptor, [&](Predicate const& field, InfoID k) {
    if (k == iAxis)
      v = vectorOf(field);
    if (k != iName)
      return true;
    Predicate const* value = valueOf(field);
    if (value)
      joint = idOf(*this, *value);
    return value != nullptr;
  });
  if (wellFormed && isJoint(joint))
    d_info[joint] = v;
}

void Cochlea::decodeUniversalJoint(Predicate const& perceptor) {
  Eigen::Vector4d first = Eigen::Vector4d::Zero();
  Eigen::Vector4d second = Eigen::Vector4d::Zero();
  InfoID joint = iNone;
  bool wellFormed = forEachField(*this, perceptor, [&](Predicate const& field, InfoID k) {
    if (k != iName && k != iAxis1 && k != iRate1 && k != iAxis2 && k != iRate2)
      return true;
    Predicate const* value = valueOf(field);
    if (!value)
      return false;
    if (k == iName)
      joint = idOf(*this, *value);
    else
      (k == iAxis1 || k == iRate1 ? first : second)[k == iAxis1 || k == iAxis2 ? 0 : 1] = numberOf(*value);
    return true;
  });
  // The second axis is the next joint: both must be joints.
  InfoID next = static_cast<InfoID>(joint + 1);
  if (!wellFormed || !isJoint(joint) || !isJoint(next))
    return;
  stamp(joint);
  stamp(next);
  d_info[joint] = first;
  d_info[next] = second;
}

void Cochlea::decodeVector(Predicate const& perceptor, InfoID id) {
  Predicate const* values = listAt(perceptor, 1);
  if (!values)
    return;
  stamp(id);
  d_info[id] = vectorOf(*values);
}

void Cochlea::decodeFootForce(Predicate const& perceptor) {
  // Find the foot first: a perceptor without a usable one changes nothing, not even the flag.
  InfoID foot = iNone;
  bool wellFormed = forEachField(*this, perceptor, [&](Predicate const& field, InfoID k) {
    if (k != iName)
      return true;
    Predicate const* value = valueOf(field);
    if (value)
      foot = idOf(*this, *value);
    return value != nullptr;
  });
  if (!wellFormed || (foot != iFootLeft && foot != iFootRight))
    return;

  Eigen::Vector4d contact = Eigen::Vector4d::Zero();
  Eigen::Vector4d force = Eigen::Vector4d::Zero();
  forEachField(*this, perceptor, [&](Predicate const& field, InfoID k) {
    stamp(k);
    if (k == iContact) {
      contact = vectorOf(field);
    } else if (k == iForce) {
      force = vectorOf(field);
      overrideForce(force);
    }
    return true;
  });
  stamp(foot);
  d_info[foot] = contact;
  d_info[foot + 1] = force;
}

void Cochlea::overrideForce(Eigen::Vector4d& force) {
  if (!d_forceOverride)
    return;
  if (force.norm() == 0 || d_info[iPlayMode][0] == Types::BEFORE_KICKOFF)
    force[2] = 1;
  else
    d_forceOverride = false;
}

void Cochlea::decodeHear(Predicate const& perceptor) {
  // (hear TIME DIR TEXT), or with the speaker's team first: (hear TEAM TIME DIR TEXT).
  unsigned n = perceptor.size();
  if (n != 3 && n != 4)
    return;
  for (unsigned i = 0; i < n; ++i)
    if (!leafAt(perceptor, i))
      return;
  unsigned first = n - 3;
  Predicate const& direction = *childAt(perceptor, first + 1);
  if (direction.getName() == "self")
    return;
  // An opponent's line must not replace what a team-mate said.
  std::string team = n == 4 ? childAt(perceptor, 0)->getName() : std::string();
  if (n == 4 && team != d_teamName)
    return;
  stamp(iHear);
  d_heardMessage.time = numberOf(*childAt(perceptor, first));
  d_heardMessage.direction = toRadians(numberOf(direction));
  d_heardMessage.message = childAt(perceptor, first + 2)->getName();
  d_heardMessage.team = team;
}

} // namespace nalt

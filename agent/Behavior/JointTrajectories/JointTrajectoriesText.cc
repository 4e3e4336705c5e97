#include "Behavior/JointTrajectories/JointTrajectories.hh"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace vorn {

namespace {

/// Reads the key-point text token by token. Numbers are read as a standard input stream reads them,
/// in the "C" locale whatever the process's locale is.
class KeyPointReader {
public:
  explicit KeyPointReader(std::string const& text) : d_text(text), d_in(text) {
    d_in.imbue(std::locale::classic());
  }

  /// True when only blanks are left.
  bool atEnd() {
    d_in >> std::ws;
    return d_in.peek() == std::char_traits<char>::eof();
  }

  /// The next character that is not a blank; EOF at the end of the text.
  int character() {
    d_in >> std::ws;
    return d_in.get();
  }

  bool number(double& value) {
    if (d_in >> value)
      return true;
    d_in.clear();
    return false;
  }

  /// A joint number: digits only (no sign); one too large to hold reads as the largest number.
  bool jointNumber(unsigned long& joint) {
    d_in >> std::ws;
    if (!std::isdigit(d_in.peek()))
      return false;
    if (!(d_in >> joint))
      d_in.clear();
    return true;
  }

  [[noreturn]] void fail(std::string const& what) const {
    throw std::runtime_error("JointTrajectories: " + what + ". Full params:\n" + d_text);
  }

  /// A character as the error texts show it.
  static std::string shown(int c) {
    return c == std::char_traits<char>::eof() ? "(end of text)" : std::string(1, char(c));
  }

  /// The next few characters, for the error that a number does not read.
  std::string here() {
    d_in >> std::ws;
    std::string rest = d_text.substr(std::min<std::size_t>(d_text.size(), std::size_t(d_in.tellg())), 12);
    return rest.empty() ? "(end of text)" : "\"" + rest + "\"";
  }

private:
  std::string const& d_text;
  std::istringstream d_in;
};

std::string written(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

} // namespace

void JointTrajectories::parse(std::string const& text, bool symmetric, Trajectories& trajectories,
                              double& endTime) {
  KeyPointReader in(text);
  // Interpolation walks each list forward in time, so every list must stay in time order.
  auto append = [&](unsigned joint, KeyPoint const& point) {
    std::vector<KeyPoint>& list = trajectories[joint];
    if (!list.empty() && point.time < list.back().time)
      in.fail("key point at " + written(point.time) + " s of joint " + std::to_string(joint) +
              " comes before the one at " + written(list.back().time) + " s. Key times must not decrease");
    list.push_back(point);
  };

  while (!in.atEnd()) {
    unsigned long joint;
    if (!in.jointNumber(joint))
      in.fail("expected a joint number at " + in.here());
    if (joint > s_endTimeEntry)
      in.fail("joint " + std::to_string(joint) + " names no joint (0 to 21) and no end time (22)");
    int c = in.character();
    if (c != ':')
      in.fail("unexpected character:" + KeyPointReader::shown(c) + ", joint " + std::to_string(joint) +
              ". Expected ',' or ';'");

    if (joint == s_endTimeEntry) {
      double value;
      if (!in.number(value))
        in.fail("expected the end time at " + in.here());
      c = in.character();
      if (c != ';' && c != ',')
        in.fail("unexpected character:" + KeyPointReader::shown(c) +
                " at end time decleration. Expected ';'");
      endTime = value;
      continue;
    }

    unsigned dual;
    double sign;
    getDualJoint(unsigned(joint), dual, sign);
    do {
      KeyPoint point{0, 0, 0.1};
      double degrees;
      if (!in.number(point.time) || !in.number(degrees))
        in.fail("expected a key point's time and angle at " + in.here() + ", joint " + std::to_string(joint));
      c = in.character();
      if (c == ':') {
        if (!in.number(point.gain))
          in.fail("expected a gain at " + in.here() + ", joint " + std::to_string(joint));
        c = in.character();
      }
      if (c != ',' && c != ';')
        in.fail("unexpected character:" + KeyPointReader::shown(c) + ", joint " + std::to_string(joint) +
                ", key point: " + written(point.time) + " " + written(degrees) + ". Expected ',' or ';'");
      point.angle = degrees / 180 * M_PI;
      append(unsigned(joint), point);
      if (symmetric && dual != s_endTimeEntry)
        append(dual, KeyPoint{point.time, sign * point.angle, point.gain});
    } while (c == ',');
  }
}

void JointTrajectories::getDualJoint(unsigned joint, unsigned& dual, double& sign) {
  using nalt::Types;
  // Left mirrors right; the hip, shoulder and elbow roll joints turn the other way.
  struct Mirror {
    unsigned left;
    unsigned right;
    double sign;
  };
  static Mirror const mirrors[] = {
      {Types::LLEG1, Types::RLEG1, 1},  {Types::LLEG2, Types::RLEG2, 1},  {Types::LLEG3, Types::RLEG3, -1},
      {Types::LLEG4, Types::RLEG4, 1},  {Types::LLEG5, Types::RLEG5, 1},  {Types::LLEG6, Types::RLEG6, 1},
      {Types::LARM1, Types::RARM1, 1},  {Types::LARM2, Types::RARM2, -1}, {Types::LARM3, Types::RARM3, 1},
      {Types::LARM4, Types::RARM4, -1},
  };
  for (Mirror const& m : mirrors) {
    if (joint == m.left || joint == m.right) {
      dual = joint == m.left ? m.right : m.left;
      sign = m.sign;
      return;
    }
  }
  dual = s_endTimeEntry;
  sign = 1;
}

} // namespace vorn

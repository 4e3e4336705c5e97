/*
 * Gives fitness classes their common tools: reading parameters from the configuration, turning an
 * object number into the localiser's record, and writing values as text. A derived class can call
 * readObjectRef while it is constructed, so that a bad number is rejected early, and then pass the
 * number to record at each evaluation. The id must be set first, since the parameter paths are
 * built from it.
 */
#include "Fitness/Fitness.hh"

#include "Conf/Conf.hh"
#include "Localizer/Localizer.hh"
#include "Singleton/Singleton.hh"
#include "Types/Types.hh"
#include "WorldModel/WorldModel.hh"

#include <charconv>
#include <stdexcept>

namespace vorn {

namespace {

std::string paramPath(std::string const& id, std::string const& path) {
  return "/conf/fitness[@id='" + id + "']/param" + path;
}

} // namespace

Fitness::Fitness(std::string const& id) : d_id(id) {
  // The id is put between single quotes in the XPath, so an apostrophe would end the literal early
  // and change the query.
  if (id.find('\'') != std::string::npos)
    throw std::runtime_error("(Fitness) The fitness id \"" + id +
                             "\" (/conf/fitness/@id) holds an apostrophe");
}

Fitness::~Fitness() = default;

int Fitness::getParam(std::string const& path) const {
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().selectXPath(paramPath(d_id, path));
  if (nodes.empty())
    return 0;
  return nalt::Conf::readValue(nodes.front().getContent(), 0);
}

int Fitness::readObjectRef() const {
  std::string const path = paramPath(d_id, "/ref");
  nalt::XMLNodeSet nodes = nalt::SConf::getInstance().selectXPath(path);
  if (nodes.empty())
    return nalt::Types::BALL;
  std::string text = nodes.front().getContent();
  // Blanks around the number are allowed, nothing else.
  std::size_t first = text.find_first_not_of(" \t\r\n");
  std::size_t last = text.find_last_not_of(" \t\r\n");
  int ref = -1;
  bool whole = false;
  if (first != std::string::npos) {
    char const* end = text.data() + last + 1;
    auto result = std::from_chars(text.data() + first, end, ref);
    // from_chars stops at the first character that does not fit, so the end is compared too: "3.5"
    // stops at the point and is refused. A number too large for int sets ec and is refused as
    // well.
    whole = result.ec == std::errc() && result.ptr == end;
  }
  int const teamMates = nalt::SWorldModel::getInstance().getNumberOfPlayers();
  // With 6 players, team-mate 7 is refused; opponents and landmarks are not held to that count.
  bool known = whole && ref >= 0 && ref <= s_maxObject &&
               !(ref >= nalt::Types::TEAMMATE1 && ref <= nalt::Types::TEAMMATE11 && ref > teamMates);
  if (!known)
    throw std::runtime_error("(Fitness) " + path + " is \"" + text +
                             "\": an object number from 0 (the ball) to " + std::to_string(s_maxObject) +
                             ", team-mates only up to the number of players (" + std::to_string(teamMates) +
                             ")");
  return ref;
}

nalt::ObjectInfo const& Fitness::record(int ref) {
  nalt::Localizer const& localizer = nalt::Singleton<nalt::Localizer>::getInstance();
  nalt::rf<nalt::ObjectInfo> found;
  if (ref == nalt::Types::BALL) {
    found = localizer.getBall();
  } else if (ref >= nalt::Types::TEAMMATE1 && ref <= nalt::Types::TEAMMATE11) {
    // The list starts at 0, so TEAMMATE1 is index 0. A list too short for the number leaves found
    // empty, which ends in the throw below.
    std::size_t index = static_cast<std::size_t>(ref - nalt::Types::TEAMMATE1);
    if (index < localizer.getTeamMates().size())
      found = localizer.getTeamMates()[index];
  } else if (ref >= nalt::Types::OPPONENT1 && ref <= nalt::Types::OPPONENT11) {
    std::size_t index = static_cast<std::size_t>(ref - nalt::Types::OPPONENT1);
    if (index < localizer.getOpponents().size())
      found = localizer.getOpponents()[index];
  } else if (ref >= 0 && ref <= s_maxObject) {
    found = localizer.getObject(static_cast<nalt::Types::Object>(ref));
  }
  if (!found)
    throw std::runtime_error("(Fitness) The localiser keeps no record of object " + std::to_string(ref));
  return *found;
}

void Fitness::writeLine(Values const& values, std::string& line) {
  line.clear();
  char number[32];
  for (Eigen::Index i = 0; i < values.size(); ++i) {
    if (i > 0)
      line += ' ';
    // Four significant digits, whatever the locale: 1234.56 becomes 1235 and 12345.6 becomes
    // 1.235e+04. to_chars writes no terminating null, so the text is appended only up to
    // result.ptr.
    auto result = std::to_chars(number, number + sizeof number, values[i], std::chars_format::general, 4);
    line.append(number, result.ptr);
  }
}

} // namespace vorn

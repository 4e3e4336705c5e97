// Perception decoding of arbitrary text: every line of the input is one server message, parsed as
// the server link parses it (byte by byte, then a line feed) and handed to one Cochlea, so time
// stamps, heard messages and the foot-force override carry from message to message. A message the
// parser refuses is handed on as the link hands it on: the partly built list the parser stopped in.
//
// Checked besides the sanitizers: whatever the numbers in the text, every decoded value, time stamp,
// seen line and line end point, the ground-truth transform and the heard message are finite, and
// every seen line has its two end points.
#include "Cochlea/Cochlea.hh"
#include "FuzzSupport.hh"
#include "NaltException/NaltException.hh"
#include "PortableParser/PortableParser.hh"
#include "Predicate/Predicate.hh"

#include <cmath>
#include <cstddef>
#include <cstdint>

using fuzzsupport::require;

namespace {

// The server's joint perceptor names, registered as the body model registers them.
char const* const s_jointAliases[][2] = {
    {"hj1", "head1"},
    {"hj2", "head2"},
    {"llj1", "lleg1"},
    {"llj2", "lleg2"},
    {"llj3", "lleg3"},
    {"llj4", "lleg4"},
    {"llj5", "lleg5"},
    {"llj6", "lleg6"},
    {"rlj1", "rleg1"},
    {"rlj2", "rleg2"},
    {"rlj3", "rleg3"},
    {"rlj4", "rleg4"},
    {"rlj5", "rleg5"},
    {"rlj6", "rleg6"},
    {"laj1", "larm1"},
    {"laj2", "larm2"},
    {"laj3", "larm3"},
    {"laj4", "larm4"},
    {"raj1", "rarm1"},
    {"raj2", "rarm2"},
    {"raj3", "rarm3"},
    {"raj4", "rarm4"},
    // A configuration may name anything: a perceptor name standing for the last slot.
    {"xj1", "a"}};

void checkFinite(nalt::Cochlea const& cochlea) {
  for (int i = 0; i < nalt::Cochlea::iInfoID; ++i) {
    auto id = static_cast<nalt::Cochlea::InfoID>(i);
    require(cochlea.getInfo(id).allFinite(), "a decoded value is not finite");
    // Not the deltas: two finite times as far apart as 1e308 and -1e308 differ by more than a double holds.
    require(std::isfinite(cochlea.getTimestamp(id)), "a time stamp is not finite");
  }
  for (auto const& line : cochlea.getLines())
    require(line.polar1.allFinite() && line.polar2.allFinite() && line.cartesian1.allFinite() &&
                line.cartesian2.allFinite() && std::isfinite(line.length),
            "a seen line is not finite");
  for (auto const& point : cochlea.getLinePoints())
    require(point.allFinite(), "a line end point is not finite");
  require(cochlea.getLinePoints().size() == 2 * cochlea.getLines().size(), "lines and end points disagree");
  require(cochlea.getSelfTransformGT().matrix().allFinite(), "the ground-truth transform is not finite");
  require(std::isfinite(cochlea.getHeardMessage().time) && std::isfinite(cochlea.getHeardMessage().direction),
          "the heard message is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  nalt::Cochlea cochlea;
  cochlea.setTeamName("TeamA");
  for (auto const& alias : s_jointAliases)
    cochlea.setTranslation(alias[0], alias[1]);

  nalt::PortableParser parser;
  for (std::size_t begin = 0; begin <= size;) {
    std::size_t end = begin;
    while (end < size && data[end] != '\n')
      ++end;
    parser.reset();
    try {
      bool finished = false;
      for (std::size_t i = begin; i < end && !finished; ++i)
        finished = parser.parse(data[i]);
      if (!finished)
        parser.parse('\n');
    } catch (nalt::NaltException* e) {
      fuzzsupport::takeText(e);
    }
    cochlea.update(parser.getTop());
    checkFinite(cochlea);
    begin = end + 1;
  }
  return 0;
}

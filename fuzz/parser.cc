// The s-expression parsers fed arbitrary bytes.
//
// - The byte parser fed the payload and a line feed byte by byte, and as the server link feeds it,
//   in buffers (whole, and cut at places the input chooses).
// - The whole-buffer parser on the bytes the byte parser took when it accepted them, else on the raw
//   bytes (the text may run out before the message ends).
// - The same byte parser on every further line of the input in turn: reset, it must give what a new
//   parser gives; fed on without a reset after a message or an error, it must refuse.
//
// Checked besides the sanitizers: fed in buffers, the byte parser ends or fails as fed byte by byte,
// at the same byte and with the same tree or text; both parsers build the same tree for every
// message the byte parser accepts, and an accepted tree reads back as itself from its own protocol text.
#include "Parser/Parser.hh"
#include "FuzzSupport.hh"
#include "NaltException/NaltException.hh"
#include "PortableParser/PortableParser.hh"
#include "Predicate/Predicate.hh"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using fuzzsupport::require;

namespace {

struct Outcome {
  /// The parser ended the message.
  bool finished = false;
  /// The tree's protocol text when finished, else the error's text.
  std::string text;
  /// Bytes taken, the one that ended the message or failed included.
  std::size_t used = 0;

  bool operator==(Outcome const& other) const {
    return finished == other.finished && text == other.text && used == other.used;
  }
};

/// Feeds bytes one by one until the parser ends the message or fails, as the link does.
Outcome feed(nalt::PortableParser& parser, std::uint8_t const* data, std::size_t size) {
  Outcome out;
  try {
    while (out.used < size) {
      if (parser.parse(data[out.used++])) {
        out.finished = true;
        out.text = parser.getTop()->toString();
        break;
      }
    }
  } catch (nalt::NaltException* e) {
    out.text = fuzzsupport::takeText(e);
  }
  return out;
}

/// The same fed in buffers of the given size.
Outcome feedBuffers(nalt::PortableParser& parser, std::uint8_t const* data, std::size_t size,
                    std::size_t buffer) {
  Outcome out;
  std::size_t used = 0;
  try {
    while (used < size) {
      if (parser.parse(data, std::min(size, used + buffer), used)) {
        out.finished = true;
        out.text = parser.getTop()->toString();
        break;
      }
    }
    out.used = used;
  } catch (nalt::NaltException* e) {
    out.text = fuzzsupport::takeText(e);
    out.used = used + 1;
  }
  return out;
}

Outcome parseWhole(std::uint8_t const* data, std::size_t size) {
  Outcome out;
  try {
    nalt::rf<nalt::Predicate> root = nalt::Parser().parse(data, static_cast<unsigned>(size));
    require(static_cast<bool>(root), "the whole-buffer parser gave no tree");
    out.finished = true;
    out.text = root->toString();
  } catch (std::runtime_error const& e) {
    out.text = e.what();
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::vector<std::uint8_t> message(data, data + size);
  message.push_back('\n');

  // As the link feeds it. Every row of the table ends or fails on a line feed, so this is the
  // outcome of the first line.
  nalt::PortableParser parser;
  Outcome first = feed(parser, message.data(), message.size());
  require(first.finished || !first.text.empty(), "the line feed left the message open");
  for (std::size_t buffer : {message.size(), std::size_t(1) + size % 7, std::size_t(1) + size / 3}) {
    nalt::PortableParser buffered;
    require(feedBuffers(buffered, message.data(), message.size(), buffer) == first,
            "fed in buffers, the parser ended otherwise than fed byte by byte");
  }

  if (first.finished) {
    Outcome whole = parseWhole(message.data(), first.used);
    require(whole.finished && whole.text == first.text, "the two parsers built different trees");

    std::string again = first.text + "\n";
    nalt::PortableParser reader;
    Outcome back = feed(reader, reinterpret_cast<std::uint8_t const*>(again.data()), again.size());
    require(back.finished && back.text == first.text, "a tree's text does not read back as the tree");
  } else {
    parseWhole(data, size);
  }

  // The same parser for the lines after the first, as the link uses it for frame after frame.
  std::size_t begin = first.used;
  while (begin < message.size() && message[begin - 1] != '\n')
    ++begin;
  while (begin < message.size()) {
    std::size_t end = begin;
    while (message[end] != '\n')
      ++end;
    ++end;

    nalt::rf<nalt::Predicate> top = parser.getTop();
    bool refused = false;
    try {
      parser.parse(message[begin]);
    } catch (nalt::NaltException* e) {
      fuzzsupport::takeText(e);
      refused = true;
    }
    require(refused && parser.getTop() == top, "a parser took bytes after a message without a reset");

    parser.reset();
    nalt::PortableParser fresh;
    require(feed(parser, message.data() + begin, end - begin) ==
                feed(fresh, message.data() + begin, end - begin),
            "a reset parser remembered something of the message before");
    begin = end;
  }
  return 0;
}

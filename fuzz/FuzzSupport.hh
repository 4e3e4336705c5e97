#ifndef NALT_FUZZSUPPORT_HH
#define NALT_FUZZSUPPORT_HH

// Helpers shared by the fuzzing programs. Each program is one source file that includes this header,
// which also gives it the fuzzer's set-up hook.

#include "Cochlea/Cochlea.hh"
#include "NaltException/NaltException.hh"
#include "Parser/Parser.hh"
#include "PortableParser/PortableParser.hh"
#include "WorldModel/WorldModel.hh"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

namespace fuzzsupport {

/// A stream buffer that takes everything and keeps nothing.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(char const*, std::streamsize n) override { return n; }
};

/// The code under test writes a diagnostic line for nearly every bad input; at fuzzing speed that
/// is noise. The lines are still formatted (that code runs too), only not written. The fuzzer's and
/// the sanitizers' reports do not go through these streams and stay visible.
inline void silenceDiagnostics() {
  // Never freed: the standard streams flush through it until the very end of the program.
  static NullBuffer* const s_null = new NullBuffer;
  std::cerr.rdbuf(s_null);
  std::clog.rdbuf(s_null);
  std::cout.rdbuf(s_null);
}

/// A broken property of the code under test: reported, then the fuzzer stops with this input.
inline void require(bool holds, char const* what) {
  if (holds)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

/// The text of a NaltException thrown by pointer, which is deleted here.
inline std::string takeText(nalt::NaltException* e) {
  std::unique_ptr<nalt::NaltException> owned(e);
  return owned->what();
}

/// The input's lines one by one.
class Lines {
public:
  Lines(std::uint8_t const* data, std::size_t size) : d_data(data), d_size(size) {}

  bool next(std::uint8_t const*& line, std::size_t& length) {
    if (d_at > d_size)
      return false;
    std::size_t end = d_at;
    while (end < d_size && d_data[end] != '\n')
      ++end;
    line = d_data + d_at;
    length = end - d_at;
    d_at = end + 1;
    return true;
  }

private:
  std::uint8_t const* d_data;
  std::size_t d_size;
  std::size_t d_at = 0;
};

/// The message as the link hands it on: the parser's top after the payload and a line feed.
inline nalt::rf<nalt::Predicate> parse(nalt::PortableParser& parser, std::uint8_t const* line,
                                       std::size_t length) {
  parser.reset();
  try {
    bool finished = false;
    for (std::size_t i = 0; i < length && !finished; ++i)
      finished = parser.parse(line[i]);
    if (!finished)
      parser.parse('\n');
  } catch (nalt::NaltException* e) {
    takeText(e);
  }
  return parser.getTop();
}

/// The handshake as the runtime reads it: lines go to `perceive` until a shirt number comes or ten
/// messages have been counted. False when the input ends first.
template <class Perceive>
bool shakeHands(Lines& lines, Perceive perceive) {
  nalt::Cochlea& cochlea = nalt::SCochlea::getInstance();
  std::uint8_t const* line;
  std::size_t length;
  while (nalt::SWorldModel::getInstance().getNumMessages() < 10 &&
         cochlea.getInfo(nalt::Cochlea::iUnum)[0] == 0) {
    if (!lines.next(line, length))
      return false;
    perceive(line, length);
  }
  return true;
}

} // namespace fuzzsupport

/// Called once before the first input: the parser table, and quiet diagnostics.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nalt::Parser::initialize();
  fuzzsupport::silenceDiagnostics();
  return 0;
}

#endif

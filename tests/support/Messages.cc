#include "support/Messages.hh"

#include "NaltException/NaltException.hh"
#include "Parser/Parser.hh"
#include "PortableParser/PortableParser.hh"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace testsupport {

namespace {

// Feeds the text and a line feed; returns the parser's error text, empty when it finished.
std::string feed(nalt::PortableParser& parser, std::string const& text) {
  nalt::Parser::initialize();
  parser.reset();
  try {
    for (char c : text)
      parser.parse(static_cast<unsigned char>(c));
    parser.parse('\n');
  } catch (nalt::NaltException* e) {
    std::unique_ptr<nalt::NaltException> owned(e);
    return e->what();
  }
  return std::string();
}

} // namespace

nalt::rf<nalt::Predicate> parseMessage(std::string const& text) {
  nalt::PortableParser parser;
  std::string error = feed(parser, text);
  EXPECT_EQ("", error) << "while parsing " << text;
  return parser.getTop();
}

nalt::rf<nalt::Predicate> parsePartial(std::string const& text) {
  nalt::PortableParser parser;
  // The parser reports every error on stderr; broken texts are the point here.
  std::streambuf* old = std::cerr.rdbuf(nullptr);
  feed(parser, text);
  std::cerr.rdbuf(old);
  return parser.getTop();
}

} // namespace testsupport

/*
 * Checks the table-driven parser of bracketed messages: its table, the trees it builds, its
 * errors, its nesting limit and the way back to text. The table tests read s_unifiedTable
 * directly, as rows of COLUMNS entries with one entry per byte value. The others go through
 * parse(), or through failure(), which calls parse() and returns the thrown text together with
 * what was written to standard error.
 */
#include "Parser/Parser.hh"

#include "support/SexpCases.hh"
#include "support/TestData.hh"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

using nalt::Parser;
using nalt::Predicate;
using nalt::rf;

namespace {

class ParserTest : public testing::Test {
protected:
  void SetUp() override { Parser::initialize(); }

  /// Parses exactly the bytes of text from a buffer of that size, so reading past it is caught.
  rf<Predicate> parse(std::string const& text) {
    std::vector<unsigned char> buffer(text.begin(), text.end());
    // The buffer is gone on return, so the tree must hold its own copies of names and words.
    return Parser().parse(buffer.data(), static_cast<unsigned>(buffer.size()));
  }

  /// The runtime error text (empty when none) and what went to standard error.
  std::pair<std::string, std::string> failure(std::string const& text) {
    testing::internal::CaptureStderr();
    std::string error;
    try {
      parse(text);
    } catch (std::runtime_error const& e) {
      // Other exception types pass through and end the test with the capture of standard error
      // still running.
      error = e.what();
    }
    return {error, testing::internal::GetCapturedStderr()};
  }
};

enum Column { WORD, OPEN, CLOSE, BLANK, END };

// Newline and zero byte are one class, as both end a message. Whatever is not named here is a word
// byte, including bytes from 128 up.
Column columnOf(int b) {
  switch (b) {
  case '(':
    return OPEN;
  case ')':
    return CLOSE;
  case ' ':
  case '\t':
    return BLANK;
  case '\n':
  case 0:
    return END;
  default:
    return WORD;
  }
}

TEST_F(ParserTest, TableDependsOnlyOnTheByteClass) {
  // Indexed by Column, so the order must be that of the enumerators.
  int const representative[] = {'a', '(', ')', ' ', '\n'};
  for (int row = 0; row < Parser::ROWS; ++row)
    for (int b = 0; b < Parser::COLUMNS; ++b) {
      auto const& entry = Parser::s_unifiedTable[row * Parser::COLUMNS + b];
      auto const& expected = Parser::s_unifiedTable[row * Parser::COLUMNS + representative[columnOf(b)]];
      EXPECT_EQ(expected.d_action, entry.d_action) << row << " " << b;
      EXPECT_EQ(expected.d_next, entry.d_next) << row << " " << b;
    }
}

TEST_F(ParserTest, TableEntries) {
  auto at = [](int row, int b) { return Parser::s_unifiedTable[row * Parser::COLUMNS + b]; };
  std::set<int> errors;
  for (int row = 0; row < Parser::ROWS; ++row)
    for (int b : {'a', '(', ')', ' ', '\n'}) {
      auto entry = at(row, b);
      // The field d_next has two uses: in an ERROR entry it is the error number, otherwise the
      // next row. END and CLOSE_END finish the message, so their d_next is not checked.
      if (entry.d_action == Parser::ERROR)
        errors.insert(entry.d_next);
      else if (entry.d_action != Parser::END && entry.d_action != Parser::CLOSE_END) {
        EXPECT_GE(entry.d_next, 0);
        EXPECT_LT(entry.d_next, Parser::ROWS);
      }
    }
  std::set<int> expected;
  // These are 23 numbers. A set is compared, so it does not matter how many entries share a
  // number.
  for (int n = 1; n <= 27; ++n)
    if (n != 12 && n != 19 && n != 25 && n != 26)
      expected.insert(n);
  EXPECT_EQ(expected, errors);

  // Spot checks: ends of a message, warnings, the delayed pop, a carriage return is a word byte.
  EXPECT_EQ(Parser::END, at(0, '\n').d_action);
  EXPECT_EQ(Parser::CLOSE_END, at(10, 0).d_action);
  EXPECT_EQ(Parser::CLOSE_END, at(11, '\n').d_action);
  EXPECT_EQ(Parser::WARNING, at(7, '\n').d_action);
  EXPECT_EQ(7, at(7, '\n').d_next);
  EXPECT_EQ(Parser::WARNING, at(13, '\n').d_action);
  EXPECT_EQ(13, at(13, '\n').d_next);
  // In row 10 a list is still waiting to be popped. An opening bracket pops it and goes on in row
  // 7, while an end byte in the same row gives CLOSE_END.
  EXPECT_EQ(Parser::CLOSE_LIST, at(10, '(').d_action);
  EXPECT_EQ(7, at(10, '(').d_next);
  EXPECT_EQ(Parser::APPEND, at(13, '\r').d_action);
  EXPECT_EQ(Parser::APPEND, at(14, 255).d_action);
  EXPECT_EQ(Parser::OPEN_LIST, at(13, '\t').d_action);
  EXPECT_EQ(2, at(13, '\t').d_next);
}

TEST_F(ParserTest, ParsesAWholeBuffer) {
  rf<Predicate> root = parse("(time (now 12.3))(GS (t 0.00))\n");
  // The root has no brackets of its own; it collects the top-level lists of the message, and
  // toString() puts a blank before each.
  EXPECT_EQ(Predicate::ANONYMOUS_LIST, root->getType());
  EXPECT_EQ(" (time (now 12.3)) (GS (t 0.00))", root->toString());

  EXPECT_EQ(" (a (b) c)", parse("(a (b) c)\n")->toString());
  // A message of nothing but blanks is no error and gives an empty root.
  EXPECT_EQ(0u, parse(" \t \n")->size());
  // A zero byte ends the message; what follows is not read.
  EXPECT_EQ(" (a)", parse(std::string("(a)\0(b", 6))->toString());
  EXPECT_EQ(" (a b\r)", parse("(a\tb\r)\n")->toString());
}

TEST_F(ParserTest, UnclosedListsReturnTheInnermostOne) {
  // The blank after the first bracket opens a list with an empty name, and a b becomes a list
  // inside it. The only closing bracket ends the inner list, so the outer one is still open at the
  // newline and is returned in place of the root.
  rf<Predicate> p = parse("( a b)\n");
  EXPECT_EQ("", p->getName());
  EXPECT_EQ(Predicate::NAMED_LIST, p->getType());
  EXPECT_EQ("( (a b))", p->toString());
}

TEST_F(ParserTest, Errors) {
  for (auto const& c : testsupport::malformedSexps()) {
    // The exception text is the same for each case; the number goes to standard error only. Cases
    // marked as warnings end in the exception too.
    auto [error, err] = failure(c.text);
    EXPECT_EQ("unknown parser or lexer error", error) << c.text;
    EXPECT_EQ((c.warning ? "Warning: " : "Error: ") + std::to_string(c.number) + ".\n", err) << c.text;
  }
  EXPECT_EQ("parse error, to many right parentises", failure("(a))\n").first);
  // No end byte follows here, yet the surplus bracket is reported and not the missing end.
  EXPECT_EQ("parse error, to many right parentises", failure("(a)))").first);
}

TEST_F(ParserTest, NeverReadsPastTheLength) {
  // For the empty text the buffer may have a null pointer, so the length has to be checked before
  // the first byte is read.
  for (std::string text : {"", "(a b)", "(a b", " ", "(a)(b)"})
    EXPECT_EQ("parse error, text ended before the end of the message", failure(text).first) << text;
  // The end byte beyond the given length is not seen.
  std::string text = "(a)\n";
  auto data = reinterpret_cast<unsigned char const*>(text.data());
  EXPECT_THROW(Parser().parse(data, 3), std::runtime_error);
  EXPECT_EQ(" (a)", Parser().parse(data, 4)->toString());
}

TEST_F(ParserTest, NestingIsLimited) {
  using testsupport::nestedSexp;
  EXPECT_EQ(Parser::s_maxNesting, 64u);
  unsigned depth = 0;
  // Follows the first child down to an empty list, so the count is the number of lists below the
  // root.
  for (rf<Predicate> p = parse(nestedSexp(Parser::s_maxNesting)); !p->empty(); p = p->getChildPredicate(0))
    ++depth;
  EXPECT_EQ(Parser::s_maxNesting, depth);
  EXPECT_EQ("parse error, lists nested deeper than 64", failure(nestedSexp(Parser::s_maxNesting + 1)).first);
  // The text has neither a closing bracket nor an end byte, so the limit must act while lists are
  // being opened.
  EXPECT_EQ("parse error, lists nested deeper than 64", failure(std::string(1000000, '(')).first);
}

TEST_F(ParserTest, RecordedMessagesRoundTrip) {
  for (auto const& line : testsupport::recordedPerceptions()) {
    // The newline is needed only to end the message; it is not part of the tree and so is missing
    // from the joined text.
    rf<Predicate> root = parse(line + "\n");
    std::string joined;
    for (auto const& child : *root)
      joined += nalt::Parser::generate(nalt::rf_cast<Predicate>(child));
    EXPECT_EQ(line, joined);
  }
}

} // namespace

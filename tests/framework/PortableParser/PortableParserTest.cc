#include "PortableParser/PortableParser.hh"

#include "NaltException/NaltException.hh"
#include "support/SexpCases.hh"
#include "support/TestData.hh"

#include <algorithm>
#include <gtest/gtest.h>

using nalt::NaltException;
using nalt::Parser;
using nalt::PortableParser;
using nalt::Predicate;
using nalt::rf;

namespace {

/// What feeding a text byte by byte did.
struct Outcome {
  bool done = false; // the last byte fed finished the message
  std::string error; // the exception text, empty when none was thrown
  std::string stderrText;
};

// Every case is fed byte by byte (0) and in buffers of the parameter's size: a word, a list's name
// or an error may fall across two buffers.
class PortableParserTest : public testing::TestWithParam<std::size_t> {
protected:
  void SetUp() override { Parser::initialize(); }

  Outcome feed(std::string const& text) {
    Outcome outcome;
    auto const* data = reinterpret_cast<unsigned char const*>(text.data());
    testing::internal::CaptureStderr();
    try {
      if (GetParam() == 0) {
        for (std::size_t i = 0; i < text.size(); ++i)
          outcome.done = d_parser.parse(data[i]);
      } else {
        // As byte by byte, bytes after the end of the message are refused.
        for (std::size_t at = 0; at < text.size();) {
          std::size_t end = std::min(text.size(), at + GetParam());
          std::size_t used = at;
          outcome.done = d_parser.parse(data, end, used);
          EXPECT_EQ(outcome.done ? used : end, used);
          EXPECT_LE(at, used);
          at = used;
        }
      }
    } catch (NaltException* e) {
      outcome.error = e->what();
      delete e;
    }
    outcome.stderrText = testing::internal::GetCapturedStderr();
    return outcome;
  }

  /// The message text of a finished parse (the root's protocol text).
  std::string parsed(std::string const& text) {
    d_parser.reset();
    Outcome outcome = feed(text);
    EXPECT_EQ("", outcome.error) << text;
    EXPECT_TRUE(outcome.done) << text;
    EXPECT_TRUE(d_parser.isDone());
    return d_parser.getTop()->toString();
  }

  PortableParser d_parser;
};

TEST_P(PortableParserTest, BuildsTheMessageTree) {
  EXPECT_EQ(0u, d_parser.getTop()->size()); // a new parser holds an empty root
  EXPECT_FALSE(d_parser.isDone());

  EXPECT_EQ(" (time (now 12.3)) (GS (t 0.00))", parsed("(time (now 12.3))(GS (t 0.00))\n"));
  rf<Predicate> root = d_parser.getTop();
  EXPECT_EQ(Predicate::ANONYMOUS_LIST, root->getType());
  ASSERT_EQ(2u, root->size());
  rf<Predicate> now = root->getChildPredicate(0)->getChildPredicate(0);
  EXPECT_EQ("now", now->getName());
  EXPECT_EQ(Predicate::NAMED_LIST, now->getType());
  EXPECT_EQ(Predicate::LEAF, now->getChildPredicate(0)->getType());
  EXPECT_EQ("12.3", now->getChildPredicate(0)->getName());

  struct Case {
    std::string text, tree;
  } cases[] = {
      {" \t \n", ""},
      {"\n", ""},
      {"(a)\n", " (a)"},
      {"(a b c)\n", " (a b c)"},
      {"(a (b) c)\n", " (a (b) c)"},
      {"(a\tb)\n", " (a b)"},
      {"(a b\r)\n", " (a b\r)"},
      {std::string("(a)\0", 4), " (a)"},
      {"(a) (b)\n", " (a) (b)"},
      {"((a))\n", " ( (a))"},
      {"(a (b (c d)) (e))\n", " (a (b (c d)) (e))"},
  };
  for (auto const& c : cases)
    EXPECT_EQ(c.tree, parsed(c.text)) << c.text;
}

TEST_P(PortableParserTest, ErrorsAndWarnings) {
  for (auto const& c : testsupport::malformedSexps()) {
    d_parser.reset();
    Outcome outcome = feed(c.text);
    unsigned char last = c.text.back();
    std::string shown(1, static_cast<char>(last));
    std::string line = (c.warning ? "Warning: " : "Error: ") + std::to_string(c.number) +
                       " with char code: " + std::to_string(last) + ".\n";
    EXPECT_EQ(line, outcome.stderrText) << c.text;
    if (last == 0)
      continue; // the exception text ends at the zero byte it shows
    EXPECT_EQ(
        (c.warning ? "parler warning (current char: '" : "unknown parser or lexer error (current char: '") +
            shown + "')\n",
        outcome.error)
        << c.text;
  }
}

TEST_P(PortableParserTest, TooManyClosingParentheses) {
  for (std::string text : {"(a))\n", "(a)))", "(a)) "}) {
    d_parser.reset();
    Outcome outcome = feed(text);
    EXPECT_EQ("parse error, to many right parentises\n", outcome.error) << text;
    EXPECT_FALSE(d_parser.getTop()); // the root itself was popped
  }
}

TEST_P(PortableParserTest, ReportsListsLeftOpen) {
  Outcome outcome = feed("( a b)\n");
  EXPECT_EQ("parse error, predicate is not closed\n", outcome.error);
  EXPECT_EQ("Stacksize: 2\n"
            "StackTrace:\n"
            "(2) 1 {( (a b))}.\n"
            "(1) 1 {(( (a b)))}.\n",
            outcome.stderrText);
  EXPECT_FALSE(d_parser.getTop());

  d_parser.reset();
  outcome = feed("(x (y z)(w)\n");
  EXPECT_EQ("parse error, predicate is not closed\n", outcome.error);
  EXPECT_EQ("Stacksize: 2\n"
            "StackTrace:\n"
            "(2) 1 {(x (y z) (w ))}.\n"
            "(1) 1 {((x (y z) (w )))}.\n",
            outcome.stderrText);
}

TEST_P(PortableParserTest, AnErrorLeavesThePartlyBuiltListOnTop) {
  EXPECT_NE("", feed("(See (B (pol 1 2)x").error);
  EXPECT_EQ("(pol 1 2)", d_parser.getTop()->toString()); // a list is popped on the byte after its end
  d_parser.reset();
  EXPECT_NE("", feed("(See (B (pol 1 2)) x\n").error);
  EXPECT_EQ("(See (B (pol 1 2)))", d_parser.getTop()->toString());
}

TEST_P(PortableParserTest, MustBeResetAfterAMessageOrAnError) {
  ASSERT_TRUE(feed("(a)\n").done);
  EXPECT_EQ("parse error, parser fed after the end of a message without a reset\n", feed("(").error);
  EXPECT_EQ(" (a)", d_parser.getTop()->toString()); // the message stays intact

  // After every kind of failure, including those that emptied the stack.
  for (std::string text : std::vector<std::string>{"(a)b", "(ab\n", "(a))\n", "( a b)\n",
                                                   std::string(Parser::s_maxNesting + 2, '(')}) {
    d_parser.reset();
    ASSERT_NE("", feed(text).error) << text;
    for (std::string more : {"(", "a", ")", "\n"})
      EXPECT_EQ("parse error, parser fed after an error without a reset\n", feed(more).error) << text;
    EXPECT_EQ(" (b 1)", parsed("(b 1)\n")) << text;
  }
}

TEST_P(PortableParserTest, NestingIsLimited) {
  EXPECT_EQ(" ", parsed(testsupport::nestedSexp(Parser::s_maxNesting)).substr(0, 1));
  d_parser.reset();
  EXPECT_EQ("parse error, lists nested deeper than 64\n",
            feed(testsupport::nestedSexp(Parser::s_maxNesting + 1)).error);

  // A hostile frame of opening parentheses stops at the limit; the report stays as deep.
  d_parser.reset();
  std::string hostile(1000000, '(');
  EXPECT_EQ("parse error, lists nested deeper than 64\n", feed(hostile).error);
  d_parser.reset();
  std::string deep;
  for (unsigned i = 0; i < Parser::s_maxNesting; ++i)
    deep += "(a";
  Outcome outcome = feed(deep + ")\n");
  EXPECT_EQ("parse error, predicate is not closed\n", outcome.error);
  EXPECT_EQ(0u, outcome.stderrText.find("Stacksize: 64\n"));
}

TEST_P(PortableParserTest, WordsAreLimited) {
  std::string word(PortableParser::s_maxWordLength, 'x');
  EXPECT_EQ(" (a " + word + ")", parsed("(a " + word + ")\n"));
  d_parser.reset();
  EXPECT_EQ("parse error, word longer than 1024 bytes\n", feed("(a " + word + "x").error);
  d_parser.reset();
  EXPECT_EQ("parse error, word longer than 1024 bytes\n", feed("(" + word + "x").error);
}

// The parser builds each message from the nodes of the last one that nobody else holds.
TEST_P(PortableParserTest, TreesHeldElsewhereOutliveTheNextMessages) {
  parsed("(a (b 1) (c 2 3))\n");
  rf<Predicate> whole = d_parser.getTop();
  EXPECT_EQ(" (x (y 9))", parsed("(x (y 9))\n"));
  EXPECT_EQ(" (a (b 1) (c 2 3))", whole->toString());

  parsed("(a (b 1) (c 2 3))\n");
  rf<Predicate> part = d_parser.getTop()->getChildPredicate(0)->getChildPredicate(1);
  EXPECT_EQ(" (p (q 4 5 6) (r 7) (s 8))", parsed("(p (q 4 5 6) (r 7) (s 8))\n"));
  EXPECT_EQ(" (t 1 2 3 4 5 6 7 8 9)", parsed("(t 1 2 3 4 5 6 7 8 9)\n"));
  EXPECT_EQ(" (u) (v) (w)", parsed("(u)(v)(w)\n"));
  EXPECT_EQ("(c 2 3)", part->toString());
}

TEST_P(PortableParserTest, RecordedMessagesRoundTrip) {
  auto lines = testsupport::recordedPerceptions();
  ASSERT_FALSE(lines.empty());
  int before = Predicate::s_predCount;
  for (auto const& line : lines) {
    d_parser.reset();
    ASSERT_TRUE(feed(line + "\n").done) << line;
    std::string joined, spaced;
    for (auto const& child : *d_parser.getTop()) {
      std::string text = nalt::rf_cast<Predicate>(child)->toString();
      joined += text;
      spaced += " " + text;
    }
    EXPECT_EQ(line, joined);
    // The root writes a blank before each top-level list.
    EXPECT_EQ(spaced, d_parser.getTop()->toString());
  }
  d_parser.reset();
  EXPECT_EQ(before,
            Predicate::s_predCount); // the old trees were released (the new root replaces the old one)
}

INSTANTIATE_TEST_SUITE_P(Feeding, PortableParserTest, testing::Values(0, 1, 3, 1u << 30),
                         [](testing::TestParamInfo<std::size_t> const& info) {
                           return info.param == 0          ? std::string("ByteByByte")
                                  : info.param == 1u << 30 ? std::string("Whole")
                                                           : "InBuffersOf" + std::to_string(info.param);
                         });

} // namespace

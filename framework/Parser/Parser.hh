#ifndef NALT_PARSER_HH
#define NALT_PARSER_HH

#include "Predicate/Predicate.hh"
#include "Ref/Ref.hh"

#include <string>

namespace nalt {

/// Whole-buffer s-expression parser. Owns the transition table that both parsers run on.
class Parser {
public:
  /// What a transition does with the byte just read.
  enum Action : int {
    ERROR = 0,      // malformed input; the entry's word is the error number
    APPEND = 1,     // the byte joins the current token
    SKIP = 2,       // the token is cleared
    OPEN_LIST = 3,  // the token names a new list, which becomes the top of the stack
    ADD_LEAF = 4,   // the token becomes a leaf of the top of the stack
    CLOSE_LIST = 5, // the top of the stack is popped
    CLOSE_END = 6,  // pop, then the message is finished
    WARNING = 7,    // the text ended inside a word or an opened list; the word is the current row
    END = 8,        // the message is finished
  };

  /// One entry of the table: an action and either the row the next byte is looked up in
  /// or, for ERROR, the error number (END and CLOSE_END carry nothing).
  struct Entry {
    int d_action;
    int d_next;
  };

  enum : int { ROWS = 16, COLUMNS = 256 };

  /// Row r, byte b is at r * COLUMNS + b.
  static Entry s_unifiedTable[ROWS * COLUMNS];
  /// 1 where s_unifiedTable's entry appends the byte and stays in its row: the byte goes on the
  /// word being read (row r, byte b at r * COLUMNS + b).
  static unsigned char s_sameWord[ROWS * COLUMNS];

  /// Lists nested deeper than this are a parse error: server messages nest a handful of
  /// levels, and the tree code (destruction, text, searches) recurses once per level.
  static constexpr unsigned s_maxNesting = 64;

  /// Builds s_unifiedTable and s_sameWord; must have run before either parser is used.
  static void initialize();

  Parser() {}

  /// Parses the first message of data[0, length) into a root anonymous list holding its
  /// top-level lists. Throws std::runtime_error on malformed text and when the length runs
  /// out before the message ends.
  rf<Predicate> parse(unsigned char const* data, unsigned length) const;

  /// The protocol text of p (p must not be empty).
  static std::string generate(rf<Predicate> const& p);

  /// The error text when the lists nest deeper than s_maxNesting.
  static std::string nestingError();
};

} // namespace nalt

#endif

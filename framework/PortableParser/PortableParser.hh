#ifndef NALT_PORTABLEPARSER_HH
#define NALT_PORTABLEPARSER_HH

#include "Parser/Parser.hh"
#include "Predicate/Predicate.hh"
#include "Predicate/PredicatePool.hh"
#include "Ref/Ref.hh"

#include <cstddef>
#include <string>
#include <vector>

namespace nalt {

/// S-expression parser fed a byte or a buffer at a time; the server link feeds it one frame's
/// payload and then a line feed. Malformed input throws a NaltException (by pointer); after a finished
/// message or an error the parser must be reset before it is fed again.
class PortableParser {
public:
  /// The state of a freshly reset parser: every entry leads to row 0.
  static Parser::Entry s_initializerState[Parser::COLUMNS];

  /// Longer words are a parse error; no server word comes near it.
  static constexpr unsigned s_maxWordLength = 1024;

  /// A reset parser.
  PortableParser();
  ~PortableParser();

  /// Starts a new message: the stack holds one new empty root.
  void reset();

  /// Feeds one byte; true when it finished the message.
  bool parse(unsigned char b) {
    // The entry of a finished or failed parser carries no next row.
    if (d_done || d_failed)
      refuse();
    d_state = &Parser::s_unifiedTable[d_state->d_next * Parser::COLUMNS + b];
    // Most bytes only lengthen a word: that much is done in line, at the caller.
    if (d_state->d_action == Parser::APPEND && d_token.size() < s_maxWordLength) {
      d_token.push_back(static_cast<char>(b));
      return false;
    }
    return act(b);
  }

  /// Feeds data[used, length) until the message ends; true when it did. used is left past the byte
  /// that ended it, at the byte that failed, or at length. The same as feeding the bytes one by
  /// one, but a word's bytes are copied once, into its predicate.
  bool parse(unsigned char const* data, std::size_t length, std::size_t& used);

  /// True once a message has been finished (until the next reset).
  bool isDone() const { return d_done; }

  /// The predicate on top of the stack: the root after a finished message, the innermost open
  /// list while parsing or after an error; empty when the stack is empty.
  rf<Predicate> getTop() const;

private:
  // Server lists hold one to four elements: making room for four up front builds most lists
  // without regrowing their child vectors.
  static constexpr unsigned s_listCapacity = 4;

  /// The action of the entry just taken for b, but for a word growing within its bounds.
  bool act(unsigned char b);
  /// A list named word[0, length) opens within the top of the stack and becomes the top.
  void openList(char const* word, std::size_t length);
  /// A leaf word[0, length) joins the top of the stack.
  void addLeaf(char const* word, std::size_t length);
  [[noreturn]] void refuse();
  [[noreturn]] void fail(std::string const& message);
  [[noreturn]] void error(unsigned char b);
  [[noreturn]] void warning(unsigned char b);
  void pop();
  bool finish();

  Parser::Entry const* d_state;
  /// The message's tree.
  rf<Predicate> d_root;
  /// The open lists, the root first, all of them held in d_root's tree; room for the deepest
  /// nesting is made once.
  std::vector<Predicate*> d_stack;
  /// The last message's tree, taken back at the reset for the next one.
  PredicatePool d_pool;
  std::string d_token;
  bool d_done;
  bool d_failed;
};

} // namespace nalt

#endif

/*
 * Turns S-expression bytes into a Predicate tree with a table-driven automaton: the current
 * entry's next row and the incoming byte select the next entry, whose action grows a word, opens
 * or closes a list, adds a leaf or ends the message. Finished words become predicates from d_pool,
 * attached to the list on top of d_stack. The root lies at the bottom, so a message is complete
 * only when it alone remains.
 */
#include "PortableParser/PortableParser.hh"

#include "NaltException/NaltException.hh"

#include <algorithm>
#include <iostream>

namespace nalt {

Parser::Entry PortableParser::s_initializerState[Parser::COLUMNS];

PortableParser::PortableParser() : d_state(s_initializerState), d_done(false), d_failed(false) {
  // openList() pushes only while the stack holds at most s_maxNesting entries, so it peaks at
  // s_maxNesting + 1, root included, and never reallocates.
  d_stack.reserve(Parser::s_maxNesting + 2);
  reset();
}

PortableParser::~PortableParser() = default;

void PortableParser::reset() {
  d_done = false;
  d_failed = false;
  d_state = s_initializerState;
  // Every open list lies in the root's tree.
  d_stack.clear();
  // Empty on the constructor's call, and recycle() reads the root's reference count.
  if (d_root)
    d_pool.recycle(d_root);
  // A failed message may leave a word behind; clearing keeps its buffer for the next one.
  d_token.clear();
  // Taken first after the recycle, so it lies at the front of the pool, where the next recycle()
  // recognises the tree as its own.
  Predicate* root = d_pool.take("", 0, Predicate::ANONYMOUS_LIST);
  d_root = root;
  d_stack.push_back(root);
}

// The returned reference counts as a holder: a predicate still held at the next reset() is left
// intact instead of being reused.
rf<Predicate> PortableParser::getTop() const {
  return d_stack.empty() ? rf<Predicate>() : rf<Predicate>(d_stack.back());
}

bool PortableParser::act(unsigned char b) {
  switch (d_state->d_action) {
  case Parser::APPEND:
    if (d_token.size() >= s_maxWordLength)
      fail("parse error, word longer than " + std::to_string(s_maxWordLength) + " bytes");
    d_token.push_back(static_cast<char>(b));
    return false;
  case Parser::SKIP:
    d_token.clear();
    return false;
  case Parser::OPEN_LIST:
    openList(d_token.data(), d_token.size());
    d_token.clear();
    return false;
  case Parser::ADD_LEAF:
    addLeaf(d_token.data(), d_token.size());
    d_token.clear();
    return false;
  case Parser::CLOSE_LIST:
    pop();
    d_token.clear();
    return false;
  case Parser::CLOSE_END:
    pop();
    return finish();
  case Parser::END:
    return finish();
  case Parser::WARNING:
    warning(b);
  default:
    error(b);
  }
}

bool PortableParser::parse(unsigned char const* data, std::size_t length, std::size_t& used) {
  // An empty range returns before the state check, so it is accepted even by a finished or failed
  // parser.
  if (used >= length)
    return false;
  if (d_done || d_failed)
    refuse();
  Parser::Entry const* const table = Parser::s_unifiedTable;
  Parser::Entry const* state = d_state;
  std::size_t i = used;
  // The word being read is d_token followed by data[word, i); it grows by s_maxWordLength at most.
  std::size_t word = i;
  std::size_t room = s_maxWordLength - d_token.size();
  for (; i < length; ++i) {
    state = &table[state->d_next * Parser::COLUMNS + data[i]];
    int action = state->d_action;
    if (action == Parser::SKIP) {
      // Blanks and opening parentheses: nothing to build.
      d_token.clear();
      word = i + 1;
      room = s_maxWordLength;
      continue;
    }
    // With only the root left, the byte goes on to act() instead, whose pop() reports the surplus
    // parenthesis.
    if (action == Parser::CLOSE_LIST && d_stack.size() > 1) {
      d_stack.pop_back();
      d_token.clear();
      word = i + 1;
      room = s_maxWordLength;
      continue;
    }
    if (action == Parser::APPEND && i - word < room) {
      // The word's next bytes lead to the same entry: they are looked up without waiting for it.
      unsigned char const* sameWord = Parser::s_sameWord + state->d_next * Parser::COLUMNS;
      // With word 0 and room 1024 the scan stops at i = 1023 at the latest; a further word byte
      // then fails the room test above and reaches act(), which reports the length.
      std::size_t end = std::min(length, word + room);
      while (i + 1 < end && sameWord[data[i + 1]])
        ++i;
      continue;
    }
    // Both are stored before anything below can throw: act() and the error messages read d_state,
    // and the caller finds used at the failing byte.
    d_state = state;
    used = i;
    char const* begun = reinterpret_cast<char const*>(data + word);
    bool finished = false;
    // A word wholly in data goes to its predicate straight from there.
    if (action == Parser::OPEN_LIST && d_token.empty()) {
      openList(begun, i - word);
    } else if (action == Parser::ADD_LEAF && d_token.empty()) {
      addLeaf(begun, i - word);
    } else {
      // Joins the part in data to what an earlier buffer left in d_token, so that act() sees the
      // whole word.
      if (i > word)
        d_token.append(begun, i - word);
      finished = act(data[i]);
    }
    word = i + 1;
    room = s_maxWordLength - d_token.size();
    if (finished) {
      used = word;
      return true;
    }
  }
  // The word goes on in the next buffer.
  d_token.append(reinterpret_cast<char const*>(data + word), i - word);
  d_state = state;
  used = length;
  return false;
}

void PortableParser::openList(char const* word, std::size_t length) {
  if (d_stack.size() > Parser::s_maxNesting)
    fail(Parser::nestingError());
  Predicate* list = d_pool.take(word, length, Predicate::NAMED_LIST);
  // The parent's reference keeps the list alive; d_stack holds bare pointers, and a full pool
  // holds none.
  d_stack.back()->append(list);
  list->reserve(s_listCapacity);
  d_stack.push_back(list);
}

void PortableParser::addLeaf(char const* word, std::size_t length) {
  d_stack.back()->append(d_pool.take(word, length, Predicate::LEAF));
}

void PortableParser::refuse() {
  throw new NaltException(d_done ? "parse error, parser fed after the end of a message without a reset"
                                 : "parse error, parser fed after an error without a reset");
}

void PortableParser::fail(std::string const& message) {
  d_failed = true;
  throw new NaltException(message);
}

void PortableParser::error(unsigned char b) {
  std::cerr << "Error: " << d_state->d_next << " with char code: " << static_cast<unsigned>(b) << "."
            << std::endl;
  fail("unknown parser or lexer error (current char: '" + std::string(1, static_cast<char>(b)) + "')");
}

void PortableParser::warning(unsigned char b) {
  std::cerr << "Warning: " << d_state->d_next << " with char code: " << static_cast<unsigned>(b) << "."
            << std::endl;
  fail("parler warning (current char: '" + std::string(1, static_cast<char>(b)) + "')");
}

void PortableParser::pop() {
  // Popping the root is the error case, and it leaves the stack empty.
  d_stack.pop_back();
  if (d_stack.empty())
    fail("parse error, to many right parentises");
}

bool PortableParser::finish() {
  if (d_stack.empty())
    fail("parse error, to many right parentises");
  if (d_stack.size() == 1) {
    d_done = true;
    return true;
  }
  std::cerr << "Stacksize: " << d_stack.size() << "\nStackTrace:\n";
  // Prints from the innermost list outwards and empties the stack, so getTop() returns an empty
  // reference after this error.
  for (auto i = d_stack.size(); i > 0; --i) {
    std::cerr << "(" << i << ") 1 {" << *d_stack.back() << "}.\n";
    d_stack.pop_back();
  }
  std::cerr << std::flush;
  fail("parse error, predicate is not closed");
}

} // namespace nalt

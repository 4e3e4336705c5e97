// Whole-buffer parsing over the shared transition table.
#include "Parser/Parser.hh"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace nalt {

// The stack holds the lists still open, with the root at the bottom. For "(a b)" and a newline,
// the blank opens list "a", the closing bracket adds leaf "b", and the newline pops "a" and
// returns the root: a bracket's own effect comes one byte later, through the row it leads to.
rf<Predicate> Parser::parse(unsigned char const* data, unsigned length) const {
  std::vector<rf<Predicate>> stack;
  stack.push_back(new Predicate(std::string(), Predicate::ANONYMOUS_LIST));
  int row = 0;
  unsigned tokenStart = 0;
  for (unsigned i = 0; i < length; ++i) {
    Entry const& entry = s_unifiedTable[row * COLUMNS + data[i]];
    switch (entry.d_action) {
    case APPEND:
      row = entry.d_next;
      continue; // the token runs from tokenStart through this byte
    case SKIP:
      break;
    case OPEN_LIST: {
      // The root counts in the stack's size, so 64 nested lists pass and the 65th throws.
      if (stack.size() > s_maxNesting)
        throw std::runtime_error(nestingError());
      rf<Predicate> list = new Predicate(std::string(data + tokenStart, data + i), Predicate::NAMED_LIST);
      stack.back()->push(list);
      stack.push_back(list);
      break;
    }
    case ADD_LEAF:
      stack.back()->push(new Predicate(std::string(data + tokenStart, data + i), Predicate::LEAF));
      break;
    case CLOSE_LIST:
    case CLOSE_END:
      stack.pop_back();
      // This must come before stack.back(), which is undefined on an empty stack.
      if (stack.empty())
        throw std::runtime_error("parse error, to many right parentises");
      if (entry.d_action == CLOSE_END)
        return stack.back();
      break;
    // Only row 0 has this action, so nothing but blanks came before and the root is empty.
    case END:
      return stack.back();
    default:
      // A warning's word is the row the text ended in, not an error number.
      std::cerr << (entry.d_action == WARNING ? "Warning: " : "Error: ")
                << static_cast<unsigned>(entry.d_next) << "." << std::endl;
      throw std::runtime_error("unknown parser or lexer error");
    }
    // The next token starts after this byte; APPEND skips this step by its continue.
    tokenStart = i + 1;
    row = entry.d_next;
  }
  throw std::runtime_error("parse error, text ended before the end of the message");
}

} // namespace nalt

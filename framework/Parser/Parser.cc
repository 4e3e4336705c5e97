/*
 * Expands a compact table of five byte classes into the full table with one entry per row and byte
 * value. initialize fills it along with s_sameWord, which is derived from the finished entries,
 * and both are shared by the whole process. Until then the static storage is zero, which reads as
 * ERROR, so parsing throws at the first byte.
 */
#include "Parser/Parser.hh"

#include <cassert>
#include <cstring>

namespace nalt {

Parser::Entry Parser::s_unifiedTable[ROWS * COLUMNS];
unsigned char Parser::s_sameWord[ROWS * COLUMNS];

namespace {

// The order must match the columns of s_classTable; CLASSES is their count.
enum ByteClass { WORD, OPEN, CLOSE, BLANK, END_OF_TEXT, CLASSES };

// Per row, the entry for each byte class. {0, n} is error number n; the end entries
// {6, -1} and {8, -1} carry no next row.
Parser::Entry const s_classTable[Parser::ROWS][CLASSES] = {
    /*  0 */ {{1, 12}, {2, 4}, {2, 8}, {2, 0}, {8, -1}},
    /*  1 */ {{1, 13}, {2, 5}, {2, 9}, {2, 1}, {0, 13}},
    /*  2 */ {{1, 14}, {2, 6}, {2, 10}, {2, 2}, {0, 14}},
    /*  3 */ {{1, 15}, {2, 7}, {2, 11}, {2, 3}, {0, 15}},
    /*  4 */ {{1, 13}, {3, 5}, {3, 9}, {3, 1}, {0, 16}},
    /*  5 */ {{1, 13}, {3, 5}, {3, 9}, {3, 1}, {0, 17}},
    /*  6 */ {{1, 13}, {3, 5}, {3, 9}, {3, 1}, {0, 18}},
    /*  7 */ {{1, 13}, {3, 5}, {3, 9}, {3, 1}, {7, 7}},
    /*  8 */ {{0, 10}, {0, 1}, {0, 4}, {0, 7}, {0, 20}},
    /*  9 */ {{0, 11}, {0, 2}, {0, 5}, {0, 8}, {0, 21}},
    /* 10 */ {{0, 23}, {5, 7}, {5, 11}, {5, 3}, {6, -1}},
    /* 11 */ {{0, 24}, {5, 7}, {5, 11}, {5, 3}, {6, -1}},
    /* 12 */ {{1, 12}, {0, 3}, {0, 6}, {0, 9}, {0, 22}},
    /* 13 */ {{1, 13}, {3, 6}, {3, 10}, {3, 2}, {7, 13}},
    /* 14 */ {{1, 14}, {4, 6}, {4, 10}, {4, 2}, {7, 14}},
    /* 15 */ {{1, 15}, {4, 6}, {4, 10}, {4, 2}, {0, 27}},
};

} // namespace

void Parser::initialize() {
  std::memset(s_unifiedTable, 0, sizeof s_unifiedTable);
  for (int row = 0; row < ROWS; ++row) {
    Entry* entries = s_unifiedTable + row * COLUMNS;
    Entry const* classes = s_classTable[row];
    // Every byte starts as part of a word and the calls below override the special ones, so a
    // carriage return, for example, belongs to a word.
    for (int b = 0; b < COLUMNS; ++b)
      entries[b] = classes[WORD];
    auto set = [entries](unsigned char b, Entry entry) { entries[b] = entry; };
    set('(', classes[OPEN]);
    set(')', classes[CLOSE]);
    set(' ', classes[BLANK]);
    set('\t', classes[BLANK]);
    set('\n', classes[END_OF_TEXT]);
    set(0, classes[END_OF_TEXT]);
    // This needs the finished row. In row 13 the letter a has {1, 13} and is marked 1; in row 4
    // the same entry changes the row, so the mark is 0.
    for (int b = 0; b < COLUMNS; ++b)
      s_sameWord[row * COLUMNS + b] = entries[b].d_action == APPEND && entries[b].d_next == row;
  }
}

std::string Parser::generate(rf<Predicate> const& p) {
  assert(p);
  return p->toString();
}

std::string Parser::nestingError() {
  return "parse error, lists nested deeper than " + std::to_string(s_maxNesting);
}

} // namespace nalt

/*
 * Checks that the exception text is the message plus a newline, and that text streamed in while
 * the exception passes through a handler is kept.
 */
#include "NaltException/NaltException.hh"

#include <gtest/gtest.h>

namespace {

TEST(NaltException, TextGrowsAsItTravelsOutwards) {
  struct Case {
    std::string message, expected;
  } cases[] = {{"abc", "abc\n"}, {"", "\n"}, {"two\nlines", "two\nlines\n"}};
  for (auto const& c : cases)
    EXPECT_EQ(c.expected, nalt::NaltException(c.message).what());

  std::string text;
  try {
    try {
      throw new nalt::NaltException("abc");
    } catch (nalt::NaltException* e) {
      *e << "x"
         << ":" << 7 << "\n";
      throw e;
    }
  } catch (nalt::NaltException* e) {
    text = e->what();
    // Thrown by pointer, so the last handler owns the object and deletes it after copying the
    // text.
    delete e;
  }
  EXPECT_EQ("abc\nx:7\n", text);
}

} // namespace

/*
 * Runs wrap_text over a table of inputs and exact results, covering text that fits, indentation,
 * several lines, an overlong word and a final newline.
 */
#include "tools/reef/help_formatter.hpp"

#include <gtest/gtest.h>

namespace reef::cli {
namespace {

TEST(WrapText, BreaksLongLinesAtSpacesAndKeepsTheirIndentation) {
  struct Case {
    std::string_view text;
    std::size_t width;
    std::string_view wrapped;
  };
  // In the list item, the cut falls at index 11, and "of a list" fits the 10 columns left after
  // the indent.
  const Case cases[] = {
      {"fits as it is", 20, "fits as it is"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"  - an item of a list", 12, "  - an item\n  of a list"},
      {"first line\nsecond line that is long", 12, "first line\nsecond line\nthat is long"},
      {"averyveryverylongword and more", 10, "averyveryverylongword\nand more"},  // never cut inside a word
      {"ends with a newline\n", 40, "ends with a newline\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_text(c.text, c.width), c.wrapped);
  }
}

}  // namespace
}  // namespace reef::cli

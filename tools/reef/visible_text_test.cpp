#include "tools/reef/visible_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace reef::cli {
namespace {

TEST(VisibleText, ShowsEveryByteThatCouldSteerATerminalAsAnEscape) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"res/GameReefHuntRes/config/track/big/10014.cfg", "res/GameReefHuntRes/config/track/big/10014.cfg"},
      {"\x1b[2J\x1b[H", "\\e[2J\\e[H"},                                          // clears the screen
      {"101\nok, no problems", "101\\nok, no problems"},                         // forges a report line
      {"a\rb\tc", "a\\rb\\tc"},                                                  // returns over a line
      {std::string("nul\0bel\a\x7f", 9), "nul\\x00bel\\x07\\x7F"},
      {"\xc2\x9b" "2J", "\\xC2\\x9B2J"},                                          // the one-byte CSI, as UTF-8
      {"\x9b" "2J", "\\x9B2J"},                                                  // and as a raw byte
      {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\x9f", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\x9f"},  // printable UTF-8
      {"abc\xe2\x80\xae" "gfc.exe", "abc\\u{202E}gfc.exe"},                     // turns the rest of the line round
      {"\xc0\xaf \xed\xa0\x80 \xe2\x82", "\\xC0\\xAF \\xED\\xA0\\x80 \\xE2\\x82"},  // overlong, surrogate, cut short
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(visible(c.text), c.shown);
  }
}

}  // namespace
}  // namespace reef::cli

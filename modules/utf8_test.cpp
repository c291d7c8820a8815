#include "modules/utf8.hpp"

#include <gtest/gtest.h>

namespace reef {
namespace {

TEST(Utf8, FindsTheFirstByteThatIsNotWellFormed) {
  struct Case {
    std::string_view text;
    std::size_t bad;  // npos: none
  };
  constexpr auto none = std::string_view::npos;
  const Case cases[] = {
      {"plain ascii -- \"quotes\", commas", none},
      {"\xe5\xb0\x8f\xe4\xb8\x91\xe9\xb1\xbc", none},  // three Chinese characters
      {"\xf0\x9f\x90\x9f fish", none},
      {"a\xc3", 1},              // cut short
      {"\xc0\xaf", 0},           // overlong '/'
      {"\xe0\x80\xaf", 0},       // overlong in three bytes
      {"\xed\xa0\x80", 0},       // surrogate
      {"\xf4\x90\x80\x80", 0},   // past U+10FFFF
      {"\x80", 0},               // lone continuation
      {"ok\xe4\xb8x", 2},        // bad continuation
      {"a\rb", 1},
      {std::string_view("a\0b", 3), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(first_invalid_utf8(c.text), c.bad == none ? c.text.size() : c.bad);
  }
}

}  // namespace
}  // namespace reef

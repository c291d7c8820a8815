/*
 * Runs both number readers over accepted and refused spellings. The target variable is preset
 * before the refused cases, so the tests show not only the returned message but also that a
 * refusal writes nothing.
 */
#include "tools/reef/strict_number.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace reef::cli {
namespace {

TEST(StrictNumber, ReadsPlainDecimalIntegersInRange) {
  struct Case {
    std::string_view text;
    std::int64_t value;
  };
  const Case cases[] = {{"0", 0}, {"7", 7}, {"10014", 10014}, {"-13", -13}, {"2147483647", 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -1, so a reader that returned success without setting the target would be
    // caught.
    std::int64_t v = -1;
    EXPECT_EQ(read_decimal(c.text, -100, 2147483647, v), "");
    EXPECT_EQ(v, c.value);
  }
}

TEST(StrictNumber, RefusesWhatIsNotPlainDecimalOrOutOfRange) {
  struct Case {
    std::string_view text;
    // A fragment of the message, enough to tell which rule refused the text; cases without a
    // special reason look for the quoted input instead.
    std::string_view says;
  };
  // 010 must not be read as octal 8, 0x3E9 not as 1001, 1e3 not as 1000, 12abc not as 12, 5000 not clamped.
  const Case cases[] = {{"010", "(a leading zero)"},   {"0x3E9", "(decimal digits only)"},
                        {"0b11", "(decimal digits only)"}, {"+5", "no '+'"},
                        {"--5", "no '+'"},               {"1e3", "saw '1e3'"},
                        {"12abc", "saw '12abc'"},        {" 12", "saw ' 12'"},
                        {"1.0", "saw '1.0'"},            {"nan", "saw 'nan'"},
                        {"inf", "saw 'inf'"},            {"", "saw nothing"},
                        {"-", "(no digits)"},            {"5000", "(out of range)"},
                        {"-101", "(out of range)"},      {"99999999999999999999", "(out of range)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int64_t v = 42;
    // The limits make "5000" and "-101" miss by exactly one at either end, while the twenty-digit
    // case already fails in the conversion to 64 bits.
    const std::string why = read_decimal(c.text, -100, 4999, v);
    EXPECT_THAT(why, testing::StartsWith("expected a decimal integer from -100 to 4999, "));
    EXPECT_THAT(why, testing::HasSubstr(c.says));
    EXPECT_EQ(v, 42) << "a refused text leaves the target alone";
  }
}

TEST(StrictNumber, ReadsFiniteDecimalRealsOnly) {
  double v = 0;
  EXPECT_EQ(read_real("-40.5", v), "");
  // Exact comparison holds because -40.5, 0.25 and 700 all have exact binary representations.
  EXPECT_EQ(v, -40.5);
  EXPECT_EQ(read_real("0.25", v), "");
  EXPECT_EQ(v, 0.25);
  EXPECT_EQ(read_real("700", v), "");
  EXPECT_EQ(v, 700);
  // A one with 400 zeros is spelled correctly but exceeds the largest double, about 1.8e308, so it
  // gets past the digit checks and is refused only by the conversion.
  const std::string huge = "1" + std::string(400, '0');
  for (const std::string_view bad : {std::string_view("nan"), std::string_view("-nan"), std::string_view("inf"),
                                     std::string_view("-inf"), std::string_view("infinity"), std::string_view("1e5"),
                                     std::string_view("0x10"), std::string_view("010"), std::string_view("+1"),
                                     std::string_view("1."), std::string_view(".5"), std::string_view("1,5"),
                                     std::string_view(""), std::string_view(huge)}) {
    SCOPED_TRACE(bad);
    v = 3;
    // Only the common opening is compared, since the reason after it differs: "010" names the
    // leading zero, while "1,5" is just quoted.
    EXPECT_THAT(read_real(bad, v), testing::StartsWith("expected a decimal number"));
    EXPECT_EQ(v, 3);
  }
}

}  // namespace
}  // namespace reef::cli

/*
 * Gives small module texts to read_module and checks the tree it builds, the place it reports for
 * each value, and the kind, place and wording of its errors. Most tests of valid texts go through
 * read_ok, or through returned, which also keeps the module alive so that the table views stay
 * usable. Malformed texts are tabled as cases and run in a loop. The later tests check resources:
 * configured limits at their exact bounds, nesting on a thread with a small stack, memory shortage
 * in a forked child, and the bytes a large module holds.
 */
#include <reef/modules/reader.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include <string>
#include <vector>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

// The stack the reader is held to survive at its deepest: the address sanitizer's frames are several times larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSmallStack = 1024 * 1024;
#else
// Goes to pthread_attr_setstacksize, which refuses a size below the platform's minimum, so it
// can't be lowered at will.
constexpr std::size_t kSmallStack = 256 * 1024;
#endif

using testing::ElementsAre;
using testing::HasSubstr;

// For texts that must read: a refusal is recorded with its message, but EXPECT_TRUE does not leave
// the function and value() is still taken.
ModuleResult read_ok(std::string_view text) {
  Result<ModuleResult> r = read_module("test", text);
  EXPECT_TRUE(r) << (r ? "" : r.error().to_string());
  return std::move(r).value();
}

// For modules that end in a return; the global form hands back no table to dereference here. Tests
// hold several of these tables at once, so earlier views must stay good when keep grows and
// relocates its modules.
ConfigTable returned(std::string_view text) {
  static std::vector<ModuleResult> keep;  // the views below live in the module's arena
  keep.push_back(read_ok(text));
  return *keep.back().returned();
}

// Positions start at 1, hence the loop bounds. A value that is not an integer shows up as -999999,
// so a wrong kind fails the comparison with a visible number.
std::vector<std::int32_t> integers(const ConfigTable& t) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 1; i <= t.size(); ++i) out.push_back(t.at(i)->as_integer().value_or(-999999));
  return out;
}

TEST(Reader, ReadsATrackRecordAsFourIntegersInOrder) {
  const ConfigTable t = returned("local TrackSet = \n{\n    {-336,47,90,-2},\n}\nreturn TrackSet\n");
  ASSERT_EQ(t.size(), 1u);
  const auto record = t.at(1)->as_table();
  ASSERT_TRUE(record);
  EXPECT_THAT(integers(*record), ElementsAre(-336, 47, 90, -2));
  EXPECT_EQ(record->keyed_size(), 0u);
}

// The places of a list's values in one pass are the places each value gives, wherever the values stand: several
// to a line, after blank lines and comments, at a line's first column, and in the last line.
TEST(Reader, ListPositionsAreEachValuesOwn) {
  const ConfigTable t = returned(
      "local t = {\n    {1,2,3,4}, {5,6,7,8},\n\n-- a comment, {9}\n{9,9,9,9},\n  \"text\", 7,\n    {1}, [\"k\"] = 3, 8}\n"
      "return t\n");
  // Six values stand in the list: three tables of four, the text, 7 and {1}. The {9} is inside a
  // comment, and k belongs to the keyed part.
  std::vector<SourcePos> got(t.size());
  t.list_positions(got);
  for (std::size_t k = 1; k <= t.size(); ++k) EXPECT_EQ(got[k - 1], t.at(k)->pos()) << "value " << k;
  // A span whose length differs from the list is filled with default places. Starting from {3,3}
  // shows that the old contents are overwritten and not merely left alone.
  std::vector<SourcePos> wrong_size(t.size() + 1, SourcePos{3, 3});
  t.list_positions(wrong_size);
  EXPECT_EQ(wrong_size, std::vector<SourcePos>(t.size() + 1));
}

TEST(Reader, TrailingCommaAddsNoPosition) {
  const ConfigTable with = returned("local t = {\n{1,2,3,-2},\n{4,5,6,-2},\n}\nreturn t");
  const ConfigTable without = returned("local t = {{1,2,3,-2},{4,5,6,-2}}\nreturn t");
  EXPECT_EQ(with.size(), 2u);
  EXPECT_EQ(without.size(), 2u);
  // One past the last value and position 0 both give an empty result, since positions run from 1
  // to size().
  EXPECT_FALSE(with.at(3));
  EXPECT_FALSE(with.at(0));
}

TEST(Reader, BracketedKeysWithAndWithoutBlanksAreTheSameTextKey) {
  const ConfigTable t = returned("local t = {\n[\"56\"]={x=1},\n[ \"57\" ] = {x=2}\n}\nreturn t");
  ASSERT_TRUE(t.find("56"));
  ASSERT_TRUE(t.find("57"));
  EXPECT_EQ(t.size(), 0u) << "a bracketed key made of digits is text, not a position";
  // A piece of an existing key must not match: "5" is the beginning of both "56" and "57".
  EXPECT_FALSE(t.find("5"));
}

TEST(Reader, BareNameAndBracketedKeyAreTheSameKey) {
  const auto r = read_module("test", "local t = {SCALE = 1, [\"SCALE\"] = 2}\nreturn t");
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message, HasSubstr("key 'SCALE' stands twice"));
}

TEST(Reader, ReadsFishRecordsSpreadOverLinesWithMixedIndentationAndComments) {
  const std::string text =
      "\n"
      "local toll1_fish = {\n"
      "\t-- 小丑鱼 \"quoted\", commas, -- more dashes\n"
      "\t[\"3\"] = {\n"
      "    \tIF_BIG_FISH = 0, -- 标记\n"
      "\t    POINT_INFO = \"0,20,22\",\n"
      "        FRAME_PREFIX = 3,\n"
      "  \t \n"
      "\n"
      "\t},\n"
      "\t--[\"4\"] = {IF_BIG_FISH = 0},\n"
      "\t[\"56\"] = {\n"
      "\t\tFRAME_PREFIX = \"boss_effects_1\",\n"
      "\t}\n"
      "} -- end of the table\n"
      "-- a label before return\n"
      "return toll1_fish\n";
  const ConfigTable t = returned(text);
  // The record "4" stands behind "--" and leaves no key. ElementsAre checks the order as well as
  // the contents.
  EXPECT_THAT(t.keys(), ElementsAre("3", "56"));
  const ConfigTable three = *t.find("3")->as_table();
  EXPECT_EQ(three.keyed_size(), 3u);
  EXPECT_EQ(three.find("POINT_INFO")->as_text(), "0,20,22");
  EXPECT_EQ(three.find("FRAME_PREFIX")->as_integer(), 3);
  // The same field name holds an integer in record "3" and a text here; each value keeps the kind
  // it was written in.
  const ConfigValue prefix56 = *t.find("56")->as_table()->find("FRAME_PREFIX");
  EXPECT_EQ(prefix56.kind(), ConfigValue::Kind::text);
  EXPECT_EQ(prefix56.as_text(), "boss_effects_1");
  EXPECT_FALSE(prefix56.as_integer()) << "lookups never convert";
}

TEST(Reader, GlobalAssignmentFormSetsOneGlobalAndHandsBackNothing) {
  const ModuleResult m = read_ok(
      "PluginConfig = {\n"
      "    SessionPlugin = {\n"
      "        \"SessionGuest\",\n"
      "        --\"SessionOther\",\n"
      "        --\"SessionThird\",\n"
      "    },\n"
      "}\n");
  // Without local and return there is no table handed back, so the result is reached through
  // globals() instead.
  EXPECT_FALSE(m.returned());
  ASSERT_EQ(m.globals().size(), 1u);
  EXPECT_EQ(m.globals()[0].name, "PluginConfig");
  const ConfigTable plugins = *m.globals()[0].table.find("SessionPlugin")->as_table();
  // The two entries behind "--" take no position, which leaves a list of one.
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins.at(1)->as_text(), "SessionGuest");
}

TEST(Reader, KnowsWhereEachValueStands) {
  const ConfigTable t = returned("local t = \n{\n    {-336,47,90,-2},\n}\nreturn t\n");
  EXPECT_EQ(t.pos(), (SourcePos{2, 1}));
  const ConfigValue record = *t.at(1);
  EXPECT_EQ(record.pos(), (SourcePos{3, 5}));
  // Columns count from 1: the brace is at 5, "-336" fills 6 to 9, the comma is at 10, so 47 begins
  // at 11.
  EXPECT_EQ(record.as_table()->at(2)->pos(), (SourcePos{3, 11}));
  EXPECT_EQ(record.module_path(), "test");
}

TEST(Reader, AcceptsIntegersAtBothEndsOf32Bits) {
  const ConfigTable t = returned("local t = {-2147483648, 2147483647, 0, -0}\nreturn t");
  // "-0" is accepted and reads as plain 0.
  EXPECT_THAT(integers(t), ElementsAre(INT32_MIN, INT32_MAX, 0, 0));
}

TEST(Reader, ReportsWhereAMalformedModuleGoesWrong) {
  // Each case holds a text, the place of the fault and words from the message. A missing '}' is
  // reported where the reader had to stop, with the opening brace named in the message. The NUL
  // case passes its length of 23, since a literal taken by itself would end at the NUL. In the
  // depth case, column 45 is the ninth brace still open; {1} is closed before it and does not
  // count.
  const tests::ErrorCase cases[] = {
      {"local TrackSet = {\n    {1,2,3,4},\n", {3, 1}, "expected '}' to close '{' at 1:18, saw end of file"},
      {"local t = {{1,2}\nreturn t", {2, 1}, "expected ',' or '}', saw keyword 'return'"},
      {"local t = {2147483648}\nreturn t", {1, 12}, "does not fit in 32 bits"},
      {"local t = {-2147483649}\nreturn t", {1, 12}, "does not fit"},
      {"local t = {99999999999999999999999}\nreturn t", {1, 12}, "does not fit"},
      {"local t = {\"abc\n\"}\nreturn t", {1, 16}, "saw end of line"},
      {"local t = {1}\nreturn u", {2, 8}, "expected 't'"},
      {"local t = {1}\n", {2, 1}, "expected 'return t', saw end of file"},
      {"local t = {1}\nreturn t\nx = 1", {3, 1}, "expected end of module, saw name 'x'"},
      {"local t = {}\nreturn t", {1, 12}, "at least one field"},
      {"local t = {1,,2}\nreturn t", {1, 14}, "expected a value, saw ','"},
      {"local t = {1;2}\nreturn t", {1, 13}, "separated by commas"},
      {"local t = {01}\nreturn t", {1, 12}, "leading zero"},
      {"local t = {-01}\nreturn t", {1, 12}, "leading zero"},
      {"local t = {+1}\nreturn t", {1, 12}, "plus sign"},
      {"local t = {1.5}\nreturn t", {1, 12}, "no fraction"},
      {"local t = {.5}\nreturn t", {1, 12}, "no fraction"},
      {"local t = {1e3}\nreturn t", {1, 12}, "no fraction or exponent"},
      {"local t = {0x1F}\nreturn t", {1, 12}, "no hexadecimal"},
      {"local t = {- 1}\nreturn t", {1, 12}, "directly after '-'"},
      {"local t = {'a'}\nreturn t", {1, 12}, "double quotes"},
      {"local t = {\"a\\\"b\"}\nreturn t", {1, 14}, "escape sequences"},
      {"local t = {x}\nreturn t", {1, 12}, "expected a value, saw name 'x'"},
      {"local t = {true}\nreturn t", {1, 12}, "saw keyword 'true'"},
      {"local t = {[1] = 2}\nreturn t", {1, 13}, "expected a text key after '['"},
      {"local t = {[\"a\" = 2}\nreturn t", {1, 17}, "expected ']' to close '[' at 1:12"},
      {"local t = {a = 1, a = 2}\nreturn t", {1, 19}, "key 'a' stands twice in one table (first at 1:12)"},
      {"local t = {1}\r\nreturn t", {1, 14}, "carriage return"},
      {"local t = {1} -- ok\r\nreturn t", {1, 20}, "carriage return"},
      {std::string_view("local t = {1\0}\nreturn t", 23), {1, 13}, "NUL byte"},
      {"local t = {1} -- \xff\xfe\nreturn t", {1, 18}, "not UTF-8"},
      {"local t = {1} -- \xe4\xb8\nreturn t", {1, 18}, "not UTF-8"},
      {"local t = {\"caf\xc3\xa9\"}\nreturn t", {1, 16}, "ASCII only"},
      {"local t = {1} \xc3\xa9\nreturn t", {1, 15}, "only inside comments"},
      {"--[[ block\ncomment ]]\nlocal t = {1}\nreturn t", {1, 1}, "block comments"},
      {"return t", {1, 1}, "expected 'local' or a global name, saw keyword 'return'"},
      {"", {1, 1}, "saw end of file"},
      {"local = {1}", {1, 7}, "expected a name after 'local', saw '='"},
      {"local return = {1}", {1, 7}, "saw keyword 'return'"},
      {"local t {1}", {1, 9}, "expected '=', saw '{'"},
      {"local t = 5\nreturn t", {1, 11}, "expected '{' to begin the module's table, saw integer 5"},
      {"_t = {1}", {1, 1}, "saw '_'"},
      {"local t = {1} return t; x", {1, 23}, "expected end of module, saw ';'"},
      {"local t = {{1}, {2, {3, {4, {5, {6, {7, {8, {9}}}}}}}}}\nreturn t", {1, 45}, "nest deeper than the limit of 8"},
      {"local t = {1a}\nreturn t", {1, 13}, "expected ',' or '}' after an integer, saw name 'a'"},
  };
  tests::expect_error_cases(cases, [](std::string_view text) { return read_module("res/x", text); }, "res/x");
}

TEST(Reader, FindsAFaultyRecordAmongManyByItsLineAndColumn) {
  // Records are read many at a time; a record that breaks the layout is still reported where it stands, and the
  // records around it read as they should.
  const tests::ErrorCase cases[] = {  // record 50 of 100, the others "{1229,-839,244,-2}"
      {"{1229,-839,244,-2,}", {}, ""},  // fine: a comma may close the list
      {"{ 1229,-839,244,-2}", {}, ""},  // fine: blanks are read the general way
      {"{01229,-839,244,-2}", {52, 6}, "leading zero"},
      {"{1229,-839,,-2}", {52, 16}, "expected a value, saw ','"},
      // Without its '}' the record takes in the ones after it; "--" begins a comment: the fault shows at the end.
      {"{1229,-839,244,-2", {104, 1}, "expected ',' or '}', saw keyword 'return'"},
      {"{1229,--839,244,-2}", {104, 1}, "expected ',' or '}', saw keyword 'return'"},
      {"{12345678901,0,0,-2}", {52, 6}, "does not fit in 32 bits"},
      {"{1229;-839,244,-2}", {52, 10}, "saw ';'"},
  };
  tests::expect_error_cases(cases, [](std::string_view record) {
    std::string text = "local TrackSet = \n{\n";
    for (int i = 1; i <= 100; ++i) text += "    " + std::string(i == 50 ? record : "{1229,-839,244,-2}") + ",\n";
    text += "}\nreturn TrackSet\n";
    auto r = read_module("res/x", text);
    if (r) {  // the records around the fine one read as they should
      const ConfigTable t = *r->returned();
      EXPECT_EQ(t.size(), 100u);
      // Both ends, the changed record and its direct neighbours. Record 50 must give the same four
      // integers too, although a trailing comma or a blank changes its text.
      for (const std::size_t i : {1u, 49u, 50u, 51u, 100u}) {
        EXPECT_THAT(integers(*t.at(i)->as_table()), ElementsAre(1229, -839, 244, -2)) << "record " << i;
        EXPECT_EQ(t.at(i)->pos(), (SourcePos{static_cast<std::uint32_t>(i + 2), 5})) << "record " << i;
      }
    }
    return r;
  });
}

TEST(Reader, ErrorsPrintForEditors) {
  const auto r = read_module("res/GameReefHuntRes/config/track/big/10014", "local TrackSet = \n{\n{1,2,3,-2},\n");
  ASSERT_FALSE(r);
  // The text ends with a line end after its third line, so the end of the file is at 4:1. The form
  // is path, line, column and message, parted by colons.
  EXPECT_EQ(r.error().to_string(),
            "res/GameReefHuntRes/config/track/big/10014:4:1: expected '}' to close '{' at 2:1, saw end of file");
}

TEST(Reader, HoldsTheLimitsExactlyAtTheirBounds) {
  // All four limits hold for all the cases at once, so a text meant to test one of them must stay
  // within the others; that is why the names are so short. The keywords local and return are
  // longer than 4 bytes but are not held to the limit for names. In the last two cases 53 bytes
  // come before the dots: 11 dots make 64 bytes, 12 make 65.
  ReaderLimits limits;
  limits.max_text_bytes = 4;
  limits.max_depth = 2;
  limits.max_table_entries = 3;
  limits.max_module_bytes = 64;
  struct Case {
    std::string_view text;
    bool ok;
    std::string_view says;
  };
  const Case cases[] = {
      {"local t = {\"abcd\"}\nreturn t", true, ""},
      {"local t = {\"abcde\"}\nreturn t", false, "text of 5 bytes exceeds the limit of 4"},
      {"local t = {{1}}\nreturn t", true, ""},
      {"local t = {{{1}}}\nreturn t", false, "nest deeper than the limit of 2"},
      {"local t = {1,2,3}\nreturn t", true, ""},
      {"local t = {1,2,3,4}\nreturn t", false, "more than the limit of 3 fields"},
      {"local t = {a=1,b=2,c=3,d=4}\nreturn t", false, "more than the limit of 3 fields"},
      // Fields of the list and keyed parts count together, whichever way they stand and are read.
      {"local t = {1,2,a=3}\nreturn t", true, ""},
      {"local t = {1,2,a=3,4}\nreturn t", false, "more than the limit of 3 fields"},
      {"local t = {a=1,b=2,3,4}\nreturn t", false, "more than the limit of 3 fields"},
      {"local t = {a=1,{1},{2},{3}}\nreturn t", false, "more than the limit of 3 fields"},
      {"local t = {a=1,[\"b\"]=2,{1},{2}}\nreturn t", false, "more than the limit of 3 fields"},
      // A name is held to the byte limit of a key: bare keys, local names and global names alike.
      {"local abcd = {abcd=1}\nreturn abcd", true, ""},
      {"local t = {abcde=1}\nreturn t", false, "name of 5 bytes exceeds the limit of 4 bytes"},
      {"local abcde = {1}\nreturn abcde", false, "name of 5 bytes exceeds the limit of 4 bytes"},
      {"abcde = {1}", false, "name of 5 bytes exceeds the limit of 4 bytes"},
      {"local t = {1}\nreturn t -- padding to exactly 64 bytes...........", true, ""},
      {"local t = {1}\nreturn t -- padding to exactly 65 bytes............", false, "exceeds the limit of 64 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = read_module("m", c.text, limits);
    EXPECT_EQ(bool(r), c.ok) << (r ? "" : r.error().to_string());
    // The wording is checked when a refusal was expected and came. Other mismatches are already
    // reported by the line above.
    if (!r && !c.ok) {
      EXPECT_THAT(r.error().message, HasSubstr(c.says));
    }
  }
}

TEST(Reader, RefusesEveryReservedWordWhereANameStands) {
  const std::string_view reserved[] = {"and",  "break", "do",  "else", "elseif", "end",    "false", "for",
                                       "function", "goto", "if", "in", "local", "nil", "not", "or",
                                       "repeat", "return", "then", "true", "until", "while"};
  for (const std::string_view word : reserved) {
    const std::string w(word);
    // The word stands in turn as the first key, as a later key, as the local name and as the
    // global name. The place must be that of the word itself, for example column 19 after "local T
    // = {x = 1, ".
    struct Case {
      std::string text;
      SourcePos at;
    };
    const Case cases[] = {
        {"local T = {" + w + " = 1}\nreturn T", {1, 12}},
        {"local T = {x = 1, " + w + " = 2}\nreturn T", {1, 19}},
        {"local " + w + " = {1}\nreturn " + w, {1, 7}},
        {w + " = {1}", {1, 1}},  // for 'local' the name after it is missing
    };
    for (const Case& c : cases) {
      // Here the word is a valid beginning, so the fault lies at the '=' after it and not at 1:1.
      if (word == "local" && c.at == SourcePos{1, 1}) continue;
      SCOPED_TRACE(c.text);
      const auto r = read_module("m", c.text);
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().kind, ErrorKind::syntax);
      EXPECT_EQ(r.error().pos, c.at);
      EXPECT_THAT(r.error().message, HasSubstr("saw keyword '" + w + "'"));
      // For return the message is held to naming the keyword, without the hint about reserved
      // words.
      if (word != "return") {
        EXPECT_THAT(r.error().message, HasSubstr("reserved word"));
      }
    }
    // A bracketed key of that text is a text, and names that merely hold the word stay names.
    const ConfigTable t = returned("local T = {[\"" + w + "\"] = 1, " + w + "ing = 2, x" + w + " = 3, " + w + "_ = 4}\nreturn T");
    EXPECT_EQ(t.find(w)->as_integer(), 1);
    EXPECT_EQ(t.find(w + "ing")->as_integer(), 2);
  }
  EXPECT_TRUE(read_module("m", "local nilly = {ending = 1, truex = 2}\nreturn nilly"));
  EXPECT_TRUE(read_module("m", "ending = {1}"));
  // As a value, nil is refused just as it is as a name.
  EXPECT_THAT(read_module("m", "local t = {x = nil}\nreturn t").error().message, HasSubstr("saw keyword 'nil'"));
}

TEST(Reader, QuotesOnlyAShortPieceOfTheOffendingText) {
  // The message must stay short however long the faulty token is, so these run from thousands of
  // bytes to ten million.
  const std::string digits(10'000'000, '7');
  const std::string long_name(100'000, 'n');
  const std::string texts[] = {
      "local t = {" + digits + "}\nreturn t",
      "local t = {-" + digits + "x}\nreturn t",
      "local t = {" + long_name + "}\nreturn t",
      "local " + long_name.substr(0, 4000) + " = {1}\nreturn other",
      "local t = {" + long_name.substr(0, 4000) + " = 1, " + long_name.substr(0, 4000) + " = 2}\nreturn t",
  };
  for (const std::string& text : texts) {
    const auto r = read_module("m", text);
    ASSERT_FALSE(r);
    // The failure output is cut as well, or a broken reader could print megabytes here.
    EXPECT_LT(r.error().message.size(), 200u) << r.error().message.substr(0, 300);
  }
  // The quote keeps the first digits and gives the full length in bytes, so the reader of the
  // message still learns how large the token was.
  EXPECT_THAT(read_module("m", texts[0]).error().message,
              HasSubstr("integer 777777777777777777777777... (10000000 bytes) does not fit in 32 bits"));
}

TEST(Reader, CapsTheDepthAtOneItsOwnCallsSurviveOnASmallStack) {
  // For depth 2 this gives "local t = {{1}}", a line end and "return t".
  const auto nested = [](std::size_t depth) {
    return "local t = " + std::string(depth, '{') + "1" + std::string(depth, '}') + "\nreturn t";
  };
  ReaderLimits deep;
  // Far above what the reader allows: the configured depth must not lift the built-in cap, and the
  // message has to name the cap, not this million.
  deep.max_depth = 1'000'000;
  const std::string too_deep = nested(12'000);
  const auto r = read_module("m", too_deep, deep);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::limit);
  EXPECT_THAT(r.error().message, HasSubstr("nest deeper than the limit of " + std::to_string(kMaxNestingDepth)));

  // At the cap itself, on a thread with a small stack, every way of reading records.
  const std::string at_cap = nested(kMaxNestingDepth);
  // Starts as false, so the final check fails if the thread never gets to run its body.
  bool read = false;
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kSmallStack), 0);
  // A thread takes a single void pointer, so its inputs and its result slot travel in one struct.
  // They live on this function's stack, which is sound because the thread is joined before they
  // go.
  struct Job {
    const std::string* text;
    const ReaderLimits* limits;
    bool* read;
  } job{&at_cap, &deep, &read};
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  const Job& j = *static_cast<Job*>(arg);
                  *j.read = true;
                  // Each way of reading records has its own calls and thus its own need of stack.
                  // Once one has failed, the && skips the remaining reads.
                  for (const RecordPath path : {RecordPath::grammar, RecordPath::plain, RecordPath::vector}) {
                    ReaderLimits limits = *j.limits;
                    limits.records = path;
                    *j.read = *j.read && static_cast<bool>(read_module("m", *j.text, limits));
                  }
                  return nullptr;
                },
                &job),
            0);
  // Joining also makes the thread's write to read visible before it is checked.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_TRUE(read);
}

#if !defined(__SANITIZE_ADDRESS__)
// Has to differ from the results of the body and from 90, which says that the limit could not be
// set.
constexpr int kLimitNotHeld = 91;

// Runs `body` in a child process whose address space may grow by `room` bytes at most; gives its exit status.
int exit_status_with_memory_room(std::size_t room, const std::function<int()>& body) {
  // A limit on the address space binds the whole process, so it is set in a child and leaves the
  // test program alone. The child leaves by _exit, which skips exit handlers and does not flush
  // stdio buffers copied from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    // Stays 0 if the file can't be read, which the check below turns into status 90. The first
    // number in statm is the size of the address space in pages.
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    // RLIMIT_AS counts what is mapped already, so the present size is added to the room. With 5000
    // pages of 4096 bytes and 48 MiB of room, the limit is 20480000 + 50331648 = 70811648 bytes.
    const rlimit limit{pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + room, RLIM_INFINITY};
    if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(90);
    // Some hosts accept the limit and hold nobody to it (qemu-user keeps the address space for itself): a block
    // larger than the room must be refused, or the limit shows nothing.
    void* beyond = std::malloc(room + (std::size_t{64} << 20));
    // With 48 MiB of room the block asks for 112 MiB, so getting it proves that the limit is not
    // enforced.
    if (beyond != nullptr) ::_exit(kLimitNotHeld);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A normal exit gives the child's own status and a signal gives 100 plus its number, so a body
  // must return values below 90 to stay distinct.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
#endif

TEST(Reader, SizesItsArenaByWhatTheModuleCanHoldAndRunsOutOfMemoryAsAnError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here allows";
#else
  // The texts are 16 MiB each and are built before the fork, so they count as memory already in
  // use and do not eat into the 48 MiB of room.
  constexpr std::size_t kRoom = std::size_t{48} << 20;
  const std::size_t size = std::size_t{16} << 20;
  // A module of nothing but '{', and a valid module with a long comment of commas: neither holds much.
  std::string braces = "local t = ";
  // Each brace could begin a table, yet the reader stops at the depth limit. Memory set aside for
  // 16 million tables would not fit in the room, and the error would then be of another kind.
  braces.append(size - braces.size(), '{');
  std::string commented = "local t = {1, \"{,}\"}\nreturn t\n-- ";
  // The commas in the comment separate nothing, and neither does the one inside the text "{,}", so
  // the table holds two values.
  commented.append(size - commented.size(), ',');
  // A valid module that does need more than the room: four million records.
  std::string records = "local t = {\n";
  while (records.size() < size - 16) records += "{1},";
  // At 4 bytes each, 16 MiB holds about 4.19 million records, which leaves roughly 12 bytes of
  // room for each.
  records += "}\nreturn t\n";
  // The child reports by number because an assertion that failed there would be recorded in the
  // child's copy of the test state and lost to the parent.
  const int status = exit_status_with_memory_room(kRoom, [&] {
    const auto b = read_module("m", braces);
    if (b || b.error().kind != ErrorKind::limit) return 1;
    const auto c = read_module("m", commented);
    if (!c || c->returned()->size() != 2) return 2;
    const auto r = read_module("m", records);
    // Shortage of memory must come back as an ordinary error. An exception that escapes or an
    // abort would end the child by a signal instead.
    if (r || r.error().kind != ErrorKind::out_of_memory) return 3;
    return 0;
  });
  if (status == kLimitNotHeld) GTEST_SKIP() << "this host does not hold a process to its address-space limit";
  EXPECT_EQ(status, 0) << "1: braces, 2: comment, 3: records; above 100 a signal (an abort is 106)";
#endif
}

TEST(Reader, ValueTreeOfATrackStaysSmall) {
  std::string text = "local TrackSet = \n{\n";
  // The values vary from record to record, and some records hold "-0", as the first does:
  // {1000,-0,359,-2}.
  for (int i = 0; i < 4700; ++i) text += "    {" + std::to_string(1000 + i % 600) + ",-" + std::to_string(i % 400) + ",359,-2},\n";
  text += "}\nreturn TrackSet\n";
  const ModuleResult m = read_ok(text);
  EXPECT_EQ(m.returned()->size(), 4700u);
  // The bound is 64 bytes a record, 300800 in all, and has to cover each record's table together
  // with its four integers.
  EXPECT_LE(m.bytes_held(), 64u * 4700u);
}

}  // namespace
}  // namespace reef

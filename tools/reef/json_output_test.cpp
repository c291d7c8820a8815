#include "tools/reef/json_output.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace reef::cli {
namespace {

nlohmann::json dumped(std::string_view text) {
  const Result<ModuleResult> module = read_module("test/m", text);
  EXPECT_TRUE(module) << (module ? "" : module.error().to_string());
  return module ? module_json(*module) : nlohmann::json();
}

TEST(JsonOutput, EveryTableShapePrintsDistinctly) {
  struct Case {
    std::string_view text;
    std::string_view json;
  };
  const Case cases[] = {
      // A list alone is an array; integers stay numbers and texts strings.
      {"local t = {1, \"1\", {2, 3}}\nreturn t", R"({"module":"test/m","returns":[1,"1",[2,3]]})"},
      // A keyed part always stands under "keyed", keys sorted by bytes.
      {"local t = {b = 1, a = \"x\"}\nreturn t", R"({"module":"test/m","returns":{"keyed":{"a":"x","b":1}}})"},
      // Both parts: the list beside the keyed part.
      {"local t = {7, k = 8}\nreturn t", R"({"module":"test/m","returns":{"keyed":{"k":8},"list":[7]}})"},
      // A keyed table whose keys are "list" and "keyed" must not pass for the table above.
      {"local t = {list = {7}, keyed = {k = 8}}\nreturn t",
       R"({"module":"test/m","returns":{"keyed":{"keyed":{"keyed":{"k":8}},"list":[7]}}})"},
      // The global-assignment form names its global.
      {"G = {[\"56\"] = {1}}", R"({"globals":{"G":{"keyed":{"56":[1]}}},"module":"test/m"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dumped(c.text).dump(), c.json);
  }
}

TEST(JsonOutput, EscapesTextsAndNeverAbortsOnBytesThatAreNotUtf8) {
  std::ostringstream out;
  print_json(out, {{"message", std::string("a \"quote\", a \\ and \x01 and \xff")}});
  EXPECT_EQ(out.str(), "{\n  \"message\": \"a \\\"quote\\\", a \\\\ and \\u0001 and \xef\xbf\xbd\"\n}\n");
}

TEST(JsonOutput, EscapesWhatATerminalCouldActOnAndReadsBackTheSame) {
  // ESC, the one-character CSI (U+009B) and the right-to-left override (U+202E) in a file name; é stays as it is.
  const std::string name = "a\x1b[2J b\xc2\x9b" "2J c\xe2\x80\xae" "d caf\xc3\xa9 \xe2\x81\xa9";
  std::ostringstream out;
  print_json(out, {{"file", name}});
  EXPECT_EQ(out.str(), "{\n  \"file\": \"a\\u001b[2J b\\u009b2J c\\u202ed caf\xc3\xa9 \\u2069\"\n}\n");
  EXPECT_EQ(nlohmann::json::parse(out.str())["file"], name);
}

TEST(JsonOutput, AnErrorKeepsItsPlaceWithZeroForUnknown) {
  const Error e{ErrorKind::syntax, "res/x", {3, 0}, "expected '}'", "res/x.cfg"};
  EXPECT_EQ(error_json(e).dump(),
            R"({"column":0,"file":"res/x.cfg","line":3,"message":"expected '}'","module":"res/x"})");
}

}  // namespace
}  // namespace reef::cli

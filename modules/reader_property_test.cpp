// Properties of the reader over many inputs: random valid modules in every layout read back as the tree they were
// written from, and every one-byte truncation or change of a valid module is read exactly as a small independent
// reference reader says, or refused with an error that points into the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <reef/modules/reader.hpp>

#include "fuzz/reference_reader.hpp"

namespace reef {
namespace {

using testing_support::canonical;
using testing_support::canonical_text;
using testing_support::ReferenceReader;

// ---- random valid modules -----------------------------------------------------------------------------------

struct Node {
  // write and canonical_node fetch the fields by index with std::get<2>, so the order of the
  // alternatives matters.
  std::variant<std::int32_t, std::string, std::vector<std::pair<std::string, Node>>> v;  // "" key: positional
};

// Draws a tree first and then writes it in a random layout; the expected form comes from the tree
// alone, not from the text. Tree and layout share one generator, so adding or removing a draw
// changes the modules that follow for the same seed.
class ModuleWriter {
 public:
  explicit ModuleWriter(std::uint32_t seed) : rng_(seed) {}

  // A random module and the canonical form of its tree.
  std::pair<std::string, std::string> next() {
    out_.clear();
    const Node root = table(1);
    const bool global = coin(4);
    const std::string name = global ? "PluginConfig" : pick({"TrackSet", "toll1_fish", "t", "A_b9"});
    if (coin(5)) out_ += "\n";
    if (coin(6)) out_ += "-- a label, \"quoted\", with commas, -- and \xe6\xb5\x8b\xe8\xaf\x95\n";
    // At least one blank must part the keyword from the name, or the two would read as a single
    // name. The return below needs the same.
    if (!global) out_ += "local" + blanks(1);
    out_ += name + blanks(0) + "=" + blanks(0);
    write(root);
    // This comment runs to the end of its line; the line end added next keeps return out of it.
    if (coin(3)) out_ += " -- after the closing brace";
    out_ += "\n" + blanks(0);
    if (!global) out_ += "return" + blanks(1) + name;
    out_ += coin(2) ? "\n" : "";
    return {out_, (global ? "G" + name + "=" : std::string("R")) + canonical_node(root)};
  }

 private:
  bool coin(int one_in) { return std::uniform_int_distribution<int>(1, one_in)(rng_) == 1; }
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string pick(std::initializer_list<const char*> options) { return *(options.begin() + below(int(options.size()))); }

  // Blanks, tabs and line ends in any mix; at least `least` characters.
  std::string blanks(int least) {
    // Half of the calls add nothing, the others zero to three pieces, so blanks(0) is often empty
    // and blanks(1) starts with a space.
    std::string s(static_cast<std::size_t>(least), ' ');
    const int extra = coin(2) ? 0 : below(4);
    for (int k = 0; k < extra; ++k) s += pick({" ", "\t", "\n", "    ", "\n\t \n"});
    return s;
  }

  Node table(int depth) {
    Node n;
    std::vector<std::pair<std::string, Node>> fields;
    const int count = 1 + below(depth == 1 ? 6 : 4);
    const bool keyed = coin(2);
    for (int k = 0; k < count; ++k) {
      std::string key;
      // The index after the k is a single digit, at most 5, so no two keys of a table are equal:
      // k1 and k19 both come from index 1. The first field of a keyed table gets a key, and a
      // later one stays positional one time in four, which mixes both kinds in one table.
      if (keyed && (coin(4) == false || fields.empty())) key = "k" + std::to_string(k) + pick({"", "_X", "9"});
      Node v;
      // Tables at depth 3 hold integers and texts alone, which ends the recursion.
      const int kind = depth < 3 ? below(3) : below(2);
      if (kind == 0) {
        v.v = pick_integer();
      } else if (kind == 1) {
        // Marks that have a meaning outside quotes must stay plain text inside them. write puts
        // these between quotes unescaped, so none may hold a quote, a backslash or a line end.
        v.v = std::string(pick({"", "SessionGuest", "a, b", "--not a comment", "-", "x y\tz", "56", "{", "}"}));
      } else {
        v = table(depth + 1);
      }
      fields.emplace_back(key, v);
    }
    n.v = std::move(fields);
    return n;
  }

  std::int32_t pick_integer() {
    switch (below(5)) {
      case 0: return INT32_MIN;
      case 1: return INT32_MAX;
      case 2: return 0;
      // Draws 3 and 4 land here; the other three in five give a bound of the type or zero.
      default: return std::uniform_int_distribution<std::int32_t>(-5000, 5000)(rng_);
    }
  }

  void write(const Node& n) {
    if (const auto* i = std::get_if<std::int32_t>(&n.v)) {
      out_ += std::to_string(*i);
    } else if (const auto* s = std::get_if<std::string>(&n.v)) {
      out_ += "\"" + *s + "\"";
    } else {
      const auto& fields = std::get<2>(n.v);
      out_ += "{" + blanks(0);
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto& [key, v] = fields[k];
        if (coin(8)) out_ += "\n-- a disabled entry: \"Other\",\n";
        if (!key.empty()) {
          if (coin(2)) {
            out_ += key;
          } else {
            out_ += "[" + std::string(coin(2) ? "" : " ") + "\"" + key + "\"" + (coin(2) ? "" : " ") + "]";
          }
          out_ += blanks(0) + "=" + blanks(0);
        }
        write(v);
        const bool last = k + 1 == fields.size();
        // A comma is required between fields and optional after the last one, so both endings are
        // produced.
        if (!last || coin(2)) {
          out_ += blanks(0) + ",";
          if (coin(4)) out_ += " -- after a field, \"quoted\", 1,2\n";
        }
        out_ += blanks(0);
      }
      out_ += "}";
    }
  }

  // Positional values come first in their order, then keyed ones sorted by the map, so layout and
  // the order of keys drop out. For example {7,8} becomes "{i7,i8,;}".
  static std::string canonical_node(const Node& n) {
    if (const auto* i = std::get_if<std::int32_t>(&n.v)) return "i" + std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&n.v)) return canonical_text(*s);
    std::string list;
    std::map<std::string, std::string> keyed;
    for (const auto& [key, v] : std::get<2>(n.v)) {
      if (key.empty()) {
        list += canonical_node(v) + ",";
      } else {
        keyed[key] = canonical_node(v);
      }
    }
    std::string out = "{" + list + ";";
    for (const auto& [k, v] : keyed) out += canonical_text(k) + "=" + v + ",";
    return out + "}";
  }

  std::mt19937 rng_;
  std::string out_;
};

// What our reader makes of a text, in the reference's terms; an error must point into the text.
std::optional<std::string> ours(std::string_view text) {
  const auto r = read_module("m", text);
  if (r) return canonical(*r);
  const SourcePos pos = r.error().pos;
  // A text that ends in a line end has one more, empty line, where an error at the end of the file
  // points; the empty text has one line.
  const auto lines = static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  EXPECT_TRUE(pos.line >= 1 && pos.line <= lines && pos.column >= 1) << r.error().to_string();
  return std::nullopt;
}

TEST(ReaderProperties, RandomModulesInEveryLayoutReadBackAsWritten) {
  ModuleWriter writer(20261223);
  for (int k = 0; k < 3000; ++k) {
    const auto [text, tree] = writer.next();
    SCOPED_TRACE(text);
    ASSERT_EQ(ours(text), tree);
    ASSERT_EQ(ReferenceReader(text).read(), tree);  // the reference agrees, so it can judge the mutations below
  }
}

TEST(ReaderProperties, EveryTruncationAndOneByteChangeReadsAsTheReferenceSays) {
  std::vector<std::string> seeds = {
      "local TrackSet = \n{\n{-336,47,90,-2},\n{-334,47,90,-2},\n{-332,47,90,-2},\n}\nreturn TrackSet\n",
      "local toll1_fish = {\n\t-- \xe5\xb0\x8f\xe9\xb1\xbc\n    [\"0\"] = {\n\t    NAME = \"fish_0\",\n"
      "        FRAME_PREFIX = 3,\n\t\tPOINT_INFO = \"0,0,22|30,0,12\",\n    },\n    [\"56\"]={ FRAME_PREFIX = "
      "\"boss_effects_1\" }\n} -- end of the table\nreturn toll1_fish\n",
      "PluginConfig = {\n    SessionPlugin = {\n        \"SessionGuest\",\n        -- \"SessionOther\",\n    },\n}\n",
  };
  ModuleWriter writer(7);
  for (int k = 0; k < 3; ++k) seeds.push_back(writer.next().first);

  // The NUL is added as a char because a literal would end there when turned into a string.
  const std::string replacements = std::string("{}[],=\"-\n \t0719aZ_\r\\+.;") + '\0' + "\x80\xe6\xff";
  std::size_t read = 0, refused = 0;
  for (const std::string& seed : seeds) {
    const auto check = [&](const std::string& text) {
      // Two refusals compare equal as empty optionals. A failed ASSERT_EQ leaves just this lambda,
      // so the loops below go on with the next text.
      const auto expected = ReferenceReader(text).read();
      const auto got = ours(text);
      ASSERT_EQ(got, expected) << "text:\n" << text;
      ++(got ? read : refused);
    };
    for (std::size_t n = 0; n < seed.size(); ++n) check(seed.substr(0, n));
    for (std::size_t at = 0; at < seed.size(); ++at) {
      for (const char c : replacements) {
        if (seed[at] == c) continue;
        std::string text = seed;
        text[at] = c;
        check(text);
      }
    }
  }
  // Guards against an empty proof: if the mutations were all refused, or all read, one half of the
  // comparison would have gone untested.
  EXPECT_GT(read, 0u);
  EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace reef

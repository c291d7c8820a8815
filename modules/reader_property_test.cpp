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

#include "modules/reader.hpp"

namespace reef {
namespace {

// ---- a canonical text of a tree, to compare trees ------------------------------------------------------------

std::string canonical_text(const std::string& s) { return "s" + std::to_string(s.size()) + ":" + s; }

std::string canonical(const ConfigTable& t);

std::string canonical(const ConfigValue& v) {
  if (const auto i = v.as_integer()) return "i" + std::to_string(*i);
  if (const auto s = v.as_text()) return canonical_text(std::string(*s));
  return canonical(*v.as_table());
}

std::string canonical(const ConfigTable& t) {
  std::string out = "{";
  for (std::size_t i = 1; i <= t.size(); ++i) out += canonical(*t.at(i)) + ",";
  std::map<std::string, std::string> keyed;
  for (std::size_t i = 0; i < t.keyed_size(); ++i) {
    const auto f = t.field(i);
    keyed[std::string(f.key)] = canonical(f.value);
  }
  out += ";";
  for (const auto& [k, v] : keyed) out += canonical_text(k) + "=" + v + ",";
  return out + "}";
}

std::string canonical(const ModuleResult& m) {
  if (m.returned()) return "R" + canonical(*m.returned());
  return "G" + std::string(m.globals()[0].name) + "=" + canonical(m.globals()[0].table);
}

// ---- a reference reader: slow, plain, written from the notation's rules alone ---------------------------------

class ReferenceReader {
 public:
  explicit ReferenceReader(std::string_view text) : s_(text) {}

  // The canonical tree, or nothing when the text is not a module.
  std::optional<std::string> read() {
    if (!space()) return std::nullopt;
    const std::string first = word();
    if (first.empty() || (first != "local" && keyword(first))) return std::nullopt;
    std::string local;
    if (first == "local") {
      if (!space()) return std::nullopt;
      local = word();
      if (local.empty() || keyword(local)) return std::nullopt;
    }
    if (!space() || !take('=') || !space() || peek() != '{') return std::nullopt;
    const auto table = read_table(1);
    if (!table || !space()) return std::nullopt;
    if (!local.empty()) {
      if (word() != "return" || !space() || word() != local || !space()) return std::nullopt;
    }
    if (i_ != s_.size()) return std::nullopt;
    return local.empty() ? "G" + first + "=" + *table : "R" + *table;
  }

 private:
  static bool keyword(const std::string& w) {
    static const std::string reserved[] = {"and",   "break", "do",     "else",   "elseif", "end",   "false", "for",
                                           "function", "goto", "if",   "in",     "local",  "nil",   "not",   "or",
                                           "repeat", "return", "then", "true",   "until",  "while"};
    return std::find(std::begin(reserved), std::end(reserved), w) != std::end(reserved);
  }
  static bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
  bool take(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }

  // Skips blanks, tabs, line ends and comments; false on a byte that may not stand there.
  bool space() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\n') {
        ++i_;
      } else if (c == '-' && i_ + 1 < s_.size() && s_[i_ + 1] == '-') {
        i_ += 2;
        std::size_t q = i_;
        if (q < s_.size() && s_[q] == '[') {
          ++q;
          while (q < s_.size() && s_[q] == '=') ++q;
          if (q < s_.size() && s_[q] == '[') return false;  // a block comment
        }
        std::size_t end = s_.find('\n', i_);
        if (end == std::string_view::npos) end = s_.size();
        if (!utf8_without_cr_or_nul(s_.substr(i_, end - i_))) return false;
        i_ = end;
      } else {
        return c != '\r' && c != '\0' && static_cast<unsigned char>(c) < 0x80;
      }
    }
    return true;
  }

  static bool utf8_without_cr_or_nul(std::string_view t) {
    for (std::size_t k = 0; k < t.size();) {
      const auto c = static_cast<unsigned char>(t[k]);
      if (c == '\r' || c == '\0') return false;
      if (c < 0x80) {
        ++k;
        continue;
      }
      // Decode and check the code point: no overlong form, no surrogate, nothing past U+10FFFF.
      std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      if (len == 0 || c > 0xF4 || k + len > t.size()) return false;
      std::uint32_t cp = c & (0x7F >> len);
      for (std::size_t j = 1; j < len; ++j) {
        const auto b = static_cast<unsigned char>(t[k + j]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
      }
      const std::uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
      k += len;
    }
    return true;
  }

  std::string word() {
    if (!letter(peek())) return {};
    const std::size_t start = i_;
    while (letter(peek()) || digit(peek()) || peek() == '_') ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  std::optional<std::string> text() {
    if (!take('"')) return std::nullopt;
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) return std::nullopt;
      const char c = s_[i_++];
      if (c == '"') break;
      const auto u = static_cast<unsigned char>(c);
      if (c == '\\' || u >= 0x80 || (u < 0x20 && c != '\t')) return std::nullopt;
      out += c;
    }
    if (out.size() > 4096) return std::nullopt;
    return out;
  }

  std::optional<std::string> integer() {
    const std::size_t start = i_;
    take('-');
    const std::size_t digits = i_;
    while (digit(peek())) ++i_;
    const std::size_t n = i_ - digits;
    if (n == 0 || (n > 1 && s_[digits] == '0') || n > 10) return std::nullopt;
    if (letter(peek()) || digit(peek()) || peek() == '_' || peek() == '.') return std::nullopt;
    const long long v = std::stoll(std::string(s_.substr(start, i_ - start)));
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return "i" + std::to_string(v);
  }

  std::optional<std::string> value(int depth) {
    const char c = peek();
    if (c == '-' || digit(c)) return integer();
    if (c == '"') {
      const auto t = text();
      if (!t) return std::nullopt;
      return canonical_text(*t);
    }
    if (c == '{') return read_table(depth + 1);
    return std::nullopt;
  }

  std::optional<std::string> read_table(int depth) {
    if (depth > 8 || !take('{')) return std::nullopt;
    std::string list;
    std::map<std::string, std::string> keyed;
    for (;;) {
      if (!space()) return std::nullopt;
      std::optional<std::string> key;
      if (peek() == '[') {
        ++i_;
        if (!space()) return std::nullopt;
        key = text();
        if (!key || !space() || !take(']')) return std::nullopt;
        if (!space() || !take('=')) return std::nullopt;
      } else if (letter(peek())) {
        key = word();
        if (keyword(*key) || !space() || !take('=')) return std::nullopt;
      }
      if (!space()) return std::nullopt;
      const auto v = value(depth);
      if (!v) return std::nullopt;
      if (key) {
        if (!keyed.emplace(*key, *v).second) return std::nullopt;  // a key stands twice
      } else {
        list += *v + ",";
      }
      if (!space()) return std::nullopt;
      if (take('}')) break;
      if (!take(',') || !space()) return std::nullopt;
      if (take('}')) break;
    }
    std::string out = "{" + list + ";";
    for (const auto& [k, v] : keyed) out += canonical_text(k) + "=" + v + ",";
    return out + "}";
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// ---- random valid modules -----------------------------------------------------------------------------------

struct Node {
  std::variant<std::int32_t, std::string, std::vector<std::pair<std::string, Node>>> v;  // "" key: positional
};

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
    if (!global) out_ += "local" + blanks(1);
    out_ += name + blanks(0) + "=" + blanks(0);
    write(root);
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
      if (keyed && (coin(4) == false || fields.empty())) key = "k" + std::to_string(k) + pick({"", "_X", "9"});
      Node v;
      const int kind = depth < 3 ? below(3) : below(2);
      if (kind == 0) {
        v.v = pick_integer();
      } else if (kind == 1) {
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
        if (!last || coin(2)) {
          out_ += blanks(0) + ",";
          if (coin(4)) out_ += " -- after a field, \"quoted\", 1,2\n";
        }
        out_ += blanks(0);
      }
      out_ += "}";
    }
  }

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

  const std::string replacements = std::string("{}[],=\"-\n \t0719aZ_\r\\+.;") + '\0' + "\x80\xe6\xff";
  std::size_t read = 0, refused = 0;
  for (const std::string& seed : seeds) {
    const auto check = [&](const std::string& text) {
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
  EXPECT_GT(read, 0u);
  EXPECT_GT(refused, 0u);
}

}  // namespace
}  // namespace reef

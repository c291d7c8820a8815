// The three ways of reading records, grammar alone, plain fast path and vector kernels, read every module the same:
// values, keys, positions and errors alike, the shipped modules, the fixtures and random modules full of records
// in every nearly-compact layout the fast path must hand back to the grammar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <reef/modules/reader.hpp>

#include "modules/module_description.hpp"

namespace reef {
namespace {

constexpr RecordPath kPaths[] = {RecordPath::grammar, RecordPath::plain, RecordPath::vector};

// Reads `text` every way under `limits`; a failure names the way and shows the text.
void expect_same_every_way(const std::string& text, ReaderLimits limits = {}) {
  limits.records = RecordPath::grammar;
  const std::string grammar = describe_module(read_module("m", text, limits));
  for (const RecordPath path : kPaths) {
    limits.records = path;
    ASSERT_EQ(describe_module(read_module("m", text, limits)), grammar)
        << "path " << static_cast<int>(path) << " of:\n"
        << text;
  }
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(RecordPaths, ShippedModulesAndFixturesReadTheSameEveryWay) {
  std::size_t read = 0;
  for (const char* dir : {"res", "testdata", "distribution", "fuzz/corpus/reader", "fuzz/findings/reader"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".expected") continue;
      SCOPED_TRACE(entry.path().string());
      expect_same_every_way(file_bytes(entry.path()));
      ++read;
    }
  }
  EXPECT_GT(read, 220u);
}

// Records as the track layout writes them, and each of the ways a record or the gap after it can stray from that
// layout: blanks, tabs, comments, long or zero-led integers, empty fields, signs out of place, keys, texts, nested
// tables, records of one to nineteen integers, and every kind of end of text.
class RecordModules {
 public:
  explicit RecordModules(unsigned seed) : random_(seed) {}

  std::string module() {
    std::string text = chance(8) ? "T = " : "local T = ";
    text += chance(4) ? "{" : "\n{\n";
    const int records = pick(0, 60);
    for (int r = 0; r < records; ++r) {
      text += chance(30) ? field() : record();
      if (r + 1 < records || chance(2)) text += gap();
    }
    text += chance(10) ? "" : "\n";
    text += "}";
    if (text.rfind("local", 0) == 0) text += chance(6) ? "\nreturn T" : "\nreturn T\n";
    return text;
  }

 private:
  bool chance(int one_in) { return pick(1, one_in) == 1; }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::string integer() {
    if (chance(40)) return "";
    std::string out = chance(3) ? "-" : "";
    if (chance(40)) out += chance(2) ? " " : "--c\n";
    const int digits = chance(20) ? pick(8, 11) : pick(1, 7);
    for (int d = 0; d < digits; ++d) out += static_cast<char>('0' + pick(d == 0 && !chance(15) ? 1 : 0, 9));
    if (chance(60)) out += chance(2) ? "-" : ".5";
    return out;
  }

  std::string record() {
    std::string out = "{";
    const int fields = chance(4) ? pick(1, 19) : 4;
    for (int f = 0; f < fields; ++f) {
      if (chance(50)) out += chance(2) ? " " : "\t";
      out += integer();
      if (f + 1 < fields) out += chance(80) ? ", " : ",";
    }
    if (chance(10)) out += ",";
    if (chance(80)) out += "\n";
    return out + (chance(100) ? "" : "}");
  }

  std::string field() {
    switch (pick(0, 4)) {
      case 0:
        return "a = " + record();
      case 1:
        return "\"text\"";
      case 2:
        return "{" + record() + "," + record() + "}";
      case 3:
        return integer();
      default:
        return "{}";
    }
  }

  std::string gap() {
    switch (pick(0, 9)) {
      case 0:
        return ", ";
      case 1:
        return ",\n\n  ";
      case 2:
        return ",\t";
      case 3:
        return ", -- a comment\n    ";
      case 4:
        return ",\n" + std::string(static_cast<std::size_t>(pick(0, 40)), ' ');
      case 5:
        return chance(3) ? "\n    " : ";";
      case 6:
        return ",";
      default:
        return ",\n    ";
    }
  }

  std::mt19937 random_;
};

TEST(RecordPaths, RandomModulesTheirTruncationsAndTightLimitsReadTheSameEveryWay) {
  ReaderLimits tight;
  tight.max_table_entries = 4;
  tight.max_depth = 2;
  RecordModules modules(16);
  for (int i = 0; i < 400; ++i) {
    const std::string text = modules.module();
    expect_same_every_way(text);
    expect_same_every_way(text, tight);
    // Every end of text from the last record on, where the windows run out of bytes to look at.
    for (std::size_t cut = text.size() > 120 ? text.size() - 120 : 0; cut < text.size(); cut += 7) {
      expect_same_every_way(text.substr(0, cut));
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace reef

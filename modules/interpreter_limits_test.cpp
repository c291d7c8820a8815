// Nothing the reader accepts is refused by lua5.4 or LuaJIT, the interpreters a game may load its modules with:
// both sides of each of their limits, and generated wide, deep and many-valued modules, each loaded by both
// interpreters and read every way records are read. REEF_INTERPRETER_MODULES=N asks for N generated modules in
// place of the suite's share.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "modules/interpreter_limits.hpp"
#include "modules/module_description.hpp"
#include <reef/modules/reader.hpp>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

namespace fs = std::filesystem;

constexpr RecordPath kPaths[] = {RecordPath::grammar, RecordPath::plain, RecordPath::vector};
constexpr const char* kInterpreters[] = {"lua5.4", "luajit"};

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Loads modules with both interpreters, one process each for a whole batch: "ok" or the refusal, per module.
class Interpreters {
 public:
  Interpreters() : dir_(fs::temp_directory_path() / ("reef_interpreters_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "judge.lua") << "for name in io.lines() do\n"
                                         "  local f, e = loadfile(name)\n"
                                         "  print(f and 'ok' or (e:gsub('\\n', ' ')))\n"
                                         "end\n";
  }
  ~Interpreters() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Interpreters(const Interpreters&) = delete;
  Interpreters& operator=(const Interpreters&) = delete;

  // For each module, what each interpreter says, in the order of kInterpreters.
  std::vector<std::vector<std::string>> judge(const std::vector<std::string>& modules) {
    {
      std::ofstream names(dir_ / "names");
      for (std::size_t i = 0; i < modules.size(); ++i) {
        const fs::path file = dir_ / ("m" + std::to_string(i) + ".cfg");
        std::ofstream(file, std::ios::binary) << modules[i];
        names << file.string() << "\n";
      }
    }
    std::vector<std::vector<std::string>> said(modules.size());
    for (const char* interpreter : kInterpreters) {
      const fs::path out = dir_ / "said";
      const std::string command = std::string(interpreter) + " " + (dir_ / "judge.lua").string() + " < " +
                                  (dir_ / "names").string() + " > " + out.string();
      EXPECT_EQ(std::system(command.c_str()), 0) << command;
      std::ifstream in(out);
      std::string line;
      for (std::size_t i = 0; i < modules.size(); ++i) {
        std::getline(in, line);
        said[i].push_back(line);
      }
    }
    return said;
  }

 private:
  fs::path dir_;
};

// Reads `text` every way records are read and gives what the reader says, the same every way.
std::string read_every_way(const std::string& text, const ReaderLimits& base) {
  ReaderLimits limits = base;
  limits.records = RecordPath::grammar;
  const std::string grammar = describe_module(read_module("m", text, limits));
  for (const RecordPath path : kPaths) {
    limits.records = path;
    EXPECT_EQ(describe_module(read_module("m", text, limits)), grammar) << "path " << static_cast<int>(path);
  }
  return grammar;
}

// ---- modules at each limit ---------------------------------------------------------------------------------

// `levels` tables nested, each holding `before` list values ahead of the next, the innermost `inner` values.
std::string nested_lists(int levels, int before, int inner) {
  std::string t = "local t = ";
  for (int l = 0; l < levels; ++l) {
    t += "{";
    for (int i = 0; i < before; ++i) t += "1,";
  }
  t += "{1";
  for (int i = 1; i < inner; ++i) t += ",1";
  t += "}" + std::string(static_cast<std::size_t>(levels), '}') + "\nreturn t\n";
  return t;
}

// A track-like module of `records` records, every one a table of its own.
std::string records(int count, bool global = false) {
  std::string t = global ? "T = {\n" : "local TrackSet = {\n";
  for (int i = 0; i < count; ++i) t += "    {" + std::to_string(i % 1000) + ",2,3,-2},\n";
  return t + (global ? "}\n" : "}\nreturn TrackSet\n");
}

// `count` distinct keys, each holding a table.
std::string keyed_tables(int count) {
  std::string t = "local t = {\n";
  for (int i = 0; i < count; ++i) t += "    [\"" + std::to_string(i) + "\"] = {1},\n";
  return t + "}\nreturn t\n";
}

TEST(InterpreterLimits, BothSidesOfEachLimitAgreeWithBothInterpreters) {
  for (const char* interpreter : kInterpreters) {
    if (!installed(interpreter)) GTEST_SKIP() << interpreter << " is not installed (tools/setup.sh test)";
  }
  struct Case {
    std::string text;
    std::string_view says;  // "" when every one reads it
    SourcePos at;
  };
  // Six tables of 40 list values each hold 41 registers; the seventh table's own register and values fill the
  // remaining 8, and one more value is one too many. 49 values wait at most before a store: 50 are stored at once.
  const Case cases[] = {
      {nested_lists(6, 40, 7), "", {}},
      {nested_lists(6, 40, 8), "254 registers", {1, 512}},
      {nested_lists(5, 49, 3), "", {}},
      {nested_lists(5, 49, 4), "254 registers", {1, 513}},
      {nested_lists(30, 50, 50), "", {}},
      {records(65536), "", {}},
      {records(65537), "65536 constants", {65538, 5}},
      {records(65535, true), "", {}},
      {records(65536, true), "65536 constants", {65537, 5}},
      {keyed_tables(32767), "", {}},
      {keyed_tables(32768), "65536 constants", {32769, 17}},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) texts.push_back(c.text);
  Interpreters interpreters;
  const auto said = interpreters.judge(texts);
  ReaderLimits limits;
  limits.max_depth = kMaxNestingDepth;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text.substr(0, 200));
    const Result<ModuleResult> read = read_module("m", c.text, limits);
    EXPECT_EQ(said[i][0] == "ok" && said[i][1] == "ok", c.says.empty()) << said[i][0] << " / " << said[i][1];
    read_every_way(c.text, limits);
    if (c.says.empty()) {
      EXPECT_TRUE(read) << read.error().to_string();
      continue;
    }
    ASSERT_TRUE(tests::refused(read, c.at, c.says));
    EXPECT_EQ(read.error().kind, ErrorKind::limit);
  }
}

TEST(InterpreterLimits, EveryShippedModuleAndFixtureTheReaderReadsBothInterpretersLoad) {
  for (const char* interpreter : kInterpreters) {
    if (!installed(interpreter)) GTEST_SKIP() << interpreter << " is not installed (tools/setup.sh test)";
  }
  std::vector<std::string> names, texts;
  for (const char* dir : {"res", "distribution", "testdata", "fuzz/corpus/reader", "fuzz/findings/reader"}) {
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".expected") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      names.push_back(entry.path().string());
      texts.push_back(bytes.str());
    }
  }
  Interpreters interpreters;
  const auto said = interpreters.judge(texts);
  std::size_t read = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!read_module(names[i], texts[i])) continue;
    ++read;
    EXPECT_EQ(said[i][0], "ok") << names[i];
    EXPECT_EQ(said[i][1], "ok") << names[i];
  }
  EXPECT_GT(read, 203u);
}

// ---- generated modules -----------------------------------------------------------------------------------

// Modules of three shapes: deep, with many list values waiting at every level, as near lua5.4's register budget as
// chance has it; wide random trees of list and keyed fields, texts and long integers; and many-valued ones, with as
// many tables or keys as LuaJIT's constants allow, give or take a few.
class ModuleGenerator {
 public:
  explicit ModuleGenerator(std::uint32_t seed) : rng_(seed) {}

  std::string next(std::size_t n) {
    out_.clear();
    const bool global = below(4) == 0;
    out_ += global ? "G = " : "local t = ";
    if (n % 500 == 499) {
      many_valued();
    } else if (n % 2 == 0) {
      deep(0, below(4) == 0 ? 7 + below(30) : 6 + below(3), 0);
    } else {
      wide(1);
    }
    out_ += global ? "\n" : "\nreturn t\n";
    return out_;
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void scalar() {
    switch (below(6)) {
      case 0: out_ += "\"s" + std::to_string(below(50)) + "\""; break;
      case 1: out_ += std::to_string(70000 + below(1000)); break;
      case 2: out_ += "-" + std::to_string(below(100)); break;
      default: out_ += std::to_string(below(10)); break;
    }
  }

  void key() {
    if (below(2) == 0) {
      out_ += "k" + std::to_string(++keys_);
    } else {
      out_ += "[\"" + std::string(static_cast<std::size_t>(below(3) == 0 ? 41 : 1), 'x') + std::to_string(++keys_) +
              "\"]";
    }
    out_ += "=";
  }

  // Tables nested `levels` deep, each with list values ahead of the next (now and then a keyed one among them),
  // and the innermost with as many as fill lua5.4's registers, give or take a few. `used` counts the registers the
  // tables around this one hold.
  void deep(int level, int levels, int used) {
    out_ += "{";
    if (level + 1 == levels) {
      const int fill = std::max(1, static_cast<int>(detail::kLuaRegisters) - used - 1 + below(7) - 3);
      for (int i = 0; i < fill; ++i) {
        if (i > 0) out_ += ",";
        scalar();
      }
      out_ += "}";
      return;
    }
    // A keyed field waits for no store: only list values count toward the share.
    const int share = std::min(49, static_cast<int>(detail::kLuaRegisters) / levels - 1 + below(5) - 2);
    for (int waiting = 0; waiting < share;) {
      if (below(40) == 0) {
        key();
      } else {
        ++waiting;
      }
      scalar();
      out_ += ",";
    }
    if (below(10) == 0) key();
    deep(level + 1, levels, used + 1 + share);
    for (int i = below(3) == 0 ? below(60) : 0; i > 0; --i) {
      out_ += ",";
      scalar();
    }
    out_ += "}";
  }

  // A random tree of some thousands of fields at most.
  void wide(int depth) {
    out_ += "{";
    const int fields = 1 + below(depth == 1 ? 300 : 70);
    for (int i = 0; i < fields; ++i) {
      if (i > 0) out_ += ",";
      if (below(4) == 0) key();
      if (depth < 8 && out_.size() < 20000 && below(depth * 3) == 0) {
        wide(depth + 1);
      } else {
        scalar();
      }
    }
    out_ += below(2) == 0 ? ",}" : "}";
  }

  // As many tables, or keys of tables, as LuaJIT's constants allow, give or take a few.
  void many_valued() {
    out_ += "{\n";
    const int off = below(7) - 3;
    if (below(2) == 0) {
      for (int i = 0; i < 65536 + off; ++i) out_ += "    {" + std::to_string(i) + ",2},\n";
    } else {
      for (int i = 0; i < 32767 + off; ++i) out_ += "    k" + std::to_string(i) + "={1},\n";
    }
    out_ += "}";
  }

  std::mt19937 rng_;
  std::string out_;
  std::uint32_t keys_ = 0;  // keys are numbered through the module, so that none stands twice in a table
};

TEST(InterpreterLimits, NoGeneratedModuleIsReadThatEitherInterpreterRefuses) {
  for (const char* interpreter : kInterpreters) {
    if (!installed(interpreter)) GTEST_SKIP() << interpreter << " is not installed (tools/setup.sh test)";
  }
  const char* asked = std::getenv("REEF_INTERPRETER_MODULES");
  const std::size_t total = asked != nullptr ? std::strtoul(asked, nullptr, 10) : 500;
  ModuleGenerator generate(27);
  Interpreters interpreters;
  ReaderLimits limits;
  limits.max_depth = kMaxNestingDepth;
  std::size_t read = 0, refused_by_one = 0, refused_by_us_alone = 0, refused = 0;
  constexpr std::size_t kBatch = 1000;
  for (std::size_t done = 0; done < total; done += kBatch) {
    std::vector<std::string> texts;
    for (std::size_t n = done; n < std::min(total, done + kBatch); ++n) texts.push_back(generate.next(n));
    const auto said = interpreters.judge(texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string ours = read_every_way(texts[i], limits);
      const bool accepted = ours.rfind("error", 0) != 0;
      const bool all_load = said[i][0] == "ok" && said[i][1] == "ok";
      ASSERT_TRUE(all_load || !accepted) << "read, though " << said[i][0] << " / " << said[i][1] << ":\n"
                                         << texts[i].substr(0, 2000);
      if (accepted) {
        ++read;
      } else {
        ++refused;
        // Only limits of the interpreters may refuse a generated module; none is malformed.
        EXPECT_NE(ours.find("limit"), std::string::npos) << ours;
        (all_load ? refused_by_us_alone : refused_by_one) += 1;
      }
    }
  }
  std::cout << total << " generated: " << read << " read by all, " << refused_by_one << " refused by an interpreter and the reader, "
            << refused_by_us_alone << " refused by the reader alone (of " << refused << " refused)\n";
  EXPECT_GT(read, total / 10);
  EXPECT_GT(refused_by_one, total / 10);
}

}  // namespace
}  // namespace reef

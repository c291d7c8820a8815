// The built tool as a script and a terminal meet it: what it writes to standard output and to files on a full
// disk, under a file-size limit and when a signal ends it, what reaches the terminal of hostile names, and the exit
// status of every command. Each class of fault is one table of command lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/reef/scratch_folder.hpp"
#include "tools/reef/tool_run.hpp"

namespace reef::cli {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// `text` with every "DIR" replaced by `dir`.
std::string with_dir(std::string text, const std::string& dir) {
  for (std::size_t at = 0; (at = text.find("DIR", at)) != std::string::npos; at += dir.size()) {
    text.replace(at, 3, dir);
  }
  return text;
}

class ToolOutput : public ScratchFolder {
 protected:
  // `reef ARGS` (DIR standing for the test's folder) run from the source root, after `prelude` (shell commands, or
  // a program to run the tool under) and with `redirections` after it.
  ToolRun reef(const std::string& args, const std::string& redirections = "2>&1", const std::string& prelude = "") {
    return run_tool("cd " + shell_word(REEF_SOURCE_DIR) + " && " + prelude + REEF_TOOL " " +
                    with_dir(args, dir_.string()) + " " + with_dir(redirections, dir_.string()));
  }
};

bool rasterizer_installed() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

TEST_F(ToolOutput, EveryCommandWhoseStandardOutputFailsSaysWhyAndFails) {
  fs::create_directories(dir_ / "tree");
  struct Case {
    std::string args;
    std::string redirections;
    std::string says;
    std::string prelude = "";
  };
  const std::string full = "2>&1 >/dev/full", limited = "2>&1 >DIR/out.txt", limit = "ulimit -f 8; ";
  const std::string no_space = "reef: cannot write standard output: No space left on device\n";
  const Case cases[] = {
      {"check", full, no_space},
      {"check --format json", full, no_space},
      {"list", full, no_space},
      {"dump distribution/ChannelConfig/PluginConfig", full, no_space},
      {"play small 101", full, no_space},
      {"play small 101 --format json", full, no_space},
      {"track big 10014", full, no_space},
      {"lint small 101 102", full, no_space},
      {"fish 4 --at 500,300,90", full, no_space},
      {"plot small 101", full, no_space},
      {"atlas", full, no_space},
      {"simulate --fish 50 --ticks 10", full, no_space},
      {"gen small 101 --out DIR/tree", full, no_space},
      {"--help", full, no_space},
      {"check --help", full, no_space},
      {"help gen", full, no_space},
      {"--version", full, no_space},
      // Started without a standard output: no file the tool opens takes its place.
      {"list", "2>&1 >&-", "reef: cannot write standard output: Bad file descriptor\n"},
      {"gen small 101 --out DIR/tree", "2>&1 >&-", "reef: cannot write standard output: Bad file descriptor\n"},
      // A file-size limit on a file standard output was sent to.
      {"atlas", limited, "reef: cannot write standard output: File too large\n", limit},
      {"plot small 101", limited, "reef: cannot write standard output: File too large\n", limit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prelude + c.args + " " + c.redirections);
    const ToolRun r = reef(c.args, c.redirections, c.prelude);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr(c.says));
  }
}

TEST_F(ToolOutput, EveryFileWrittenPastTheFileSizeLimitLeavesTheOldFileByteForByte) {
  const std::string module = "tree/res/GameReefHuntRes/config/track/small/10025.cfg";
  struct Case {
    std::string args;
    std::string file;          // under DIR
    std::string limit = "8";  // in the 512-byte blocks of dash's ulimit
  };
  std::vector<Case> cases = {
      {"plot small 101 102 --out DIR/plot.svg", "plot.svg"},
      {"atlas --out DIR/atlas.html", "atlas.html"},
      {"gen small 10025 --out DIR/tree", module},
      {"--write-man-page DIR/reef.1", "reef.1"},
  };
  // Room for the rasterizer's input, the 49 KB SVG, not for the 130 KB picture.
  if (rasterizer_installed()) cases.push_back({"plot small 101 --out DIR/plot.png", "plot.png", "200"});
  // With SIGXFSZ ignored the write fails with EFBIG; the tool takes the signal as ignored either way.
  for (const std::string prelude : {"", "trap '' XFSZ; "}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(prelude + "ulimit -f " + c.limit + "; " + c.args);
      fs::remove_all(dir_);
      fs::create_directories((dir_ / c.file).parent_path());
      const std::string old = "the old file, which a failed write must leave as it is\n";
      write_text(dir_ / c.file, old);
      const ToolRun r = reef(c.args, "2>&1", prelude + "ulimit -f " + c.limit + "; ");
      EXPECT_EQ(r.status, 1) << r.output;
      EXPECT_THAT(r.output, HasSubstr("cannot write " + (dir_ / c.file).string() + ": "));
      EXPECT_THAT(r.output, HasSubstr("File too large"));
      EXPECT_EQ(text_of(dir_ / c.file), old);
      EXPECT_THAT(files_under(dir_), testing::ElementsAre(c.file));
    }
  }
}

// A signal at any moment leaves each file either as it was or whole and new, and no temporary file behind.
TEST_F(ToolOutput, ASignalAtAnyMomentLeavesEachFileOldOrWholeAndNew) {
  struct Case {
    std::string args;
    std::vector<double> moments_s;  // from the start, over the whole run
    std::string shipped;            // the files written are these of the source tree, byte for byte; else a run makes them
  };
  std::vector<Case> cases = {
      {"atlas --out DIR/out/atlas.html", {0.01, 0.04, 0.07, 0.1, 0.14, 0.2}, ""},
      {"gen small --out DIR/out", {0.05, 0.2, 0.4, 0.7, 1.0, 1.5}, "res/GameReefHuntRes/config/track/small"},
      {"plot small 101 102 10008 --out DIR/out/plot.svg", {0.005, 0.01, 0.02, 0.03, 0.04, 0.06}, ""},
  };
  if (rasterizer_installed()) {
    cases.push_back({"plot small 101 102 --out DIR/out/plot.png", {0.01, 0.03, 0.06, 0.1, 0.15, 0.2}, ""});
  }
  const char* const signals[] = {"INT", "TERM", "HUP"};
  int interrupted = 0;
  for (const Case& c : cases) {
    // The files the run writes, whole.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    const fs::path source = c.shipped.empty() ? dir_ / "out" : fs::path(REEF_SOURCE_DIR);
    std::vector<std::string> names;
    if (c.shipped.empty()) {
      ASSERT_EQ(reef(c.args, ">/dev/null 2>&1").status, 0) << c.args;
      names = files_under(dir_ / "out");
    } else {
      for (const std::string& name : files_under(source / c.shipped)) names.push_back(c.shipped + "/" + name);
      fs::create_directories(dir_ / "out" / c.shipped);
    }
    std::vector<std::string> whole;
    for (const std::string& name : names) whole.push_back(text_of(source / name));
    ASSERT_FALSE(names.empty());

    for (std::size_t m = 0; m < c.moments_s.size(); ++m) {
      const std::string signal = signals[m % std::size(signals)];
      SCOPED_TRACE(c.args + " ended by SIG" + signal + " after " + std::to_string(c.moments_s[m]) + " s");
      for (const std::string& name : names) write_text(dir_ / "out" / name, "old " + name + "\n");
      const ToolRun r = reef(c.args, ">/dev/null 2>&1",
                             "timeout -s " + signal + " " + std::to_string(c.moments_s[m]) + " ");
      EXPECT_TRUE(r.status == 0 || r.status == 124) << r.status;  // 124: ended by the signal
      interrupted += r.status == 124 ? 1 : 0;
      EXPECT_EQ(files_under(dir_ / "out"), names);
      for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string now = text_of(dir_ / "out" / names[i]);
        EXPECT_TRUE(now == "old " + names[i] + "\n" || now == whole[i]) << names[i] << " is neither old nor whole";
      }
    }
  }
  EXPECT_GE(interrupted, 6) << "most runs should have been cut short";  // on a slow machine, more of them
}

TEST_F(ToolOutput, NamesFromOutsideAreShownNeverObeyed) {
  // A tree whose root and two stray modules have names that would clear the screen and forge a report line.
  const std::string root_name = "tree\x1b[31m";
  const fs::path root = dir_ / root_name;
  fs::copy(fs::path(REEF_SOURCE_DIR) / "testdata/bad", root, fs::copy_options::recursive);
  const fs::path small = root / "res/GameReefHuntRes/config/track/small";
  const std::string clears = "\x1b[2J\x1b[H.cfg", forges = "7\nok, no problems\n.cfg";
  fs::copy_file(small / "104.cfg", small / clears);
  fs::copy_file(small / "104.cfg", small / forges);

  const ToolRun text = reef("check --root " + shell_word(root.string()));
  EXPECT_EQ(text.status, 1);
  EXPECT_THAT(text.output, HasSubstr("reef check: " + dir_.string() + "/tree\\e[31m\n"));
  EXPECT_THAT(text.output, HasSubstr("config/track/small/\\e[2J\\e[H.cfg: not in the small catalogue"));
  EXPECT_THAT(text.output, HasSubstr("config/track/small/7\\nok, no problems\\n.cfg: not in the small catalogue"));
  EXPECT_THAT(text.output, Not(HasSubstr("\nok, no problems\n")));

  // JSON carries the names as they are, escaped the JSON way, and stays one valid document.
  const ToolRun json = reef("check --root " + shell_word(root.string()) + " --format json", "2>/dev/null");
  const nlohmann::json report = nlohmann::json::parse(json.output, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << json.output;
  std::vector<std::string> files;
  for (const auto& p : report["problems"]) files.push_back(p["file"].get<std::string>());
  EXPECT_THAT(files, testing::Contains("res/GameReefHuntRes/config/track/small/" + clears));
  EXPECT_THAT(files, testing::Contains("res/GameReefHuntRes/config/track/small/" + forges));

  // Arguments come back in messages the same way, whichever part of the tool words the refusal.
  const std::string hostile = "x\x1b[2J\ny";
  const std::string cases[] = {
      "check --root " + shell_word(hostile),
      shell_word(hostile),
      "dump " + shell_word(hostile),
      "plot small 101 --out " + shell_word(hostile + ".pdf"),
      "fish 4 --at " + shell_word("1," + hostile + ",3"),
      "check --format " + shell_word(hostile),
      "check " + shell_word("--" + hostile),
      "help " + shell_word(hostile),
      "list " + shell_word(hostile),
      "lint --root " + shell_word(root.string()) + " small 104",
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const ToolRun r = reef(args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  }
  EXPECT_EQ(text.output.find('\x1b'), std::string::npos);
}

// Sanitizers reserve more address space than any such limit leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define REEF_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define REEF_UNDER_SANITIZER 1
#endif
#endif

TEST_F(ToolOutput, RunningOutOfMemoryIsAMessageNotAnAbort) {
#ifdef REEF_UNDER_SANITIZER
  GTEST_SKIP() << "an address-space limit and a sanitizer do not mix";
#endif
  // An emulator running the tool (qemu-user for the ARM builds) may need more room than the limit for itself.
  if (reef("--version", ">/dev/null 2>&1", "ulimit -v 100000; ").status != 0) {
    GTEST_SKIP() << "the tool does not start at all in 100 MB of address space on this host";
  }
  // A field of a million fish needs more than 100 MB of address space.
  for (const std::string args : {"simulate --fish 1000000 --ticks 10", "simulate --fish 1000000 --ticks 10 --yes"}) {
    SCOPED_TRACE(args);
    const ToolRun r = reef(args, "2>&1 >/dev/null", "ulimit -v 100000; ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "reef: out of memory\n");
  }
}

TEST_F(ToolOutput, EveryCommandEndsWithTheStatusOfTheOneScheme) {
  fs::create_directories(dir_ / "tree");
  fs::create_directories(dir_ / "blocked");
  write_text(dir_ / "blocked/res", "a file where the track folders should be");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.html").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo.svg").c_str(), 0600), 0);
  struct Case {
    std::string args;
    int status;  // 0 done, 1 problems in the data, 2 wrong use
  };
  const Case cases[] = {
      {"check", 0},
      {"check --root testdata/bad", 1},
      {"check --root testdata/no-such-folder", 2},
      {"check --root testdata", 2},  // a root without a single track module
      {"dump distribution/ChannelConfig/PluginConfig", 0},
      {"dump res/GameReefHuntRes/config/toll/toll9_fish", 1},
      {"dump ../etc/passwd", 2},
      {"list small", 0},
      {"list medium", 2},
      {"play big 10014", 0},
      {"play small 101 --root testdata/bad", 1},
      {"play big 10006", 2},  // not in the catalogue
      {"track small 101", 0},
      {"track small 101 --root testdata/bad", 1},
      {"track small 0101", 2},
      {"lint small 101 102", 0},
      {"lint big 10014 --root testdata/bad", 1},
      {"lint small 99999", 2},
      {"fish 4", 0},
      {"fish 0 --root testdata/bad", 1},
      {"fish 4 --at nan,300,90", 2},
      {"plot small 101 --out DIR/plot.svg", 0},
      {"plot small 101 --root testdata/bad", 1},
      {"plot small 101 --out DIR/plot.pdf", 2},
      {"plot small 101 --out DIR/no-such-folder/plot.svg", 2},
      {"plot small 101 --out DIR/fifo.svg", 2},
      {"atlas --out DIR/atlas.html", 0},
      {"atlas --root testdata/bad --out DIR/bad-atlas.html", 1},  // unreadable tracks and fish table: page written
      {"atlas --out DIR/fifo.html", 2},
      {"atlas --out DIR", 2},
      {"simulate --fish 20 --ticks 100", 0},
      {"simulate --root testdata/bad", 1},
      {"simulate --seed inf", 2},
      {"gen small 101 --out DIR/tree", 0},
      {"gen small 101 --out DIR/blocked", 1},
      {"gen big 99999", 2},
      {"gen small 101 --out DIR/no-such-folder", 2},
      {"help check", 0},
      {"help frobnicate", 2},
      {"frobnicate", 2},
      {"check --colour", 2},
      {"", 2},
      {"--version", 0},
      {"gen --help", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = reef(c.args, ">/dev/null 2>&1", "timeout 20 ");  // 124 if a FIFO blocked it
    EXPECT_EQ(r.status, c.status);
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / "bad-atlas.html"));
  EXPECT_THAT(files_under(dir_ / "tree"), testing::ElementsAre("res/GameReefHuntRes/config/track/small/101.cfg"));
}

}  // namespace
}  // namespace reef::cli

/*
 * Checks the program lookup and the PNG rendering against real files and child processes. Each
 * test gets its own empty folder, made before its body runs and removed after it. Small shell
 * scripts written there stand in for the rasterizer to provoke failures, while the rendering test
 * needs the installed program and is skipped without it.
 */
#include "viz/svg_to_png.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace reef::viz {
namespace {

namespace fs = std::filesystem;

class SvgToPng : public testing::Test {
 protected:
  void SetUp() override {
    // Process ID and test name keep test processes running at the same time apart; a leftover
    // folder under a reused ID is cleared first.
    dir_ = fs::temp_directory_path() / ("reef-svg-to-png-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A subfolder in `name` must already exist, since the stream creates none. The temporary stream
  // closes at the end of its statement, so a script is complete before it is run.
  std::string file(const std::string& name, const std::string& text, bool executable) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    if (executable) fs::permissions(p, fs::perms::owner_all);
    return p.string();
  }

  fs::path dir_;
};

TEST_F(SvgToPng, FindsTheFirstExecutableOnThePath) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  file("a/tool", "not a program", false);
  const std::string in_b = file("b/tool", "#!/bin/sh\n", true);
  fs::create_directories(dir_ / "c" / "tool");  // a folder of that name is no program
  const std::string a = (dir_ / "a").string(), b = (dir_ / "b").string(), c = (dir_ / "c").string();
  EXPECT_EQ(find_program("tool", a + ":" + b), in_b);
  // Passes two empty entries and a folder called `tool`, then shows that a trailing slash is not
  // doubled.
  EXPECT_EQ(find_program("tool", "::" + c + ":" + b + "/"), in_b);
  EXPECT_EQ(find_program("tool", a + ":" + c), "");
  EXPECT_EQ(find_program("tool", ""), "");
  // `b/tool` exists and is executable here, so only the slash in the name makes the lookup refuse
  // it.
  EXPECT_EQ(find_program("b/tool", dir_.string()), "");  // a name, not a path
}

TEST_F(SvgToPng, RendersAPictureOfTheSvgsSizeWritingNoFile) {
  const char* path = std::getenv("PATH");
  const std::string program = find_program(kRasterizer, path ? path : "");
  if (program.empty()) GTEST_SKIP() << kRasterizer << " is not installed";
  const fs::path before = fs::current_path();
  fs::current_path(dir_);  // where a program that writes by name would leave its files
  const Result<std::string> png = render_png(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\"><rect width=\"120\" height=\"80\" "
      "fill=\"#c9d3dc\"/></svg>",
      program);
  // Restored before the assertions: a failing ASSERT leaves the test at once, and TearDown would
  // then remove the current folder.
  fs::current_path(before);
  ASSERT_TRUE(png) << png.error().to_string();
  // 8 signature bytes, 4 of chunk length, 4 of chunk type, then width at 16 and height at 20.
  ASSERT_GE(png->size(), 24u);
  ASSERT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The header chunk: width and height, big-endian, as the SVG gave them.
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended; 0, 0, 0, 120 gives 120.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>((*png)[at + i]);
    return v;
  };
  EXPECT_EQ(be32(16), 120u);
  EXPECT_EQ(be32(20), 80u);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SvgToPng, FailsClearlyNamingTheProgram) {
  struct Case {
    std::string program;
    std::string says;
  };
  // The killed script makes `run` return 128 + 15 = 143 with the signal as reason; the missing
  // program gives -1.
  const Case cases[] = {
      {file("fails", "#!/bin/sh\necho 'cannot read' >&2\nexit 3\n", true), "failed (exit status 3)"},
      {file("writes-text", "#!/bin/sh\necho hello\n", true), "gave no PNG"},
      {file("killed", "#!/bin/sh\nkill -TERM $$\n", true), "ended by signal 15"},
      {(dir_ / "no-such-program").string(), "could not be started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const Result<std::string> png = render_png("<svg/>", c.program);
    ASSERT_FALSE(png);
    EXPECT_EQ(png.error().kind, ErrorKind::io);
    EXPECT_EQ(png.error().to_string().find(c.program), 0u) << png.error().to_string();
    EXPECT_NE(png.error().to_string().find(c.says), std::string::npos) << png.error().to_string();
  }
}

}  // namespace
}  // namespace reef::viz

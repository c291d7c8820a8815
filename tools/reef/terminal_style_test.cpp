#include "tools/reef/terminal_style.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <optional>
#include <string>

namespace reef::cli {
namespace {

// Sets an environment variable (or unsets it, for nothing) while it lives, and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }

 private:
  void set(const std::optional<std::string>& value) const {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// The terminal side of a fresh pseudo-terminal, or nothing where the system has none to give.
std::FILE* open_terminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return nullptr;
  const char* name = ::ptsname(master);
  return name != nullptr ? std::fopen(name, "w") : nullptr;  // the master stays open with the test process
}

TEST(TerminalStyle, ColoursOnlyATerminalWithoutNoColorUnlessTheCommandLineSaysOtherwise) {
  const ScopedEnv term("TERM", "xterm");
  std::FILE* terminal = open_terminal();
  if (terminal == nullptr) GTEST_SKIP() << "no pseudo-terminal on this system";
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    const ScopedEnv no_colour("NO_COLOR", std::nullopt);
    EXPECT_TRUE(TerminalStyle(terminal).on());
    EXPECT_EQ(TerminalStyle(terminal).bold("x"), "\033[1mx\033[0m");
    EXPECT_FALSE(TerminalStyle(file).on()) << "a file or a pipe gets plain text";
    EXPECT_EQ(TerminalStyle(file).bold("x"), "x");
  }
  {
    const ScopedEnv no_colour("NO_COLOR", "1");
    EXPECT_FALSE(TerminalStyle(terminal).on());
  }
  {
    const ScopedEnv no_colour("NO_COLOR", "");  // set but empty counts as unset
    EXPECT_TRUE(TerminalStyle(terminal).on());
  }
  // --color always or never has the last word, over the stream and NO_COLOR alike.
  struct Case {
    ColorWhen when;
    std::FILE* stream;
    std::optional<std::string> no_color;
    bool on;
  };
  const Case cases[] = {
      {ColorWhen::always, file, std::nullopt, true},
      {ColorWhen::always, terminal, "1", true},
      {ColorWhen::always, file, "1", true},
      {ColorWhen::never, terminal, std::nullopt, false},
      {ColorWhen::never, file, std::nullopt, false},
      {ColorWhen::automatic, terminal, "1", false},
      {ColorWhen::automatic, terminal, std::nullopt, true},
      {ColorWhen::automatic, file, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.when));
    const ScopedEnv no_colour("NO_COLOR", c.no_color);
    EXPECT_EQ(TerminalStyle(c.stream, c.when).on(), c.on);
  }
  std::fclose(terminal);
  std::fclose(file);
}

}  // namespace
}  // namespace reef::cli

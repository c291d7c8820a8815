#pragma once

// For the tests that run the built tool: a shell command line and what it printed and how it ended.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace reef::cli {

struct ToolRun {
  std::string output;  ///< what the command line wrote to its standard output
  int status = -1;     ///< its exit status; 128 + N when signal N ended it, as the shell reports it
};

/// Runs `command` through /bin/sh (from the source root, where the tests run) and reads all it prints.
inline ToolRun run_tool(const std::string& command) {
  ToolRun r;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) != 0;) r.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

/// `text` as one word of a shell command line: in single quotes, each single quote written as '\''.
inline std::string shell_word(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace reef::cli

#include "viz/svg_to_png.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char** environ;

namespace reef::viz {

namespace {

Error io_error(const std::string& where, std::string message) {
  Error e;
  e.kind = ErrorKind::io;
  e.module = where;
  e.message = std::move(message);
  return e;
}

bool executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool starts_as_png(int fd) {
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<char, 8> head{};
  return ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
         std::memcmp(head.data(), kSignature.data(), head.size()) == 0;
}

// Runs `argv` with `input` as its standard input and `output` as its standard output and waits for it: its exit
// status, or -1 when it could not be started (with errno's text in `why`).
int run(const std::vector<std::string>& argv, int input, int output, std::string& why) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // posix_spawn reports a program that cannot be run only where the C library sees the child's exec fail; under
  // qemu-user, and with C libraries that spawn by fork and exec, the child exits with 127 instead. Asking first
  // gives the same clear error everywhere.
  if (::access(args[0], X_OK) != 0) {
    why = std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    why = std::strerror(rc);
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      why = std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  why = "ended by signal " + std::to_string(WTERMSIG(status));
  return 128 + WTERMSIG(status);
}

// An unnamed temporary file that holds `text`, read from its start: gone when closed, whatever ends the program.
std::FILE* unnamed_file_with(std::string_view text) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0 ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace

std::string find_program(std::string_view name, std::string_view path_list) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  while (!path_list.empty()) {
    const std::size_t colon = path_list.find(':');
    const std::string_view folder = path_list.substr(0, colon);
    path_list = colon == std::string_view::npos ? std::string_view() : path_list.substr(colon + 1);
    if (folder.empty()) continue;
    std::string candidate(folder);
    if (candidate.back() != '/') candidate += '/';
    candidate += name;
    if (executable_file(candidate)) return candidate;
  }
  return {};
}

Status write_png(std::string_view svg, int png_fd, const std::string& where, const std::string& program) {
  std::FILE* input = unnamed_file_with(svg);
  if (input == nullptr) return io_error(where, std::string("cannot hold the SVG: ") + std::strerror(errno));
  std::string why;
  const int rc = run({program, "--format=png"}, ::fileno(input), png_fd, why);
  std::fclose(input);
  if (rc != 0) {
    return io_error(where, rc < 0 ? program + " could not be started: " + why
                                  : program + " failed (exit status " + std::to_string(rc) + ")" +
                                        (why.empty() ? "" : ", " + why));
  }
  if (!starts_as_png(png_fd)) return io_error(where, program + " gave no PNG");
  return {};
}

}  // namespace reef::viz

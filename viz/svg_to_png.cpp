#include "viz/svg_to_png.hpp"

#include <fcntl.h>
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

bool starts_as_png(std::string_view bytes) {
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return bytes.size() >= kSignature.size() && std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

// Runs `argv` with `input` as its standard input, reads all it writes to its standard output into `output` and
// waits for it: its exit status, or -1 when it could not be started (with errno's text in `why`).
int run(const std::vector<std::string>& argv, int input, std::string& output, std::string& why) {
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
  int out[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    why = std::strerror(rc);
    return -1;
  }
  std::array<char, 1 << 16> chunk{};
  for (;;) {
    const ssize_t n = ::read(out[0], chunk.data(), chunk.size());
    if (n > 0) {
      output.append(chunk.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(out[0]);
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

Result<std::string> render_png(std::string_view svg, const std::string& program) {
  std::FILE* input = unnamed_file_with(svg);
  if (input == nullptr) return io_error(program, std::string("cannot hold its input, the SVG: ") + std::strerror(errno));
  std::string png;
  std::string why;
  const int rc = run({program, "--format=png"}, ::fileno(input), png, why);
  std::fclose(input);
  if (rc != 0) {
    return io_error(program, rc < 0 ? "could not be started: " + why
                                    : "failed (exit status " + std::to_string(rc) + ")" +
                                          (why.empty() ? "" : ", " + why));
  }
  if (!starts_as_png(png)) return io_error(program, "gave no PNG");
  return png;
}

}  // namespace reef::viz

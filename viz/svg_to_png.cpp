#include "viz/svg_to_png.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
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

bool starts_as_png(const std::string& path) {
  constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::ifstream in(path, std::ios::binary);
  std::array<char, 8> head{};
  in.read(head.data(), head.size());
  return in && std::memcmp(head.data(), kSignature.data(), head.size()) == 0;
}

// Runs `argv` and waits for it: its exit status, or -1 when it could not be started (with errno's text in `why`).
int run(const std::vector<std::string>& argv, std::string& why) {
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
  pid_t pid = 0;
  if (const int rc = ::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ); rc != 0) {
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

Status write_png(std::string_view svg, const std::string& out, const std::string& program) {
  namespace fs = std::filesystem;
  // Both files beside the picture: the move at the end stays on one file system.
  const std::string svg_path = out + ".svg.part";
  const std::string png_path = out + ".part";
  auto clean = [&] {
    std::error_code ignored;
    fs::remove(svg_path, ignored);
    fs::remove(png_path, ignored);
  };
  {
    std::ofstream file(svg_path, std::ios::binary);
    file.write(svg.data(), static_cast<std::streamsize>(svg.size()));
    file.close();
    if (!file) {
      clean();
      return io_error(out, "could not be written");
    }
  }
  std::string why;
  const int rc = run({program, "--format=png", "--output=" + png_path, svg_path}, why);
  if (rc != 0) {
    clean();
    return io_error(out, rc < 0 ? program + " could not be started: " + why
                                : program + " failed (exit status " + std::to_string(rc) + ")" +
                                      (why.empty() ? "" : ", " + why));
  }
  if (!starts_as_png(png_path)) {
    clean();
    return io_error(out, program + " gave no PNG");
  }
  std::error_code ec;
  fs::rename(png_path, out, ec);
  if (ec) {
    clean();
    return io_error(out, "could not be written: " + ec.message());
  }
  clean();
  return {};
}

}  // namespace reef::viz

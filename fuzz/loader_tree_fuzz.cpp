// The loader over a tree the input builds inside a scratch root: files, folders, links of every kind (inside,
// climbing out, absolute, looping), FIFOs and sockets, and folders moved out of the root between reads. No read
// may hand back a file from outside the root (every file outside holds 666, none inside does), and none may block
// (the fuzzer's own timeout reports a read that does).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <reef/modules/loader.hpp>

#include "fuzz/fuzz_target.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInside = "local t = {1}\nreturn t\n";
constexpr std::string_view kOutside = "local t = {666}\nreturn t\n";

// Where things stand, relative to the root; modules are the ones with the extension.
constexpr std::string_view kPlaces[] = {"a.cfg", "b.cfg", "x", "x/a.cfg", "x/b.cfg", "x/y", "x/y/a.cfg", "y",
                                        "y/a.cfg", "z.cfg"};
constexpr std::string_view kModules[] = {"a", "b", "x/a", "x/b", "x/y/a", "y/a", "z"};
// Link targets: inside, climbing out, absolute inside and outside, to itself and round, to a folder.
constexpr std::string_view kTargets[] = {"a.cfg", "../a.cfg", "../../outside/secret.cfg", "../outside/secret.cfg",
                                         "@root/a.cfg", "@outside/secret.cfg", "@outside", "x", "..", "../..",
                                         "b.cfg", "/etc/hostname", "@root/x/../../outside/secret.cfg", "z.cfg", "."};

// The scratch tree of this process, removed when it ends (a crash leaves it for the finding's sake).
struct ScratchTree {
  fs::path base = fs::temp_directory_path() / ("reef_fuzz_tree_" + std::to_string(::getpid()));
  ScratchTree() = default;
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;
  ~ScratchTree() {
    std::error_code ec;
    fs::remove_all(base, ec);  // links are removed, never followed
  }
};

const fs::path& scratch() {
  static const ScratchTree tree;
  return tree.base;
}

// The harness changes nothing but its own scratch tree: a place is changed only when every folder above it is a
// real folder of the scratch tree, never a link, so that no link the input made can lead a change elsewhere.
bool plain_place(const fs::path& at) {
  std::error_code ec;
  const fs::path relative = at.lexically_relative(scratch());
  if (relative.empty() || *relative.begin() == "..") return false;
  fs::path walked = scratch();
  for (auto it = relative.begin(); std::next(it) != relative.end(); ++it) {
    walked /= *it;
    const fs::file_status st = fs::symlink_status(walked, ec);
    if (fs::is_symlink(st)) return false;
    if (!fs::exists(st)) {
      if (!fs::create_directory(walked, ec)) return false;
    } else if (!fs::is_directory(st)) {
      return false;
    }
  }
  return true;
}

// Writes a file where nothing or a file stands, never through a link and never waiting on a FIFO.
void write(const fs::path& p, std::string_view text) {
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::write(fd, text.data(), text.size()) < 0) {
    // nothing to do: the tree simply lacks this file
  }
  ::close(fd);
}

std::string target_text(std::string_view t) {
  if (t.starts_with("@root")) return (scratch() / "root").string() + std::string(t.substr(5));
  if (t.starts_with("@outside")) return (scratch() / "outside").string() + std::string(t.substr(8));
  return std::string(t);
}

void reset_tree() {
  std::error_code ec;
  fs::remove_all(scratch(), ec);
  fs::create_directories(scratch() / "root", ec);
  fs::create_directories(scratch() / "outside", ec);
  write(scratch() / "outside/secret.cfg", kOutside);
  write(scratch() / "outside/a.cfg", kOutside);
}

void make_socket(const fs::path& p) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (s >= 0 && p.native().size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, p.c_str(), p.native().size() + 1);
    (void)::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  if (s >= 0) ::close(s);
}

// Every file a read hands back must be one from inside the root.
void check(const reef::Result<std::string>& bytes) {
  if (bytes && bytes->find("666") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset_tree();
  const fs::path root = scratch() / "root";
  reef::ModuleLoader loader(root);
  const reef::FilesystemReader reader(root);
  std::error_code ec;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t op = data[i] % 9;
    const std::uint8_t arg = data[i + 1];
    const fs::path at = root / kPlaces[arg % std::size(kPlaces)];
    if (op <= 5 && !plain_place(at)) continue;
    switch (op) {
      case 0:
        write(at, kInside);
        break;
      case 1:
        fs::create_directory(at, ec);
        break;
      case 2:
        fs::create_symlink(target_text(kTargets[(arg / 16) % std::size(kTargets)]), at, ec);
        break;
      case 3:
        ::mkfifo(at.c_str(), 0600);
        break;
      case 4:
        make_socket(at);
        break;
      case 5:
        fs::remove_all(at, ec);
        break;
      case 6: {
        // A folder moved out of the root, and its files outside overwritten: reading them now is reading outside.
        const fs::path folder = root / (arg % 2 ? "x" : "y");
        const fs::path moved = scratch() / "outside" / ("moved" + std::to_string(i));
        if (!fs::is_directory(fs::symlink_status(folder, ec))) break;  // a real folder, not a link to one
        fs::rename(folder, moved, ec);
        if (!ec) {
          for (const auto& e : fs::recursive_directory_iterator(moved, ec)) {
            if (fs::is_regular_file(fs::symlink_status(e.path(), ec))) write(e.path(), kOutside);
          }
        }
        break;
      }
      case 7: {
        const std::string_view module = kModules[arg % std::size(kModules)];
        const auto loaded = loader.load(module);
        if (loaded && loaded->returned() && loaded->returned()->at(1)->as_integer() == 666) std::abort();
        loader.forget(module);
        break;
      }
      default: {
        check(reader.read_file(kPlaces[arg % std::size(kPlaces)], 1 << 20));
        break;
      }
    }
  }
  // Every module once more, over the tree as it ended.
  for (const std::string_view module : kModules) {
    check(reader.read_file(reef::module_file(module), 1 << 20));
  }
  return 0;
}

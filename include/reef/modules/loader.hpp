#pragma once

/// \file
/// Where modules come from (a ContentReader) and the ModuleLoader that finds them by module path and keeps them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <reef/modules/reader.hpp>
#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

namespace reef {

/// Memory for the bytes of one file at a time. A loader reads every module into the same buffer, which grows as
/// needed and is never cleared before a read: each byte is written once, by the read itself.
class FileBuffer {
 public:
  /// Room for `size` bytes, whose values are unspecified until they are written; valid until the next call.
  /// Throws std::bad_alloc when memory is refused.
  char* room(std::size_t size);
  /// Takes over `bytes` whole and gives a view of them, valid until the next call.
  std::string_view hold(std::string bytes);

 private:
  std::unique_ptr<char[]> room_;
  std::size_t room_size_ = 0;
  std::string held_;
};

/// The app's installed content: reads a whole file by its path relative to the app's root. A game runtime plugs in
/// its own content store here; `relative_path` has already been checked by the loader ("/"-separated, no "..").
///
/// Threads: a loader calls its store from the one thread that uses the loader. A store shared by loaders on
/// several threads answers them at once: FilesystemReader does, and MemoryReader does while nothing is added.
class ContentReader {
 public:
  virtual ~ContentReader() = default;
  /// The file's bytes, or an error of kind `not_found`, `io`, `invalid_path`, `out_of_memory`, or `limit` for a
  /// file of more than `max_bytes` bytes, which a store refuses before reading it.
  virtual Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const = 0;
  /// The same bytes, or the same error, in `buffer`; the loader reads through this. By default the bytes of
  /// read_file, handed to the buffer; a store that can read straight into memory overrides it.
  virtual Result<std::string_view> read_file_into(std::string_view relative_path, std::size_t max_bytes,
                                                  FileBuffer& buffer) const;
};

/// Files under a folder of the filesystem. Every read is resolved beneath the folder at the time of the read, links
/// included: a path that leads out of it is refused, however the folders inside were moved or linked since. Only a
/// regular file is read; a FIFO, socket, device or folder is refused without blocking, and so is a file that
/// changes while it is read.
class FilesystemReader final : public ContentReader {
 public:
  /// Reads files under the folder `root`, opened now and held; a root that does not exist makes every read an
  /// error of kind `not_found`.
  explicit FilesystemReader(std::filesystem::path root);
  ~FilesystemReader() override;
  FilesystemReader(const FilesystemReader&) = delete;
  FilesystemReader& operator=(const FilesystemReader&) = delete;
  Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const override;
  Result<std::string_view> read_file_into(std::string_view relative_path, std::size_t max_bytes,
                                          FileBuffer& buffer) const override;
  /// The folder as given.
  const std::filesystem::path& root() const noexcept { return root_; }

 private:
  // The root folder, held open from construction or from the first read that could open it, and closed by the
  // destructor; -1 until then. The names below are set before it is, and never after. open_root gives it, or the
  // negated errno of the attempt.
  int open_root() const;

  std::filesystem::path root_;
  mutable std::atomic<int> root_fd_{-1};
  mutable std::mutex opening_root_;
  // The names an absolute link may give the root by: its real location, and the location as given.
  mutable std::filesystem::path real_root_, given_root_;
  // Cleared once the kernel turns down resolving beneath a folder; reads then walk the path themselves.
  mutable std::atomic<bool> kernel_beneath_{true};
};

/// Files held in memory, for tests and for content that arrives by other means.
class MemoryReader final : public ContentReader {
 public:
  /// Adds or replaces the file at `relative_path`.
  void add(std::string relative_path, std::string bytes) { files_[std::move(relative_path)] = std::move(bytes); }
  Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const override;

 private:
  std::map<std::string, std::string, std::less<>> files_;
};

/// File extension of a module on disk: module `distribution/ChannelConfig/PluginConfig` is the file
/// `distribution/ChannelConfig/PluginConfig.cfg` under the app's root.
inline constexpr std::string_view kModuleExtension = ".cfg";

/// Refuses a module path that could reach outside the app's root or name an odd file: it must be one or more
/// segments of ASCII letters, digits and '_' joined by single '/', with no leading or trailing '/'.
Status check_module_path(std::string_view module_path);

/// The file of a module, relative to the app's root.
std::string module_file(std::string_view module_path);

/// `error` with the file of its module filled in, when it names a valid module path and no file yet: a consumer
/// that refuses a module's values knows the module path only, and an editor needs the file on disk.
Error with_module_file(Error error);

/// Finds modules by path under the app's root, reads them, and keeps each loaded module and every global it set.
///
/// Threads: a loader is used by one thread at a time (it locks nothing, and reads every file into one buffer of
/// its own). What it hands out is not tied to it: a ModuleResult and the views into it may be read from any number
/// of threads at once, and stay valid after the module is forgotten or the loader is gone.
class ModuleLoader {
 public:
  /// Reads modules from the filesystem folder `root`.
  explicit ModuleLoader(std::filesystem::path root, ReaderLimits limits = {});
  /// Reads modules through the runtime's own content store.
  explicit ModuleLoader(std::shared_ptr<const ContentReader> content, ReaderLimits limits = {});

  /// Loads a module, or hands back the one loaded before under that path. On failure nothing is kept: a malformed
  /// module sets no global and leaves the loader as it was. Errors: `invalid_path` (see check_module_path) before
  /// any file is touched; `not_found`, `io`, `limit` and `out_of_memory` from the content reader; `syntax` and
  /// `limit` from the reader, at the line and column. Cost: the first load of a path reads and parses its file
  /// once; a later load of it is a lookup.
  Result<ModuleResult> load(std::string_view module_path);
  /// The table that a loaded module set as the global `name`, or nothing.
  std::optional<ConfigTable> global(std::string_view name) const;
  /// Whether the module is kept.
  bool is_loaded(std::string_view module_path) const;
  /// Drops a kept module and the globals it set; views into it stay valid while a `ModuleResult` of it lives.
  bool forget(std::string_view module_path);

  /// What `load_as` keeps of a module it loaded once `convert` has taken it.
  enum class Keep : bool {
    module,   ///< the module and its globals, for consumers that read them again (the channel's globals)
    nothing,  ///< nothing: the consumer keeps what it made of the module, and the value tree is let go
  };

  /// Loads a module and hands it to `convert`, which gives a `Result` or a `Status`. When `convert` refuses it, a
  /// module this call loaded is forgotten again with its globals: a refusal by a consumer leaves the loader exactly
  /// as it was before the call, as a refusal by the reader does. With `Keep::nothing` a module this call loaded is
  /// forgotten after an acceptance too; a module kept before the call stays kept either way.
  template <class Convert>
  auto load_as(std::string_view module_path, Convert&& convert, Keep keep = Keep::module)
      -> decltype(convert(std::declval<const ModuleResult&>())) {
    const bool was_loaded = is_loaded(module_path);
    Result<ModuleResult> module = load(module_path);
    if (!module) return std::move(module).error();
    auto converted = convert(*module);
    if ((!converted || keep == Keep::nothing) && !was_loaded) forget(module_path);
    if (!converted && converted.error().file.empty()) return with_module_file(converted.error());
    return converted;
  }

  /// The records of a module that is nothing but a handed-back list of records of four integers in the compact
  /// layout of the track modules (`local NAME = { {-336,47,90,-2}, ... }` and `return NAME`, blanks and line feeds
  /// between, no comment), read straight into rows of four without a value tree. `room(rows)` is called once with
  /// the most rows there can be and gives the first of 4 * rows integers, which need not be initialised; the rows
  /// are written there in order, and the number written is given. Gives nothing for a module this loader keeps,
  /// for any other module and on any failure: `load` (or `load_as`) then reads it to the same values, or gives the
  /// error with its line and column. Nothing is kept either way. `room` may throw std::bad_alloc, which gives
  /// nothing too, and nothing else.
  template <class Room>
  std::optional<std::size_t> read_rows_of_four(std::string_view module_path, Room&& room) noexcept {
    using RoomType = std::remove_reference_t<Room>;
    const auto make = [](void* context, std::size_t rows) -> std::int32_t* {
      return (*static_cast<RoomType*>(context))(rows);
    };
    return read_rows(module_path, make, const_cast<void*>(static_cast<const void*>(&room)));
  }

 private:
  Result<ModuleResult> load_and_keep(std::string_view module_path);
  std::optional<std::size_t> read_rows(std::string_view module_path, std::int32_t* (*make)(void*, std::size_t),
                                       void* context) noexcept;

  struct Global {
    std::string module_path;
    ConfigTable table;
  };

  std::shared_ptr<const ContentReader> content_;
  ReaderLimits limits_;
  FileBuffer file_;  // the bytes of the module read last; the value tree keeps none of them
  std::map<std::string, ModuleResult, std::less<>> modules_;
  std::map<std::string, Global, std::less<>> globals_;
};

}  // namespace reef

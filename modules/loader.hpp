#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "modules/content_reader.hpp"
#include "modules/reader.hpp"
#include "modules/result.hpp"
#include "modules/value.hpp"

namespace reef {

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
class ModuleLoader {
 public:
  /// Reads modules from the filesystem folder `root`.
  explicit ModuleLoader(std::filesystem::path root, ReaderLimits limits = {});
  /// Reads modules through the runtime's own content store.
  explicit ModuleLoader(std::shared_ptr<const ContentReader> content, ReaderLimits limits = {});

  /// Loads a module, or hands back the one loaded before under that path. On failure nothing is kept: a malformed
  /// module sets no global and leaves the loader as it was.
  Result<ModuleResult> load(std::string_view module_path);
  /// The table that a loaded module set as the global `name`, or nothing.
  std::optional<ConfigTable> global(std::string_view name) const;
  /// Whether the module is kept.
  bool is_loaded(std::string_view module_path) const;
  /// Drops a kept module and the globals it set; views into it stay valid while a `ModuleResult` of it lives.
  bool forget(std::string_view module_path);

  /// Loads a module and hands it to `convert`, which gives a `Result` or a `Status`. When `convert` refuses it, a
  /// module this call loaded is forgotten again with its globals: a refusal by a consumer leaves the loader exactly
  /// as it was before the call, as a refusal by the reader does.
  template <class Convert>
  auto load_as(std::string_view module_path, Convert&& convert) -> decltype(convert(std::declval<const ModuleResult&>())) {
    const bool was_loaded = is_loaded(module_path);
    Result<ModuleResult> module = load(module_path);
    if (!module) return std::move(module).error();
    auto converted = convert(*module);
    if (!converted) {
      if (!was_loaded) forget(module_path);
      if (converted.error().file.empty()) return with_module_file(converted.error());
    }
    return converted;
  }

 private:
  Result<ModuleResult> load_and_keep(std::string_view module_path);

  struct Global {
    std::string module_path;
    ConfigTable table;
  };

  std::shared_ptr<const ContentReader> content_;
  ReaderLimits limits_;
  std::map<std::string, ModuleResult, std::less<>> modules_;
  std::map<std::string, Global, std::less<>> globals_;
};

}  // namespace reef

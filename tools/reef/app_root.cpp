#include "tools/reef/app_root.hpp"

#include <cstdlib>

#include <reef/modules/loader.hpp>
#include <reef/tracks/catalogue.hpp>

#include "tools/reef/commands.hpp"

namespace reef::cli {

namespace fs = std::filesystem;

std::shared_ptr<std::string> add_root_option(CLI::App& cmd) {
  auto root = std::make_shared<std::string>();
  // The parser writes into this string when it parses, after this function has returned, so the
  // shared pointer must be kept at least until then.
  cmd.add_option("--root", *root,
                 "The app's root folder (default: $REEF_ROOT, else the nearest folder upward that holds "
                 "res/GameReefHuntRes)")
      ->type_name("DIR");
  return root;
}

std::optional<std::string> find_root(const std::string& given, const fs::path& start, std::string& why) {
  std::error_code ec;
  if (!given.empty()) {
    if (fs::is_directory(given, ec)) return given;
    why = "--root '" + given + "' is not a folder";
    return std::nullopt;
  }
  if (const char* env = std::getenv("REEF_ROOT"); env != nullptr && *env != '\0') {
    if (fs::is_directory(env, ec)) return std::string(env);
    why = "REEF_ROOT '" + std::string(env) + "' is not a folder";
    return std::nullopt;
  }
  // Climb by "..", so that the root is written the way a user would type it from where they stand.
  fs::path up = ".";
  const fs::path absolute = fs::absolute(start, ec);
  for (fs::path at = absolute; !ec; at = at.parent_path(), up /= "..") {
    std::error_code unreadable;  // a folder we may not look into is simply not the root
    if (fs::is_directory(at / kRootMarker, unreadable)) return up.lexically_normal().string();
    if (at == at.parent_path()) break;
  }
  // Named by what was looked at, not by the option the user did not give (reef help says how to give one).
  why = "no app root: neither the current folder nor any folder above it holds " + std::string(kRootMarker) +
        ", and REEF_ROOT is not set";
  return std::nullopt;
}

std::string resolve_root(const std::string& given, std::string_view command) {
  std::string why;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  std::optional<std::string> root = find_root(given, ec ? fs::path(".") : here, why);
  if (!root) usage_error(command, why);
  return *root;
}

bool holds_track_modules(const fs::path& root) {
  for (const SizeClass size : kSizeClasses) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and counts as holding nothing, so the other one is
    // still tried.
    for (auto it = fs::directory_iterator(root / track_folder(size), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() == kModuleExtension) return true;
    }
  }
  return false;
}

std::string resolve_track_root(const std::string& given, std::string_view command) {
  std::string root = resolve_root(given, command);
  if (!holds_track_modules(root)) {
    usage_error(command, "the root '" + root + "' holds no track modules (none in " +
                             std::string(track_folder(SizeClass::big)) + " or " +
                             std::string(track_folder(SizeClass::small)) + ")");
  }
  return root;
}

}  // namespace reef::cli

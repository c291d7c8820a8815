/*
 * Turns a module path into a parsed module and keeps it. A load looks the path up among the kept
 * modules, checks its spelling, fetches the bytes from the content store, parses them, and then
 * records the module and its globals together. The two maps must agree: an entry of globals_ comes
 * from a module in modules_, so forget clears both. read_rows fetches the bytes the same way but
 * records nothing in either map.
 */
#include <reef/modules/loader.hpp>

#include <algorithm>
#include <new>

#include "modules/fast_path/flat_rows.hpp"

namespace reef {
namespace {

// Plain ASCII ranges do not depend on the locale, and a byte of a UTF-8 sequence fails whether
// char is signed or not.
constexpr bool is_path_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

Error path_error(std::string_view module_path, std::string message) {
  return Error{ErrorKind::invalid_path, std::string(module_path), {}, std::move(message)};
}

}  // namespace

// The empty check must come first, since front() and back() of an empty view are undefined.
Status check_module_path(std::string_view module_path) {
  if (module_path.empty()) return path_error(module_path, "module path is empty");
  // Quotes 64 bytes of the path, so that an overlong one does not fill the error.
  if (module_path.size() > 1024) return path_error(module_path.substr(0, 64), "module path is longer than 1024 bytes");
  if (module_path.front() == '/') return path_error(module_path, "module path is absolute: it must be relative to the app's root");
  if (module_path.back() == '/') return path_error(module_path, "module path ends in '/'");
  char prev = '/';
  for (const char c : module_path) {
    if (c == '/') {
      if (prev == '/') return path_error(module_path, "module path has an empty segment ('//')");
    } else if (!is_path_char(c)) {
      // '.' and '\' would fail anyway; they are singled out to give a more telling message.
      if (c == '.') return path_error(module_path, "module path may not hold '.': it names no extension and no '..'");
      if (c == '\\') return path_error(module_path, "module path may not hold '\\': segments are joined by '/'");
      return path_error(module_path, "module path may hold only letters, digits, '_' and '/'");
    }
    prev = c;
  }
  return {};
}

std::string module_file(std::string_view module_path) {
  std::string file(module_path);
  file += kModuleExtension;
  return file;
}

Error with_module_file(Error error) {
  // An invalid path such as "../x" gets no file name, as it names no file under the root.
  if (error.file.empty() && !error.module.empty() && check_module_path(error.module)) {
    error.file = module_file(error.module);
  }
  return error;
}

ModuleLoader::ModuleLoader(std::filesystem::path root, ReaderLimits limits)
    : ModuleLoader(std::make_shared<FilesystemReader>(std::move(root)), limits) {}

ModuleLoader::ModuleLoader(std::shared_ptr<const ContentReader> content, ReaderLimits limits)
    : content_(std::move(content)), limits_(limits) {}

// The one place where errors gain their file, so load_and_keep may return them with the module
// path alone.
Result<ModuleResult> ModuleLoader::load(std::string_view module_path) {
  Result<ModuleResult> module = without_bad_alloc(module_path, [&] { return load_and_keep(module_path); });
  if (!module) return with_module_file(std::move(module).error());
  return module;
}

Result<ModuleResult> ModuleLoader::load_and_keep(std::string_view module_path) {
  // A kept path passed the check when it was first loaded. The store is not asked, so a changed
  // file goes unseen until forget.
  if (const auto it = modules_.find(module_path); it != modules_.end()) return it->second;
  if (Status ok = check_module_path(module_path); !ok) return ok.error();

  // The store refuses a file beyond the limit before reading it; the reader holds offsets of 30 bits at most.
  const std::size_t max_bytes = std::min<std::size_t>(limits_.max_module_bytes, detail::kOffsetMask);
  Result<std::string_view> bytes = content_->read_file_into(module_file(module_path), max_bytes, file_);
  if (!bytes) {
    Error e = std::move(bytes).error();
    e.module = std::string(module_path);
    return e;
  }
  Result<ModuleResult> read = read_module(module_path, *bytes, limits_);
  if (!read) return read;

  // A global belongs to one module: a second module setting it is refused rather than silently replacing it.
  for (const ModuleResult::Global& g : read->globals()) {
    if (const auto it = globals_.find(g.name); it != globals_.end()) {
      return Error{ErrorKind::invalid_value, std::string(module_path), g.table.pos(),
                   "global '" + std::string(g.name) + "' is already set by module " + it->second.module_path};
    }
  }
  // Kept whole or not at all, even when memory runs out half-way.
  modules_.emplace(std::string(module_path), *read);
  // A throw from the second global's emplace would leave the first one set. forget removes the
  // module with whatever globals got in, and the rethrow lets load report the failure.
  try {
    for (const ModuleResult::Global& g : read->globals()) {
      globals_.emplace(std::string(g.name), Global{std::string(module_path), g.table});
    }
  } catch (const std::bad_alloc&) {
    forget(module_path);
    throw;
  }
  return read;
}

// Nothing returned means "use load", whatever the cause: a bad path, a failed read, a limit or
// another layout.
std::optional<std::size_t> ModuleLoader::read_rows(std::string_view module_path,
                                                   std::int32_t* (*make)(void*, std::size_t), void* context) noexcept {
  try {
    if (is_loaded(module_path) || !check_module_path(module_path)) return std::nullopt;
    const std::size_t max_bytes = std::min<std::size_t>(limits_.max_module_bytes, detail::kOffsetMask);
    Result<std::string_view> bytes = content_->read_file_into(module_file(module_path), max_bytes, file_);
    if (!bytes) return std::nullopt;
    return detail::read_flat_rows(*bytes, limits_, {make, context});
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // `load` reports it
  }
}

std::optional<ConfigTable> ModuleLoader::global(std::string_view name) const {
  const auto it = globals_.find(name);
  if (it == globals_.end()) return std::nullopt;
  return it->second.table;
}

bool ModuleLoader::is_loaded(std::string_view module_path) const { return modules_.find(module_path) != modules_.end(); }

bool ModuleLoader::forget(std::string_view module_path) {
  const auto it = modules_.find(module_path);
  if (it == modules_.end()) return false;
  for (const ModuleResult::Global& g : it->second.globals()) {
    // A global may be absent here when load_and_keep calls this half-way through its inserts.
    if (const auto git = globals_.find(g.name); git != globals_.end()) globals_.erase(git);
  }
  // Erased last, because the loop above walks the globals held by this entry.
  modules_.erase(it);
  return true;
}

}  // namespace reef

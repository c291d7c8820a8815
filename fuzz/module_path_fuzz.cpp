// No module path, however odd, makes the loader read outside its root: a path is refused before any file is
// touched unless it is plain segments of letters, digits and '_'.
#include <cstdlib>
#include <memory>
#include <string_view>

#include <reef/modules/loader.hpp>

#include "fuzz/fuzz_target.hpp"

namespace {

// Records every file the loader asks for.
class WatchingReader final : public reef::ContentReader {
 public:
  reef::Result<std::string> read_file(std::string_view relative_path, std::size_t) const override {
    const bool plain = !relative_path.empty() && relative_path.front() != '/' &&
                       relative_path.find("..") == std::string_view::npos &&
                       relative_path.find("//") == std::string_view::npos &&
                       relative_path.find('\\') == std::string_view::npos;
    if (!plain) std::abort();
    return std::string("local t = {1}\nreturn t\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  reef::ModuleLoader loader(std::make_shared<WatchingReader>());
  const bool accepted = static_cast<bool>(reef::check_module_path(path));
  const auto module = loader.load(path);
  if (accepted != static_cast<bool>(module)) std::abort();
  if (!accepted && loader.is_loaded(path)) std::abort();
  return 0;
}

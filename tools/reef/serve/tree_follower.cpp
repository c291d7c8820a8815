#include "tools/reef/serve/tree_follower.hpp"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "authoring/design_data.hpp"
#include "authoring/registry.hpp"
#include "authoring/writer.hpp"
#include "tools/reef/atomic_file.hpp"

namespace reef::serve {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> file_text(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  return std::move(text).str();
}

// Writes the module of (size, id) whole when its bytes change; gives the problem, if any.
std::optional<std::string> write_module(const fs::path& root, SizeClass size, std::int32_t id) {
  const Result<std::string> text = authoring::generated_module(size, id);
  if (!text) return text.error().to_string();
  const fs::path file = authoring::track_file(root, size, id);
  if (file_text(file) == *text) return std::nullopt;
  Result<cli::AtomicFile> out = cli::AtomicFile::create(file);
  if (!out) return out.error().to_string();
  if (const Status s = out->write(*text); !s) return s.error().to_string();
  if (const Status s = out->commit(); !s) return s.error().to_string();
  return std::nullopt;
}

}  // namespace

void TreeFollower::changed(const std::vector<ChangedFile>& files) {
  {
    std::lock_guard lock(workbench_.authoring());
    for (const ChangedFile& f : files) {
      if (f.kind != ChangedFile::Kind::design) continue;
      authoring::forget_design_file(f.path);
      std::vector<std::string>& problems = problems_[f.path];
      problems.clear();
      for (const auto& [size, id] : authoring::forget_tracks_made_from(f.path)) {
        if (std::optional<std::string> problem = write_module(workbench_.root(), size, id))
          problems.push_back(std::move(*problem));
      }
    }
  }
  // The modules just written are read here; their own events come after and change nothing more.
  publish(workbench_.reread(design_problems()));
}

void TreeFollower::publish(const TreeChange& change) {
  if (change.version == change.since) return;
  const std::shared_ptr<const TreeView> view = workbench_.view();
  const nlohmann::json event{{"version", change.version},
                             {"since", change.since},
                             {"changed", change.changed},
                             {"reload", change.reload},
                             {"problems", view->problems}};
  events_.publish("changed", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> TreeFollower::design_problems() const {
  std::vector<std::string> all;
  for (const auto& [file, problems] : problems_) all.insert(all.end(), problems.begin(), problems.end());
  return all;
}

}  // namespace reef::serve

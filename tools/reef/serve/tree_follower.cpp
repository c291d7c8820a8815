#include "tools/reef/serve/tree_follower.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "authoring/design_data.hpp"
#include "authoring/file_text.hpp"
#include "authoring/registry.hpp"
#include "authoring/track_manifest.hpp"
#include "authoring/writer.hpp"
#include "tools/reef/atomic_file.hpp"
#include "tools/reef/serve/design_api.hpp"
#include "tools/reef/serve/server_timing.hpp"

namespace reef::serve {
namespace {

namespace fs = std::filesystem;

// Writes the module of (size, id) whole when its bytes change; gives the problem, if any.
std::optional<std::string> write_module(const fs::path& root, SizeClass size, std::int32_t id) {
  const Result<std::string> text = authoring::generated_module(size, id);
  if (!text) return text.error().to_string();
  const fs::path file = authoring::track_file(root, size, id);
  if (authoring::regular_file_text(file) == *text) return std::nullopt;
  if (const Status written = cli::write_whole_file(file, *text); !written) return written.error().to_string();
  return std::nullopt;
}

// A row's values as a text to compare, without the places they stand at: a row moved by an edit above it is
// the same row.
std::string signature(const authoring::DataValues& values) { return values_json(values, false).dump(); }

// Reads the design file again and gives the tracks whose rows differ from what was read before, the rows that
// came or went and those with a fault before or after among them; nothing when the whole file must count as
// changed (its header or its reading changed, or it was never read). The file's old reading is forgotten.
std::optional<std::vector<std::pair<SizeClass, std::int32_t>>> rows_changed(const std::string& file) {
  const authoring::DataRows* kept = authoring::kept_rows(file);
  if (!kept) return std::nullopt;
  const authoring::DataRows before = *kept;
  authoring::forget_design_file(file);
  const Result<authoring::manifest::Manifest>& manifest = authoring::manifest::current();
  if (!manifest || before.file_error) return std::nullopt;
  std::optional<SizeClass> size;
  for (const authoring::manifest::Track& t : manifest->tracks)
    if (t.design == file) size = t.size;
  if (!size) return std::nullopt;
  const authoring::DataRows& now =
      authoring::read_rows(file, *size, before.header_fields, before.rows_key, before.fields);
  if (now.file_error || signature(now.header) != signature(before.header)) return std::nullopt;
  std::map<std::int32_t, std::string> old_rows;
  for (const authoring::DataRow& r : before.rows) old_rows.emplace(r.id, signature(r.values));
  std::set<std::int32_t> changed;
  for (const authoring::DataRow& r : now.rows) {
    const auto it = old_rows.find(r.id);
    if (it == old_rows.end() || it->second != signature(r.values)) changed.insert(r.id);
    if (it != old_rows.end()) old_rows.erase(it);
  }
  for (const auto& [id, text] : old_rows) changed.insert(id);
  for (const auto& [id, e] : before.row_errors) changed.insert(id);
  for (const auto& [id, e] : now.row_errors) changed.insert(id);
  std::vector<std::pair<SizeClass, std::int32_t>> tracks;
  for (const std::int32_t id : changed) tracks.emplace_back(*size, id);
  return tracks;
}

}  // namespace

void TreeFollower::changed(const std::vector<ChangedFile>& files) {
  const bool manifest = std::any_of(files.begin(), files.end(),
                                    [](const ChangedFile& f) { return f.path == authoring::manifest::kFile; });
  if (manifest) return manifest_changed(files);
  ServerTiming timing;
  {
    std::lock_guard lock(workbench_.authoring());
    for (const ChangedFile& f : files) {
      if (f.kind != ChangedFile::Kind::design) continue;
      const std::optional<std::vector<std::pair<SizeClass, std::int32_t>>> rows = rows_changed(f.path);
      std::vector<std::string>& problems = problems_[f.path];
      problems.clear();
      for (const auto& [size, id] : authoring::forget_tracks_made_from(f.path, rows)) {
        if (std::optional<std::string> problem = write_module(workbench_.root(), size, id))
          problems.push_back(std::move(*problem));
      }
    }
  }
  timing.mark("layout");
  // The modules just written are read here; their own events come after and change nothing more.
  const TreeChange change = workbench_.reread(design_problems());
  timing.mark("read");
  publish(change, timing.header());
}

void TreeFollower::manifest_changed(const std::vector<ChangedFile>& files) {
  // Tracks may have come, gone or moved to another file: every one is laid out again, as reef gen would.
  ServerTiming timing;
  {
    std::lock_guard lock(workbench_.authoring());
    problems_.clear();
    for (const ChangedFile& f : files) authoring::forget_design_file(f.path);
    const Result<authoring::manifest::Manifest>& manifest = authoring::manifest::read_current_again();
    if (!manifest) {
      problems_[std::string(authoring::manifest::kFile)].push_back(manifest.error().to_string());
    } else {
      for (const authoring::manifest::Track& t : manifest->tracks) {
        if (std::optional<std::string> problem = write_module(workbench_.root(), t.size, t.id))
          problems_[t.design].push_back(std::move(*problem));
      }
    }
  }
  timing.mark("layout");
  const TreeChange change = workbench_.reread(design_problems());
  timing.mark("read");
  publish(change, timing.header());
}

void TreeFollower::publish(const TreeChange& change, const std::string& timing) {
  if (change.version == change.since) return;
  const std::shared_ptr<const TreeView> view = workbench_.view();
  const nlohmann::json event{{"version", change.version}, {"since", change.since},      {"changed", change.changed},
                             {"reload", change.reload},   {"problems", view->problems}, {"timing", timing}};
  events_.publish("changed", event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<std::string> TreeFollower::design_problems() const {
  std::vector<std::string> all;
  for (const auto& [file, problems] : problems_) all.insert(all.end(), problems.begin(), problems.end());
  return all;
}

}  // namespace reef::serve

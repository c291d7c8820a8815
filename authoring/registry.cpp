#include "authoring/registry.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "authoring/design_data.hpp"
#include "authoring/track_manifest.hpp"

namespace reef::authoring {
namespace {

// The designs compiled in by REEF_TRACK_DESIGN, each for its own pair.
std::vector<DesignEntry>& entries() {
  static std::vector<DesignEntry> all;
  return all;
}

// The layouts of the families that are data, each bound to its design file; the manifest says which tracks the
// file holds when the tool runs.
struct FileBinding {
  std::string file;
  DesignFn fn;
};

std::vector<FileBinding>& bindings() {
  static std::vector<FileBinding> all;
  return all;
}

// The design of every row of the current manifest: the layout bound to the file its row names, or the design
// compiled in for the pair from that file. Made again when another manifest is read; the texts stay in the
// manifest's rows, kept for the run.
const std::vector<DesignEntry>& resolved_entries() {
  static std::vector<DesignEntry> all;
  static std::uint64_t serial = 0;
  if (serial == manifest::current_serial()) return all;
  serial = manifest::current_serial();
  all.clear();
  const Result<manifest::Manifest>& m = manifest::current();
  if (!m) return all;
  for (const manifest::Track& t : m->tracks) {
    const auto bound = std::find_if(bindings().begin(), bindings().end(),
                                    [&t](const FileBinding& b) { return b.file == t.design; });
    if (bound != bindings().end()) {
      all.push_back({t.size, t.id, bound->fn, t.design.c_str()});
      continue;
    }
    for (const DesignEntry& e : entries()) {
      if (e.size == t.size && e.id == t.id) all.push_back(e);
    }
  }
  return all;
}

using Key = std::pair<SizeClass, std::int32_t>;

std::string key_name(const Key& k) { return track_name(k.first, k.second); }

// Built tracks are kept for the whole run: designs that start from another track's records ask for them again.
// What each build asked for is noted too, so that a change of one design file forgets just what it made.
struct BuildState {
  std::uint64_t serial = 0;  // the manifest they were built under: another tree, other designs
  std::map<Key, Result<std::vector<TrackPoint>>> built;
  std::vector<Key> in_progress;
  std::map<Key, std::set<Key>> used_by;                       // a track, and the tracks made from its records
  std::map<std::string, std::set<Key>, std::less<>> readers;  // a design file, and the tracks that read it
};

BuildState& state() {
  static BuildState s;
  return s;
}

Error build_error(const Key& k, std::string message) {
  return Error{ErrorKind::invalid_value, key_name(k), {}, std::move(message)};
}

// A track laid from a row of data that cannot be laid is said at its row, as a fault the row's fields show is.
Error at_its_row(Error e, const Key& k, std::string_view file) {
  if (!e.file.empty() || file.size() < 5 || file.substr(file.size() - 5) != ".toml") return e;
  const DataRows* rows = kept_rows(file);
  if (rows == nullptr) return e;
  for (const DataRow& r : rows->rows) {
    if (r.id != k.second) continue;
    e.file = std::string(file);
    e.pos = r.at;
  }
  return e;
}

// Why a pair has no design: no manifest, no row, or a row naming a file no layout reads.
Error no_design(const Key& k) {
  const Result<manifest::Manifest>& m = manifest::current();
  if (!m) return m.error();
  const manifest::Track* row = m->find(k.first, k.second);
  if (row == nullptr) return build_error(k, key_name(k) + ": expected a row in " + std::string(manifest::kFile) + ", saw none");
  std::string files;
  for (const std::string& f : design_files()) files += (files.empty() ? "" : ", ") + f;
  return Error{ErrorKind::invalid_value, "", row->at,
               key_name(k) + ": design: expected a file a family's layout reads (" + files + ") or a design compiled " +
                   "into the tool, saw \"" + row->design + "\"",
               std::string(manifest::kFile)};
}

}  // namespace

DesignRegistration::DesignRegistration(SizeClass size, std::int32_t id, DesignFn fn, const char* file) {
  entries().push_back({size, id, fn, file});
}

void register_designs_of_file(std::string_view file, DesignFn fn) {
  bindings().push_back({std::string(file), fn});
}

std::vector<DesignEntry> compiled_designs() { return entries(); }

std::vector<std::string> design_files() {
  std::vector<std::string> files;
  for (const FileBinding& b : bindings()) files.push_back(b.file);
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<DesignEntry> designs() {
  std::vector<DesignEntry> all = resolved_entries();
  std::stable_sort(all.begin(), all.end(), [](const DesignEntry& a, const DesignEntry& b) {
    return std::pair(a.size, a.id) < std::pair(b.size, b.id);
  });
  return all;
}

std::vector<DesignEntry> designs(SizeClass size) {
  std::vector<DesignEntry> some;
  for (const DesignEntry& e : designs()) {
    if (e.size == size) some.push_back(e);
  }
  return some;
}

Result<std::vector<TrackPoint>> built_track(SizeClass size, std::int32_t id) {
  const Key key{size, id};
  BuildState& s = state();
  if (s.serial != manifest::current_serial() && s.in_progress.empty()) {
    s.serial = manifest::current_serial();
    s.built.clear();
  }
  if (!s.in_progress.empty()) s.used_by[key].insert(s.in_progress.back());
  if (const auto it = s.built.find(key); it != s.built.end()) return it->second;
  if (std::find(s.in_progress.begin(), s.in_progress.end(), key) != s.in_progress.end()) {
    std::string cycle;
    for (const Key& k : s.in_progress) cycle += key_name(k) + " -> ";
    return build_error(key, key_name(key) + ": expected designs without a cycle, saw " + cycle + key_name(key));
  }
  std::vector<const DesignEntry*> found;
  for (const DesignEntry& e : resolved_entries()) {
    if (e.size == size && e.id == id) found.push_back(&e);
  }
  if (found.empty()) return no_design(key);
  if (found.size() > 1) {
    return build_error(key, key_name(key) + ": expected one design, saw another in " + found[1]->file +
                                " besides " + found[0]->file);
  }
  s.in_progress.push_back(key);
  Result<std::vector<TrackPoint>> result = found[0]->fn(Design(size, id)).build();
  s.in_progress.pop_back();
  if (!result) result = at_its_row(std::move(result).error(), key, found[0]->file);
  s.built.emplace(key, result);
  return result;
}

void forget_built_tracks() { state().built.clear(); }

std::vector<TrackPoint> built_records(Design& design, SizeClass size, std::int32_t id) {
  Result<std::vector<TrackPoint>> built = built_track(size, id);
  if (built) return std::move(*built);
  if (!built.error().file.empty()) {
    // A fault in a design file: said at its place, so that the one fix is plain.
    Error e = built.error();
    e.message += " (and " + design.name() + ", which is made from " + track_name(size, id) + ", is not laid)";
    design.fail(std::move(e));
    return {};
  }
  design.fail(built.error().message);
  return {};
}

void note_design_file_read(std::string_view file) {
  BuildState& s = state();
  if (s.in_progress.empty()) return;
  auto it = s.readers.find(file);
  if (it == s.readers.end()) it = s.readers.emplace(std::string(file), std::set<Key>{}).first;
  it->second.insert(s.in_progress.back());
}

std::vector<std::pair<SizeClass, std::int32_t>> forget_tracks_made_from(
    std::string_view file, const std::optional<std::vector<std::pair<SizeClass, std::int32_t>>>& rows) {
  BuildState& s = state();
  std::set<Key> filed;
  for (const DesignEntry& e : resolved_entries()) {
    if (e.file == file) filed.emplace(e.size, e.id);
  }
  std::vector<Key> todo;
  if (rows) {
    todo = *rows;
  } else {
    todo.assign(filed.begin(), filed.end());
  }
  // What reads the file without being filed under it may read any of its rows.
  if (const auto it = s.readers.find(file); it != s.readers.end()) {
    for (const Key& k : it->second)
      if (!rows || !filed.count(k)) todo.push_back(k);
  }
  std::set<Key> gone;
  while (!todo.empty()) {
    const Key k = todo.back();
    todo.pop_back();
    if (!gone.insert(k).second) continue;
    s.built.erase(k);
    if (const auto it = s.used_by.find(k); it != s.used_by.end())
      todo.insert(todo.end(), it->second.begin(), it->second.end());
  }
  return {gone.begin(), gone.end()};
}

}  // namespace reef::authoring

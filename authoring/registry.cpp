#include "authoring/registry.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "authoring/track_manifest.hpp"

namespace reef::authoring {
namespace {

std::vector<DesignEntry>& entries() {
  static std::vector<DesignEntry> all;
  return all;
}

using Key = std::pair<SizeClass, std::int32_t>;

std::string key_name(const Key& k) { return track_name(k.first, k.second); }

// Built tracks are kept for the whole run: designs that start from another track's records ask for them again.
struct BuildState {
  std::map<Key, Result<std::vector<TrackPoint>>> built;
  std::vector<Key> in_progress;
};

BuildState& state() {
  static BuildState s;
  return s;
}

Error build_error(const Key& k, std::string message) {
  return Error{ErrorKind::invalid_value, key_name(k), {}, std::move(message)};
}

}  // namespace

DesignRegistration::DesignRegistration(SizeClass size, std::int32_t id, DesignFn fn, const char* file) {
  entries().push_back({size, id, fn, file});
}

void register_designs_of_file(std::string_view file, DesignFn fn) {
  for (const manifest::Track& t : manifest::kTracks) {
    // The manifest's texts are literals of the generated rows, so `data()` ends where the text does.
    if (t.design == file) entries().push_back({t.size, t.id, fn, t.design.data()});
  }
}

std::vector<DesignEntry> designs() {
  std::vector<DesignEntry> all = entries();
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
  if (const auto it = s.built.find(key); it != s.built.end()) return it->second;
  if (std::find(s.in_progress.begin(), s.in_progress.end(), key) != s.in_progress.end()) {
    std::string cycle;
    for (const Key& k : s.in_progress) cycle += key_name(k) + " -> ";
    return build_error(key, key_name(key) + ": expected designs without a cycle, saw " + cycle + key_name(key));
  }
  std::vector<const DesignEntry*> found;
  for (const DesignEntry& e : entries()) {
    if (e.size == size && e.id == id) found.push_back(&e);
  }
  if (found.empty()) return build_error(key, key_name(key) + ": expected a design, saw none registered");
  if (found.size() > 1) {
    return build_error(key, key_name(key) + ": expected one design, saw another in " + found[1]->file +
                                " besides " + found[0]->file);
  }
  s.in_progress.push_back(key);
  Result<std::vector<TrackPoint>> result = found[0]->fn(Design(size, id)).build();
  s.in_progress.pop_back();
  s.built.emplace(key, result);
  return result;
}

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

}  // namespace reef::authoring

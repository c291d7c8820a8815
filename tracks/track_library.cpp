#include "tracks/track_library.hpp"

namespace reef {

FoundTrack TrackLibrary::find(SizeClass size, std::int64_t id) {
  if (!in_catalogue(size, id)) return {};
  const auto key = std::make_pair(size, id);
  if (const auto it = found_.find(key); it != found_.end()) return {it->second, std::nullopt};

  const std::string path = track_module_path(size, id);
  const bool was_loaded = loader_.is_loaded(path);
  Result<ModuleResult> module = loader_.load(path);
  if (!module) return {nullptr, module.error()};
  Result<TrackSet> track = module->returned()
                               ? TrackSet::from_table(*module->returned())
                               : Result<TrackSet>(Error{ErrorKind::invalid_value, path, {},
                                                        "a track module hands back its table; this one sets a global"});
  // The value tree has served its purpose once the records are in a TrackSet.
  if (!was_loaded) loader_.forget(path);
  if (!track) return {nullptr, track.error()};
  auto shared = std::make_shared<const TrackSet>(std::move(track).value());
  found_.emplace(key, shared);
  return {std::move(shared), std::nullopt};
}

FoundTrack TrackLibrary::find(std::string_view size, std::int64_t id) {
  const std::optional<SizeClass> parsed = parse_size_class(size);
  if (!parsed) return {};
  return find(*parsed, id);
}

}  // namespace reef

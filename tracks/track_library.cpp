#include <reef/tracks/track_library.hpp>

#include <cstdio>
#include <cstdlib>

namespace reef {

void FoundTrack::no_track_reached() const noexcept {
  std::fprintf(stderr, "reef::FoundTrack: the track was reached, but no track was found%s%s; ask `if (found)` first\n",
               load_error ? ": " : "", load_error ? load_error->to_string().c_str() : "");
  std::abort();
}

FoundTrack TrackLibrary::find(SizeClass size, std::int64_t id) {
  if (!in_catalogue(size, id)) return {};
  try {
    return find_listed(size, id);
  } catch (const std::bad_alloc&) {
    return {nullptr, Error{ErrorKind::out_of_memory, *track_module_path(size, id), {}, "out of memory"}};
  }
}

FoundTrack TrackLibrary::find_listed(SizeClass size, std::int64_t id) {
  const auto key = std::make_pair(size, id);
  if (const auto it = found_.find(key); it != found_.end()) return {it->second, std::nullopt};

  const std::string path = *track_module_path(size, id);  // a listed ID is positive
  const bool was_loaded = loader_.is_loaded(path);
  Result<ModuleResult> module = loader_.load(path);
  if (!module) return {nullptr, module.error()};
  Result<TrackSet> track = module->returned()
                               ? TrackSet::from_table(*module->returned())
                               : Result<TrackSet>(Error{ErrorKind::invalid_value, path, {},
                                                        "a track module hands back its table; this one sets a global"});
  // The value tree has served its purpose once the records are in a TrackSet.
  if (!was_loaded) loader_.forget(path);
  if (!track) return {nullptr, with_module_file(track.error())};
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

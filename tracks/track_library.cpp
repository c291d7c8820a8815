#include <reef/tracks/track_library.hpp>

#include <cstdio>
#include <cstdlib>

namespace reef {

void FoundTrack::no_track_reached() const noexcept {
  // The temporary string from to_string lives until the whole call is done, so its c_str may be
  // passed here.
  std::fprintf(stderr, "reef::FoundTrack: the track was reached, but no track was found%s%s; ask `if (found)` first\n",
               load_error ? ": " : "", load_error ? load_error->to_string().c_str() : "");
  std::abort();
}

FoundTrack TrackLibrary::find(SizeClass size, std::int64_t id) {
  if (!(listed_ ? listed_(size, id) : in_catalogue(size, id))) return {};
  try {
    return find_listed(size, id);
  } catch (const std::bad_alloc&) {
    return {nullptr, with_module_file({ErrorKind::out_of_memory, *track_module_path(size, id), {}, "out of memory"}),
            nullptr};
  }
}

FoundTrack TrackLibrary::find_listed(SizeClass size, std::int64_t id) {
  const auto key = std::make_pair(size, id);
  if (const auto it = found_.find(key); it != found_.end()) return {it->second.track, std::nullopt, it->second.positions};

  const std::string path = *track_module_path(size, id);  // a listed ID is positive
  // A module of records alone goes straight into the track's storage; every other one, and every error, goes
  // through the value tree, which reads the same records.
  if (positions_ == RecordPositions::dropped) {
    if (std::optional<TrackSet> flat = TrackSet::read_flat(loader_, path)) {
      const Kept made{std::make_shared<const TrackSet>(*flat), nullptr};
      found_.emplace(key, made);
      return {made.track, std::nullopt, nullptr};
    }
  }
  // The value tree has served its purpose once the records (and their positions) are taken out of it.
  Result<Kept> kept = loader_.load_as(
      path,
      [&](const ModuleResult& module) -> Result<Kept> {
        Result<TrackSet> track = TrackSet::from_module(module);
        if (!track) return std::move(track).error();
        Kept made{std::make_shared<const TrackSet>(std::move(track).value()), nullptr};
        if (positions_ == RecordPositions::kept) {
          const ConfigTable& table = *module.returned();
          std::vector<SourcePos> positions(table.size());
          table.list_positions(positions);
          made.positions = std::make_shared<const std::vector<SourcePos>>(std::move(positions));
        }
        return made;
      },
      ModuleLoader::Keep::nothing);
  if (!kept) return {nullptr, std::move(kept).error(), nullptr};
  found_.emplace(key, *kept);
  return {kept->track, std::nullopt, kept->positions};
}

FoundTrack TrackLibrary::find(std::string_view size, std::int64_t id) {
  const std::optional<SizeClass> parsed = parse_size_class(size);
  if (!parsed) return {};
  return find(*parsed, id);
}

}  // namespace reef

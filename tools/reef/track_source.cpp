#include "tools/reef/track_source.hpp"

#include <iostream>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/strict_number.hpp"

namespace reef::cli {

void require_catalogued(std::string_view command, SizeClass size, std::int64_t id) {
  if (in_catalogue(size, id)) return;
  const std::string name(size_class_name(size));
  usage_error(command, "the " + name + " catalogue does not list " + std::to_string(id) + " (see reef list " + name +
                           ")");
}

Error why_not_found(const FoundTrack& found, SizeClass size, std::int64_t id) {
  // A file that is not there at all says so plainly; the loader's own message would name the root folder.
  if (found.load_error && !(found.load_error->kind == ErrorKind::not_found && found.load_error->pos.line == 0)) {
    return *found.load_error;
  }
  return {ErrorKind::not_found, track_module_path(size, id).value_or(""), {}, "missing track module"};
}

SourcePos TrackSource::pos_of(std::int64_t number) const noexcept {
  if (number < 1 || static_cast<std::size_t>(number) > record_pos.size()) return {};
  return record_pos[static_cast<std::size_t>(number - 1)];
}

std::shared_ptr<TrackArguments> add_track_arguments(CLI::App& cmd) {
  auto track = std::make_shared<TrackArguments>();
  cmd.add_option("size", track->size, "Size class")->required()->check(CLI::IsMember({"big", "small"}));
  cmd.add_option("id", track->id, "Track ID (see reef list)")->required()->check(decimal_in(1, kMaxId));
  return track;
}

std::shared_ptr<const TrackSet> find_named_track(const TrackArguments& track, const std::string& root_option,
                                                 std::string_view command) {
  const SizeClass size = *parse_size_class(track.size);
  require_catalogued(command, size, track.id);
  ModuleLoader loader(resolve_track_root(root_option, command));
  TrackLibrary library(loader);
  FoundTrack found = library.find(size, track.id);
  if (!found) {
    std::cerr << why_not_found(found, size, track.id).to_string() << '\n';
    exit_with(kExitProblems);
  }
  return std::move(found.track);
}

TrackSource load_track_source(ModuleLoader& loader, TrackLibrary& library, SizeClass size, std::int32_t id) {
  TrackSource source;
  source.size = size;
  source.id = id;
  source.module = track_module_path(size, id).value_or("");  // empty: no track ID, no path
  const bool kept = loader.is_loaded(source.module);
  if (in_catalogue(size, id)) {
    // Loaded first, the module stays kept while the library reads it, and its records' places can be read after.
    if (const Result<ModuleResult> module = loader.load(source.module); module && module->returned()) {
      const ConfigTable& records = *module->returned();
      source.record_pos.reserve(records.size());
      for (std::size_t k = 1; k <= records.size(); ++k) source.record_pos.push_back(records.at(k)->pos());
    }
  }
  source.found = library.find(size, id);
  if (!kept) loader.forget(source.module);
  return source;
}

}  // namespace reef::cli

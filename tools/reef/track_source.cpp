/*
 * Turns a size class and track IDs into loaded tracks, and words the failures by module path. A
 * command added here parses its arguments, then read_named_tracks resolves the root, checks the
 * IDs against that root's list and loads each track through one library. Those reads drop record
 * positions. load_track_source instead returns whatever the caller's library found, failure
 * included, which why_not_found and pos_of can then interpret.
 */
#include "tools/reef/track_source.hpp"

#include <utility>

#include "tools/reef/app_root.hpp"
#include "tools/reef/choice.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/strict_number.hpp"
#include "tools/reef/tree_tracks.hpp"

namespace reef::cli {

Error why_not_found(const FoundTrack& found, SizeClass size, std::int64_t id) {
  // A file that is not there at all says so plainly; the loader's own message would name the root folder.
  if (found.load_error && !(found.load_error->kind == ErrorKind::not_found && found.load_error->pos.line == 0)) {
    return *found.load_error;
  }
  return with_module_file({ErrorKind::not_found, track_module_path(size, id).value_or(""), {}, "missing track module"});
}

SourcePos TrackSource::pos_of(std::int64_t number) const noexcept {
  // The lower bound is tested before the cast, which would turn -1 into a huge unsigned value.
  // With 3 records, 3 reads index 2 and 4 gives 0:0.
  if (!found.positions || number < 1 || static_cast<std::uint64_t>(number) > found.positions->size()) return {};
  return (*found.positions)[static_cast<std::size_t>(number) - 1];
}

CLI::Option* add_size_argument(CLI::App& cmd, std::string& size, const std::string& help) {
  return cmd.add_option("size", size, help)->check(one_of({"big", "small"}))->type_name("big|small");
}

std::vector<SizeClass> sizes_named(const std::string& size) {
  std::vector<SizeClass> named;
  for (const SizeClass sc : kSizeClasses) {
    if (size.empty() || size_class_name(sc) == size) named.push_back(sc);
  }
  return named;
}

std::vector<NamedTrack> read_named_tracks(SizeClass size, const std::vector<std::int64_t>& ids,
                                          const std::string& root_option, std::string_view command) {
  const std::string root = resolve_root(root_option, command);
  const TreeTracks listed = TreeTracks::of(root, command);
  for (const std::int64_t id : ids) require_listed(listed, command, size, id);
  if (!holds_track_modules(root)) resolve_track_root(root, command);  // says what the root lacks
  ModuleLoader loader(root);
  TrackLibrary library(loader, RecordPositions::dropped, listed.listing());
  std::vector<NamedTrack> tracks;
  for (const std::int64_t id : ids) {
    FoundTrack found = library.find(size, id);
    if (!found) exit_problem(why_not_found(found, size, id).to_string());
    tracks.push_back({size, id, track_module_path(size, id).value_or(""), std::move(found.track)});
  }
  return tracks;
}

void add_track_command(CLI::App& app, const std::string& name, const std::string& description,
                       std::string_view examples, TrackCommand run) {
  auto* cmd = app.add_subcommand(name, description);
  // The parser fills these in after this function has returned, so the callback shares their
  // ownership.
  auto size = std::make_shared<std::string>();
  auto id = std::make_shared<std::int64_t>(0);
  add_size_argument(*cmd, *size, "Size class")->required();
  add_id_argument(*cmd, "id", *id, "Track ID (see reef list)")->required();
  auto root = add_root_option(*cmd);
  auto format = add_format_option(*cmd);
  set_examples(*cmd, examples);
  cmd->callback([name, size, id, root, format, run] {
    // The required size has passed the big|small check before this dereference, and one ID in
    // means one track out for front().
    run(read_named_tracks(*parse_size_class(*size), {*id}, *root, name).front(), *format);
  });
}

TrackSource load_track_source(TrackLibrary& library, SizeClass size, std::int32_t id) {
  return {size, id, library.find(size, id), track_module_path(size, id).value_or("")};  // no track ID, no path
}

}  // namespace reef::cli

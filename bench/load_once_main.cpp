// One full load of every shipped track and nothing more, so that counting the instructions of the whole process
// (count_instructions.sh) counts that load:
//   reef_load_once ours               the runtime's way: ModuleLoader, value tree, TrackSet through the TrackLibrary
//   reef_load_once ours-plain         the same with the records' vector kernels switched off
//   reef_load_once ours-grammar       the same with the records read by the grammar alone
//   reef_load_once simdjson FOLDER    simdjson's on-demand API over the JSON copies in FOLDER, into the same TrackSets
//   reef_load_once none               start-up and the list of tracks alone, the floor under both
//   reef_load_once write-json FOLDER  writes the JSON copies into FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "bench/bench_data.hpp"
#include "bench/full_load.hpp"

namespace {

std::string write_json_copies(std::span<const reef::bench::TrackKey> tracks, const std::filesystem::path& folder) {
  reef::ModuleLoader loader(reef::bench::shipped_root());
  reef::TrackLibrary library(loader);
  for (const auto& key : tracks) {
    const reef::FoundTrack found = library.find(key.first, key.second);
    if (!found) return found.load_error ? found.load_error->to_string() : "no track " + std::to_string(key.second);
    if (reef::bench::write_json_copy(folder, key, *found) == 0) return "cannot write to " + folder.string();
  }
  return {};
}

int usage() {
  std::fputs("usage: reef_load_once ours | ours-plain | ours-grammar | simdjson FOLDER | none | write-json FOLDER\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view mode = argv[1];
  const bool with_folder = mode == "simdjson" || mode == "write-json";
  const bool ours = mode == "ours" || mode == "ours-plain" || mode == "ours-grammar";
  if (argc != (with_folder ? 3 : 2) || (!with_folder && !ours && mode != "none")) return usage();

  const auto tracks = reef::bench::shipped_track_keys();
  std::string failed;
  if (ours) {
    failed = reef::bench::full_load_ours(tracks, mode == "ours"         ? reef::RecordPath::vector
                                                 : mode == "ours-plain" ? reef::RecordPath::plain
                                                                        : reef::RecordPath::grammar);
  }
  if (mode == "simdjson") failed = reef::bench::full_load_simdjson(tracks, argv[2]);
  if (mode == "write-json") failed = write_json_copies(tracks, argv[2]);
  if (!failed.empty()) {
    std::fprintf(stderr, "reef_load_once: %s\n", failed.c_str());
    return 1;
  }
  std::printf("%s: %zu tracks", argv[1], tracks.size());
  if (mode == "simdjson") std::printf(", %s kernel", simdjson::get_active_implementation()->name().c_str());
  std::printf("\n");
  return 0;
}

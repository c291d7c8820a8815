// reef track big|small ID: the first and last record of a track, its length, and its lead-in and lead-out.
#include <cmath>
#include <iostream>
#include <string>

#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tracks/track_library.hpp"

namespace reef::cli {

namespace {

// A straight stretch: one fixed step per record at one facing.
struct Stretch {
  std::size_t steps = 0;
  std::int32_t dx = 0, dy = 0, rotation = 0;
  std::size_t first_record = 0, last_record = 0;
};

// From record 1 on: every step equal to the first and every record after it at record 1's facing. The stored
// rotation is compared as written (360 is not 0): a lead-in keeps one value.
Stretch lead_in(const TrackSet& track) {
  Stretch s;
  s.first_record = s.last_record = 1;
  s.rotation = track.front().rotation;
  if (track.size() < 2) return s;
  s.dx = track.record(2).x - track.record(1).x;
  s.dy = track.record(2).y - track.record(1).y;
  for (std::size_t r = 1; r < track.size(); ++r) {
    const TrackPoint &a = track.record(r), &b = track.record(r + 1);
    if (b.x - a.x != s.dx || b.y - a.y != s.dy || b.rotation != s.rotation) break;
    ++s.steps;
  }
  s.last_record = 1 + s.steps;
  return s;
}

// The same stretch read backwards from the last record.
Stretch lead_out(const TrackSet& track) {
  Stretch s;
  const std::size_t n = track.size();
  s.first_record = s.last_record = n;
  s.rotation = track.back().rotation;
  if (n < 2) return s;
  s.dx = track.record(n).x - track.record(n - 1).x;
  s.dy = track.record(n).y - track.record(n - 1).y;
  for (std::size_t r = n; r > 1; --r) {
    const TrackPoint &a = track.record(r - 1), &b = track.record(r);
    if (b.x - a.x != s.dx || b.y - a.y != s.dy || b.rotation != s.rotation) break;
    ++s.steps;
  }
  s.first_record = n - s.steps;
  return s;
}

std::string pose(const TrackPoint& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") facing " + std::to_string(p.rotation) +
         ", aux " + std::to_string(p.aux);
}

std::string describe(const Stretch& s, std::string_view none) {
  if (s.steps == 0) return "none: " + std::string(none);
  return std::to_string(s.steps) + (s.steps == 1 ? " step of (" : " steps of (") + signed_step(s.dx) + ", " +
         signed_step(s.dy) + ") facing " + std::to_string(s.rotation) + ", records " + std::to_string(s.first_record) +
         " to " + std::to_string(s.last_record) + ", " + format_real(std::hypot(s.dx, s.dy)) + " units per record";
}

void add_track_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("track", "Summarise a track: first and last record, length, lead-in and lead-out");
  auto size = std::make_shared<std::string>();
  auto id = std::make_shared<std::int64_t>();
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("size", *size, "Size class: big or small")->required();
  cmd->add_option("id", *id, "Track ID")->required();
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([size, id, root] {
    ModuleLoader loader(*root);
    TrackLibrary library(loader);
    const FoundTrack found = library.find(*size, *id);
    if (!found) {
      if (found.load_error) {
        std::cerr << found.load_error->to_string() << '\n';
      } else if (!parse_size_class(*size)) {
        std::cerr << "no track (" << *size << ", " << *id << "): expected the size class big or small, saw '" << *size
                  << "'\n";
      } else {
        std::cerr << "no track (" << *size << ", " << *id << "): the " << *size << " catalogue does not list " << *id
                  << '\n';
      }
      throw CLI::RuntimeError(1);
    }
    const TrackSet& t = *found;
    std::cout << *size << ' ' << *id << ": " << track_module_path(*parse_size_class(*size), *id) << ", "
              << group_digits(t.size()) << (t.size() == 1 ? " record\n" : " records\n");
    std::cout << "first     " << pose(t.front()) << '\n';
    std::cout << "last      " << pose(t.back()) << '\n';
    const std::string_view none = t.size() == 1 ? "a track of one record" : "the facing changes at record 2";
    std::cout << "lead-in   " << describe(lead_in(t), none) << '\n';
    std::cout << "lead-out  " << describe(lead_out(t), "a track of one record") << '\n';
  });
}

}  // namespace

REEF_COMMAND(40, add_track_command);

}  // namespace reef::cli

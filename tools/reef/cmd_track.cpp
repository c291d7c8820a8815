// reef track big|small ID: the first and last record of a track, its length, and its shape: lead-in, course, extra
// record, lead-out, turns in place and the records inside the field.
#include <iostream>
#include <string>

#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tracks/track_library.hpp"
#include "tracks/track_shape.hpp"

namespace reef::cli {

namespace {

std::string pose(const TrackPoint& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") facing " + std::to_string(p.rotation) +
         ", aux " + std::to_string(p.aux);
}

std::string describe(const StraightRun& s, std::string_view none) {
  if (s.steps() == 0) return "none: " + std::string(none);
  return std::to_string(s.steps()) + (s.steps() == 1 ? " step of (" : " steps of (") + signed_step(s.step.dx) + ", " +
         signed_step(s.step.dy) + ") facing " + std::to_string(s.rotation) + ", records " + std::to_string(s.first) +
         " to " + std::to_string(s.last) + ", " + format_real(s.step.length()) + " units per record";
}

std::string no_lead_in(const TrackShape& shape) {
  if (shape.records == 1) return "a track of one record";
  switch (shape.opening) {
    case Opening::spin:
      return "it turns in place from record 1";
    case Opening::ring:
      return "it starts on a circle inside the field";
    case Opening::lead_in:
      break;
  }
  return "the facing changes at record 2";
}

std::string describe(const ExtraRecord& e) {
  const std::string first = std::to_string(e.records.first), last = std::to_string(e.records.last);
  switch (e.kind) {
    case ExtraRecord::Kind::repeat:
      return "record " + last + " repeats record " + first;
    case ExtraRecord::Kind::split:
      return "one lead-out step split in two, records " + first + " to " + last;
    case ExtraRecord::Kind::none:
      break;
  }
  return "none";
}

std::string describe_field(const TrackShape& shape) {
  if (shape.enters_field == 0) return "never inside";
  return "records " + std::to_string(shape.enters_field) + " to " + std::to_string(shape.leaves_field);
}

void add_track_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("track", "Summarise a track: first and last record, length, lead-in, course, lead-out");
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
    const TrackShape shape = analyse_track(t.points());
    std::cout << "lead-in   " << describe(shape.lead_in, no_lead_in(shape)) << '\n';
    std::cout << "course    records " << shape.course.first << " to " << shape.course.last << ", "
              << shape.half_steps.size() << (shape.half_steps.size() == 1 ? " half step\n" : " half steps\n");
    std::cout << "extra     " << describe(shape.extra) << '\n';
    std::cout << "lead-out  " << describe(shape.lead_out, shape.records == 1 ? "a track of one record" : "the lead-in runs to the end") << '\n';
    for (const RecordRange& turn : shape.turns_in_place) {
      std::cout << "in place  records " << turn.first << " to " << turn.last << '\n';
    }
    std::cout << "field     " << describe_field(shape) << '\n';
  });
}

}  // namespace

REEF_COMMAND(40, add_track_command);

}  // namespace reef::cli

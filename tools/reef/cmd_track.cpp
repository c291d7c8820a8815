// reef track big|small ID [--format json]: the first and last record of a track, its length, and its shape: lead-in, course, extra
// record, lead-out, turns in place and the records inside the field.
#include <iostream>
#include <string>

#include "tools/reef/commands.hpp"
#include "tools/reef/json_output.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/track_source.hpp"
#include "tracks/track_shape.hpp"
#include "viz/track_words.hpp"

namespace reef::cli {

namespace {

std::string pose(const TrackPoint& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") facing " + std::to_string(p.rotation) +
         ", aux " + std::to_string(p.aux);
}

// The caller passes the reason for a missing run in `none`, and it is used only when the run takes
// no step. Step, rotation and records are read only past that test, since a run of zero steps has
// nothing to say about them.
std::string describe(const StraightRun& s, std::string_view none) {
  if (s.steps() == 0) return "none: " + std::string(none);
  return std::to_string(s.steps()) + (s.steps() == 1 ? " step of (" : " steps of (") + signed_step(s.step.dx) + ", " +
         signed_step(s.step.dy) + ") facing " + std::to_string(s.rotation) + ", records " + std::to_string(s.first) +
         " to " + std::to_string(s.last) + ", " + format_real(s.step.length()) + " units per record";
}

// The numbers come from the one range in e.records, whose meaning depends on the kind. For a range
// 10 to 11, a repeat reads "record 11 repeats record 10", last before first, while a split reads
// "records 10 to 11".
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
  // Kind none breaks out of the switch to here. The switch has no default, so a kind added to the
  // enum without a case of its own would also print as "none".
  return "none";
}

std::string describe_field(const TrackShape& shape) {
  // Zero in enters_field marks a track that never enters the field, so leaves_field is read only
  // after this test. shape_json applies the same test and gives null.
  if (shape.enters_field == 0) return "never inside";
  return "records " + std::to_string(shape.enters_field) + " to " + std::to_string(shape.leaves_field);
}

nlohmann::json point_json(const TrackPoint& p) {
  // nlohmann::json turns a braced list of pairs that each begin with a string into an object, so
  // this is an object with four keys, not an array of arrays. The other builders here rely on the
  // same rule.
  return {{"x", p.x}, {"y", p.y}, {"rotation", p.rotation}, {"aux", p.aux}};
}

nlohmann::json range_json(const RecordRange& r) { return {{"first", r.first}, {"last", r.last}}; }

// A straight stretch that takes no step is null: there is no lead-in (or lead-out) to speak of.
nlohmann::json run_json(const StraightRun& s) {
  if (s.steps() == 0) return nullptr;
  return {{"first", s.first},
          {"last", s.last},
          {"steps", s.steps()},
          {"step", {{"dx", s.step.dx}, {"dy", s.step.dy}}},
          {"rotation", s.rotation},
          {"units_per_record", s.step.length()}};
}

nlohmann::json shape_json(const TrackSet& t, const TrackShape& shape) {
  // Indexed by the numeric value of shape.opening, so the order must match the enumerators. A new
  // enumerator needs its name here too, or the lookup reads past the end of the array.
  static constexpr const char* kOpenings[] = {"lead-in", "spin", "ring"};
  // Indexed by the kind in the same way. The entry "none" is not printed, because that kind goes
  // out as null, but it holds its place so that the later names keep their indexes.
  static constexpr const char* kExtras[] = {"none", "repeat", "split"};
  // Made an array explicitly: a default json value is null, and a track without turns in place
  // should give [] instead.
  nlohmann::json turns = nlohmann::json::array();
  for (const RecordRange& turn : shape.turns_in_place) turns.push_back(range_json(turn));
  // The numbers go out raw, without the digit grouping of the text report. In the conditional
  // entries, json(nullptr) gives both arms of ?: the same type.
  return {{"records", t.size()},
          {"first", point_json(t.front())},
          {"last", point_json(t.back())},
          {"opening", kOpenings[static_cast<int>(shape.opening)]},
          {"lead_in", run_json(shape.lead_in)},
          {"course", range_json(shape.course)},
          {"half_steps", shape.half_steps},
          {"extra",
           shape.extra.kind == ExtraRecord::Kind::none
               ? nlohmann::json(nullptr)
               : nlohmann::json{{"kind", kExtras[static_cast<int>(shape.extra.kind)]},
                                {"records", range_json(shape.extra.records)}}},
          {"lead_out", run_json(shape.lead_out)},
          {"turns_in_place", std::move(turns)},
          {"field", shape.enters_field == 0 ? nlohmann::json(nullptr)
                                            : range_json({shape.enters_field, shape.leaves_field})}};
}

void print_shape(const NamedTrack& track, const TrackShape& shape) {
  const TrackSet& t = *track.track;
  std::cout << size_class_name(track.size) << ' ' << track.id << ": " << track.module << ", " << group_digits(t.size())
            << (t.size() == 1 ? " record\n" : " records\n");
  std::cout << "first     " << pose(t.front()) << '\n';
  std::cout << "last      " << pose(t.back()) << '\n';
  // The reason is worked out before describe is called, even for a track that has a lead-in;
  // describe then drops it.
  std::cout << "lead-in   " << describe(shape.lead_in, viz::why_no_lead_in(shape)) << '\n';
  // The text gives only the number of half steps, where the JSON carries the whole list.
  std::cout << "course    records " << shape.course.first << " to " << shape.course.last << ", "
            << shape.half_steps.size() << (shape.half_steps.size() == 1 ? " half step\n" : " half steps\n");
  std::cout << "extra     " << describe(shape.extra) << '\n';
  std::cout << "lead-out  "
            << describe(shape.lead_out, viz::why_no_lead_out(shape))
            << '\n';
  // One line for each turn, so a track without any prints no such line, unlike the fields around
  // it, which print in every case.
  for (const RecordRange& turn : shape.turns_in_place) {
    std::cout << "in place  records " << turn.first << " to " << turn.last << '\n';
  }
  std::cout << "field     " << describe_field(shape) << '\n';
}

void summarise(const NamedTrack& track, OutputFormat format) {
  // Analysed once, ahead of the choice of format, so that the text and the JSON describe the same
  // shape. Both lambdas capture it by reference and must not outlive this call.
  const TrackShape shape = analyse_track(track.track->points());
  print_report(
      format,
      [&] {
        nlohmann::json out = shape_json(*track.track, shape);
        // These keys join the shape's own at the top level of the object, so a key added to
        // shape_json must not reuse one of these names, or it would be overwritten here.
        out["size"] = std::string(size_class_name(track.size));
        out["id"] = track.id;
        out["module"] = track.module;
        out["file"] = module_file(track.module);
        return out;
      },
      [&] { print_shape(track, shape); });
}

// Constructed during static initialisation, before main builds the parser. Nothing else in this
// file calls summarise; the registration is handed it as the function to run.
const TrackCommandRegistration track_command(
    40, "track", "Summarise a track: first and last record, length, lead-in, course, lead-out",
    "  reef track big 10014\n"
    "  reef track small 101 --format json | jq .lead_in",
    summarise);

}  // namespace

}  // namespace reef::cli

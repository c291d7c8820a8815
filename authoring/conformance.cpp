/*
 * States expectations about tracks as pairs of a sentence and a check, gathers them from a
 * registry, and turns those that do not hold into report lines. Registration stores only function
 * pointers, selectors and file names; registered_facts() later runs the functions against the
 * current manifest, and each fills a Facts set through chained calls that end in add().
 * check_facts() then fetches tracks from the given source and runs the stored checks, where an
 * empty optional means the fact holds and a string is what was found instead. The two registries
 * are shared by the whole program, so registration has to come before gathering.
 */
#include "authoring/conformance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "authoring/track_manifest.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string n(std::int64_t v) { return std::to_string(v); }

std::string at(const TrackPoint& p) { return "(" + n(p.x) + ", " + n(p.y) + ")"; }

// A record or a range of records, and the verb that agrees with it: "record 90 faces", "records 4 to 7 face".
std::string records_text(std::int32_t first, std::int32_t last, std::string_view verb_one, std::string_view verb_many) {
  if (first == last) return "record " + n(first) + " " + std::string(verb_one);
  return "records " + n(first) + " to " + n(last) + " " + std::string(verb_many);
}

// A record number that the track does not hold is itself what was found.
Found missing(Track t, std::int32_t record) {
  // Zero has to be refused here: it would pass the size test below, and rec() would then index
  // before the first element.
  if (record < 1) return "no record " + n(record) + ": records count from 1";
  if (static_cast<std::size_t>(record) > t.size()) {
    return "the track holds only " + n(static_cast<std::int64_t>(t.size())) + " records";
  }
  return std::nullopt;
}

// Turns a record number counted from 1 into an index and checks nothing, so callers first
// establish that the record exists, through missing() or their own bounds.
const TrackPoint& rec(Track t, std::int32_t record) { return t[static_cast<std::size_t>(record - 1)]; }

// The record number is handed to step_into() as it stands, without the subtraction rec() makes.
// The callers rule out record 1, which no step arrives at.
double step_length(Track t, std::int32_t record) { return step_into(t, static_cast<std::size_t>(record)).length(); }

// Steps of the lead-in, where its step is (dx, dy); 0 where it is another.
std::int32_t lead_in_steps(Track t, std::int32_t dx, std::int32_t dy) {
  // One record makes no step, so such a track is answered before it is analysed.
  if (t.size() < 2) return 0;
  const StraightRun in = analyse_track(t).lead_in;
  // A run in another direction counts as 0 and not as an error, so a fact that states 0 steps also
  // holds for a track that leads in some other way.
  return in.step == Step{dx, dy} ? static_cast<std::int32_t>(in.steps()) : 0;
}

// A relation between the first `records` records of a track and the images `image` of another's: what breaks it
// first, naming the record, or nothing when every record keeps it.
template <class Keeps, class Image>
Found first_break(Track t, const TrackSource& others, SizeClass size, std::int32_t id, std::int32_t records,
                  Keeps keeps, Image image) {
  // The other track is read once per check and kept for the whole loop. When it is missing, that
  // is the finding, even if no records are to be compared.
  const auto other = others(size, id);
  if (!other) return "no track " + track_name(size, id);
  // Only the first `records` records count: the two tracks may differ in length or content after
  // that. Both sizes are tested at each k, so a difference at an early record is reported before a
  // track that ends too soon.
  for (std::int32_t k = 1; k <= records; ++k) {
    if (static_cast<std::size_t>(k) > t.size()) {
      return "no record " + n(k) + ": the track holds only " + n(static_cast<std::int64_t>(t.size())) + " records";
    }
    if (static_cast<std::size_t>(k) > other->size()) {
      return "no record " + n(k) + " in " + track_name(size, id) + ", which holds only " +
             n(static_cast<std::int64_t>(other->size())) + " records";
    }
    const TrackPoint want = image((*other)[static_cast<std::size_t>(k - 1)]);
    if (!keeps(rec(t, k), want)) return pose_text(rec(t, k)) + " against " + pose_text(want) + " at record " + n(k);
  }
  return std::nullopt;
}

// The first or last record inside the field, `seen` (0 for none), against the stated `record`.
Found field_record(Track t, std::size_t seen, std::int32_t record) {
  // Tested before the comparison, so that a stated record 0 cannot match the 0 that stands for
  // none.
  if (seen == 0) return "never in the field";
  if (seen == static_cast<std::size_t>(record)) return std::nullopt;
  return "record " + n(static_cast<std::int64_t>(seen)) + " at " + at(t[seen - 1]);
}

// The check that the first `records` records equal the images `image` of the other track's.
template <class Image>
std::function<Found(Track, const TrackSource&)> equal_to_images(SizeClass size, std::int32_t id, std::int32_t records,
                                                                Image image) {
  // Captures by value, since the returned check is stored in a Facts set and runs long after this
  // call's arguments are gone.
  return [=](Track t, const TrackSource& others) {
    return first_break(t, others, size, id, records, std::equal_to<TrackPoint>(), image);
  };
}

// The path from the tree's `authoring/` on, so that a message names the file the same on every machine.
std::string tree_path(std::string_view file) {
  // Searches from the end, so a checkout that itself lies under a directory of that name is still
  // cut at the last one: "/work/authoring/tree/authoring/facts/a.cpp" becomes
  // "authoring/facts/a.cpp". A path without it is kept whole.
  const std::size_t at = file.rfind("authoring/");
  return std::string(at == std::string_view::npos ? file : file.substr(at));
}

// Who a set of facts is about, as a failure names it.
std::string subject(const Facts& f) {
  switch (f.scope()) {
    case Facts::Scope::folder:
      return std::string(size_class_name(f.size())) + " folder";
    case Facts::Scope::library:
      return "library";
    case Facts::Scope::track:
      break;
  }
  return track_name(f.size(), f.id());
}

// One registration made for a track, a folder or the library. `fn` is not run until the facts are
// gathered, and `file` is a pointer that is not copied, so the text must live as long as the
// registry, as a __FILE__ literal does.
struct FactsEntry {
  Facts::Scope scope;
  SizeClass size;
  std::int32_t id;
  FactsFn fn;
  const char* file;
};

// The facts stated of every track a design file holds, bound to the file.
struct FileFacts {
  // Asked of the manifest's rows at gathering time, so the same registration can yield sets for
  // many tracks or for none.
  std::function<bool(const manifest::Track&)> which;
  FactsFn fn;
  const char* source;
};

// A static inside the function is built on first use. Registrations run during the static
// initialisation of other source files, whose order against this one is not fixed, so a
// namespace-scope vector might not exist yet when they append to it.
std::vector<FileFacts>& facts_of_files() {
  static std::vector<FileFacts> all;
  return all;
}

std::vector<FactsEntry>& facts_entries() {
  static std::vector<FactsEntry> all;
  return all;
}

}  // namespace

// Takes the overshoot on each axis, 0 between the two edges, and joins them as the sides of a
// right triangle. A point at (-3, -4) overshoots by 3 and 4 and so lies 5 away, while one past a
// single edge gives the plain distance to that edge.
double distance_from_field(const TrackPoint& p) {
  const double dx = std::max({0.0, -double(p.x), double(p.x) - kFieldWidth});
  const double dy = std::max({0.0, -double(p.y), double(p.y) - kFieldHeight});
  return std::hypot(dx, dy);
}

std::string pose_text(const TrackPoint& p) { return "(" + n(p.x) + ", " + n(p.y) + ") facing " + n(p.rotation); }

std::string transform_text(const Transform& tr) {
  switch (tr.kind) {
    case Transform::Kind::mirror_x:
      return "mirrored about x = " + n(tr.a);
    case Transform::Kind::mirror_y:
      return "mirrored about y = " + n(tr.a);
    case Transform::Kind::half_turn:
      return "turned half a turn about (" + n(tr.a) + ", " + n(tr.b) + ")";
    case Transform::Kind::shift:
      break;
  }
  return "moved by (" + n(tr.a) + ", " + n(tr.b) + ")";
}

Facts::Facts(SizeClass size, std::int32_t id, std::string file) : size_(size), id_(id), file_(std::move(file)) {}

// The id of 0 names no track; subject() leaves it out for this scope.
Facts Facts::about_folder(SizeClass size, std::string file) {
  Facts f(size, 0, std::move(file));
  f.scope_ = Scope::folder;
  return f;
}

Facts Facts::about_library(std::string file) {
  // A size class is required by the constructor but is not printed for the library scope. A
  // folder_holds() stated on such a set would read the big tracks.
  Facts f(SizeClass::big, 0, std::move(file));
  f.scope_ = Scope::library;
  return f;
}

// The other stating methods end here. Facts are kept, checked and reported in the order they were
// stated, and returning the set itself lets calls be chained.
Facts& Facts::add(std::string says, std::function<Found(Track, const TrackSource&)> check) {
  facts_.push_back({std::move(says), std::move(check)});
  return *this;
}

Facts& Facts::holds(std::string says, std::function<Found(Track)> check) {
  // Wraps a check that needs no other track in the common signature and drops the source.
  return add(std::move(says), [check = std::move(check)](Track t, const TrackSource&) { return check(t); });
}

Facts& Facts::relates(std::string says, std::function<Found(Track, const TrackSource&)> check) {
  return add(std::move(says), std::move(check));
}

namespace {

// One listed track and its records, as read.
struct Held {
  SizeClass size;
  std::int32_t id;
  bool added;
  // Owned here. The FolderTrack and LibraryTrack values handed to a check are views into these
  // records and end with the Held list.
  std::vector<TrackPoint> records;
};

// The records of every track of the current manifest of one size class, or of both (big first); or what keeps
// them from being read: the manifest's fault, or the first listed track the source does not have.
std::variant<std::vector<Held>, std::string> held_tracks(std::optional<SizeClass> only, const TrackSource& source) {
  const Result<manifest::Manifest>& m = manifest::current();
  if (!m) return m.error().to_string();
  std::vector<Held> all;
  for (const manifest::Track& t : m->tracks) {
    if (only && t.size != *only) continue;
    auto records = source(t.size, t.id);
    if (!records) return "no track " + track_name(t.size, t.id);
    all.push_back({t.size, t.id, t.added, std::move(*records)});
  }
  return all;
}

}  // namespace

// Copies the entries but not their records: the spans still point at the caller's data and are
// valid only as long as it is.
std::vector<FolderTrack> shipped(std::span<const FolderTrack> tracks) {
  std::vector<FolderTrack> some;
  for (const FolderTrack& t : tracks)
    if (!t.added) some.push_back(t);
  return some;
}

Facts& Facts::folder_holds(std::string says, std::function<Found(std::span<const FolderTrack>)> check) {
  // Copied out so that the check captures the value and not `this`: sets are passed and returned
  // by value, so the object this was stated on may be gone when the check runs.
  const SizeClass size = size_;
  return add(std::move(says), [size, check = std::move(check)](Track, const TrackSource& source) -> Found {
    // Reads the folder's tracks anew for each fact, and `held` must outlive the call to `check`,
    // whose spans point into it. The track argument is ignored, as check_facts() passes an empty
    // one for this scope.
    const auto held = held_tracks(size, source);
    if (const std::string* why = std::get_if<std::string>(&held)) return *why;
    std::vector<FolderTrack> tracks;
    for (const Held& t : std::get<std::vector<Held>>(held)) tracks.push_back({t.id, t.records, t.added});
    return check(tracks);
  });
}

Facts& Facts::library_holds(std::string says, std::function<Found(std::span<const LibraryTrack>)> check) {
  return add(std::move(says), [check = std::move(check)](Track, const TrackSource& source) -> Found {
    // No size class is given, so rows of both are taken.
    const auto held = held_tracks(std::nullopt, source);
    if (const std::string* why = std::get_if<std::string>(&held)) return *why;
    std::vector<LibraryTrack> tracks;
    for (const Held& t : std::get<std::vector<Held>>(held)) tracks.push_back({t.size, t.id, t.records, t.added});
    return check(tracks);
  });
}

Facts& Facts::folder_counts(std::string says, std::function<Found(std::span<const FolderTrack>)> check) {
  // The additions are left out only after the whole folder has been read, so an added track the
  // source lacks still makes the count fail.
  return folder_holds(std::move(says), [check = std::move(check)](std::span<const FolderTrack> all) {
    return check(shipped(all));
  });
}

Facts& Facts::library_counts(std::string says, std::function<Found(std::span<const LibraryTrack>)> check) {
  return library_holds(std::move(says), [check = std::move(check)](std::span<const LibraryTrack> all) {
    std::vector<LibraryTrack> some;
    for (const LibraryTrack& t : all)
      if (!t.added) some.push_back(t);
    return check(some);
  });
}

Facts& Facts::length(std::int32_t records) {
  return holds(n(records) + " records", [records](Track t) -> Found {
    if (t.size() == static_cast<std::size_t>(records)) return std::nullopt;
    return n(static_cast<std::int64_t>(t.size()));
  });
}

Facts& Facts::length_about(std::int32_t records) {
  // For 300 records the bounds are 285 and 315, both accepted. The 1e-9 in the comparison keeps a
  // size exactly on a bound from being lost to floating-point rounding.
  const double lo = records * 0.95, hi = records * 1.05;
  return holds("about " + n(records) + " records (within 5 percent)", [lo, hi](Track t) -> Found {
    const double size = static_cast<double>(t.size());
    if (size >= lo - 1e-9 && size <= hi + 1e-9) return std::nullopt;
    return n(static_cast<std::int64_t>(t.size()));
  });
}

Facts& Facts::length_between(std::int32_t lo, std::int32_t hi) {
  return holds(n(lo) + " to " + n(hi) + " records", [lo, hi](Track t) -> Found {
    // Compared as a signed number, so that a negative bound is not converted to a huge unsigned
    // one.
    const auto size = static_cast<std::int64_t>(t.size());
    if (size >= lo && size <= hi) return std::nullopt;
    return n(size);
  });
}

Facts& Facts::record(std::int32_t record, std::int32_t x, std::int32_t y, std::int32_t rotation_deg) {
  const TrackPoint want{x, y, rotation_deg, kAux};
  return holds("record " + n(record) + " is " + pose_text(want), [record, want](Track t) -> Found {
    if (auto m = missing(t, record)) return m;
    const TrackPoint& got = rec(t, record);
    if (got == want) return std::nullopt;
    // Two records that differ in `aux` alone would print the same pose, so the value is added when
    // it is what differs from the expected one.
    return pose_text(got) + (got.aux != kAux ? " with aux " + n(got.aux) : "");
  });
}

Facts& Facts::last_record(std::int32_t x, std::int32_t y, std::int32_t rotation_deg) {
  const TrackPoint want{x, y, rotation_deg, kAux};
  return holds("the last record is " + pose_text(want), [want](Track t) -> Found {
    if (t.empty()) return "no record";
    if (t.back() == want) return std::nullopt;
    return pose_text(t.back()) + " at record " + n(static_cast<std::int64_t>(t.size()));
  });
}

Facts& Facts::position(std::int32_t record, std::int32_t x, std::int32_t y) {
  // Only x and y are compared; the rotation and `aux` given here just complete the record that
  // at() prints.
  const TrackPoint want{x, y, 0, kAux};
  return holds("record " + n(record) + " is at " + at(want), [record, want](Track t) -> Found {
    if (auto m = missing(t, record)) return m;
    const TrackPoint& got = rec(t, record);
    if (got.x == want.x && got.y == want.y) return std::nullopt;
    return at(got);
  });
}

Facts& Facts::rotation(std::int32_t record, std::int32_t rotation_deg) {
  return holds("record " + n(record) + " faces " + n(rotation_deg), [record, rotation_deg](Track t) -> Found {
    if (auto m = missing(t, record)) return m;
    if (rec(t, record).rotation == rotation_deg) return std::nullopt;
    return "facing " + n(rec(t, record).rotation);
  });
}

Facts& Facts::rotations_within(std::int32_t first_record, std::int32_t last_record, std::int32_t lo, std::int32_t hi) {
  return holds(records_text(first_record, last_record, "faces", "face") + " " + n(lo) + " to " + n(hi),
               [=](Track t) -> Found {
                 // With both ends present, the records between them are too. A range whose first
                 // record comes after its last compares nothing and so holds.
                 if (auto m = missing(t, first_record)) return m;
                 if (auto m = missing(t, last_record)) return m;
                 // Measures clockwise from `lo`, which lets a range cross 0. For 355 to 5 the span
                 // is -350 taken round to 10; a rotation of 0 lies 5 past `lo` and is accepted,
                 // while 20 lies 25 past it and is reported.
                 const std::int32_t span = normalize_deg(hi - lo);
                 for (std::int32_t k = first_record; k <= last_record; ++k) {
                   if (normalize_deg(rec(t, k).rotation - lo) > span) {
                     return "facing " + n(rec(t, k).rotation) + " at record " + n(k);
                   }
                 }
                 return std::nullopt;
               });
}

Facts& Facts::lead_in(std::int32_t dx, std::int32_t dy, std::int32_t steps) {
  return holds("a lead-in of " + n(steps) + " steps of (" + n(dx) + ", " + n(dy) + ")", [=](Track t) -> Found {
    const std::int32_t k = lead_in_steps(t, dx, dy);
    // The count must match exactly, so a longer straight run fails as well; lead_in_at_least()
    // accepts it.
    if (k == steps) return std::nullopt;
    return n(k) + " such steps";
  });
}

Facts& Facts::lead_in_at_least(std::int32_t dx, std::int32_t dy, std::int32_t steps) {
  return holds("a lead-in of at least " + n(steps) + " steps of (" + n(dx) + ", " + n(dy) + ")", [=](Track t) -> Found {
    const std::int32_t k = lead_in_steps(t, dx, dy);
    if (k >= steps) return std::nullopt;
    return n(k) + " such steps";
  });
}

Facts& Facts::lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, std::int32_t rotation_deg) {
  return holds("a lead-out of " + n(steps) + " steps of (" + n(dx) + ", " + n(dy) + ") facing " + n(rotation_deg),
               [=](Track t) -> Found {
                 const auto size = static_cast<std::int32_t>(t.size());
                 // A number of steps needs one record more than that. This also keeps `k - 1`
                 // below at 1 or more.
                 if (size < steps + 1) return "only " + n(size) + " records";
                 // With 10 records and 3 steps, k runs from 8 to 10 and covers the steps from 7 to
                 // 8, 8 to 9 and 9 to 10. What comes before is not examined, so a longer lead-out
                 // also satisfies the fact.
                 for (std::int32_t k = size - steps + 1; k <= size; ++k) {
                   const TrackPoint& a = rec(t, k - 1);
                   const TrackPoint& b = rec(t, k);
                   // The record the first of these steps starts from may face another way, as the
                   // turn can end on the step into the lead-out; in the example, record 7 is free
                   // and records 8 to 10 are not.
                   if (b.x - a.x != dx || b.y - a.y != dy || b.rotation != rotation_deg ||
                       (k > size - steps + 1 && a.rotation != rotation_deg)) {
                     return "step (" + n(b.x - a.x) + ", " + n(b.y - a.y) + ") facing " + n(b.rotation) +
                            " into record " + n(k);
                   }
                 }
                 return std::nullopt;
               });
}

Facts& Facts::speed_at(std::int32_t record, double speed, double tolerance) {
  return holds("the step into record " + n(record) + " is " + number_text(speed) + " units long", [=](Track t) -> Found {
    // Record 1 exists, so missing() would let it through, but no step arrives at it.
    if (record < 2) return "no step into record " + n(record);
    if (auto m = missing(t, record)) return m;
    const double len = step_length(t, record);
    if (std::fabs(len - speed) <= tolerance) return std::nullopt;
    return number_text(len);
  });
}

Facts& Facts::mean_speed(std::int32_t first_record, std::int32_t last_record, double speed, double tolerance) {
  return holds(records_text(first_record, last_record, "moves", "move") + " " + number_text(speed) +
                   " units per record on average",
               [=](Track t) -> Found {
                 // Refused first because the mean divides by the number of steps, which would be 0
                 // for a single record. It also ensures that checking `last_record` alone is
                 // enough.
                 if (first_record < 1 || last_record <= first_record) return "an empty range";
                 if (auto m = missing(t, last_record)) return m;
                 double sum = 0;
                 // The step into the first record lies outside the range: for records 4 to 7 the
                 // steps into 5, 6 and 7 are added up and divided by 3.
                 for (std::int32_t k = first_record + 1; k <= last_record; ++k) sum += step_length(t, k);
                 const double mean = sum / (last_record - first_record);
                 if (std::fabs(mean - speed) <= tolerance) return std::nullopt;
                 return number_text(mean);
               });
}

Facts& Facts::repeated(std::int32_t record) {
  return holds("record " + n(record + 1) + " repeats record " + n(record), [record](Track t) -> Found {
    if (auto m = missing(t, record)) return m;
    // Catches the case where `record` is the last of the track and has nothing after it to compare
    // with.
    if (auto m = missing(t, record + 1)) return m;
    if (rec(t, record) == rec(t, record + 1)) return std::nullopt;
    return pose_text(rec(t, record)) + " then " + pose_text(rec(t, record + 1));
  });
}

Facts& Facts::enters_field_at(std::int32_t record) {
  return holds("the fish comes into the field at record " + n(record), [record](Track t) -> Found {
    // The analysis gives the record number, counted from 1, and field_record() compares it with
    // the stated one, reporting where the fish really enters when they differ.
    return field_record(t, analyse_track(t).enters_field, record);
  });
}

Facts& Facts::leaves_field_after(std::int32_t record) {
  return holds("the fish leaves the field after record " + n(record), [record](Track t) -> Found {
    return field_record(t, analyse_track(t).leaves_field, record);
  });
}

Facts& Facts::same_start_as(SizeClass size, std::int32_t id, std::int32_t records) {
  return add("the first " + n(records) + " records equal those of " + track_name(size, id),
             equal_to_images(size, id, records, [](const TrackPoint& other) { return other; }));
}

Facts& Facts::image_of(SizeClass size, std::int32_t id, const Transform& tr, std::int32_t records, UpAs up) {
  return add(
      "the first " + n(records) + " records are an exact image of " + track_name(size, id) + " " + transform_text(tr),
      equal_to_images(size, id, records, [=](const TrackPoint& other) { return tr.apply(other, up); }));
}

Facts& Facts::near_image_of(SizeClass size, std::int32_t id, const Transform& tr, std::int32_t records, double units,
                            std::int32_t degrees) {
  return add("the first " + n(records) + " records lie within " + number_text(units) + (units == 1 ? " unit and " : " units and ") + n(degrees) +
                 " degrees of the image of " + track_name(size, id) + " " + transform_text(tr),
             [=](Track t, const TrackSource& others) -> Found {
               return first_break(
                   t, others, size, id, records,
                   [=](const TrackPoint& got, const TrackPoint& want) {
                     // The offset is a straight-line distance and not a limit per axis: 3 across
                     // and 4 down is 5 units off. Unlike the exact image, `aux` is not compared.
                     const double off = std::hypot(double(got.x - want.x), double(got.y - want.y));
                     return off <= units + 1e-9 && angle_between_deg(got.rotation, want.rotation) <= degrees;
                   },
                   [=](const TrackPoint& other) { return tr.apply(other); });
             });
}

FactsRegistration::FactsRegistration(Facts::Scope scope, SizeClass size, std::int32_t id, FactsFn fn,
                                     const char* file) {
  // Runs during static initialisation, so it only stores its arguments. Calling `fn` here would
  // state facts before the program has started.
  facts_entries().push_back({scope, size, id, fn, file});
}

void register_facts_of_file(std::string_view file, FactsFn fn, const char* source) {
  // The name is copied into the selector because the view may not outlive this call, while the
  // selector stays in the registry. `source` is kept as a bare pointer and must remain valid.
  register_facts_of_rows([file = std::string(file)](const manifest::Track& t) { return t.design == file; }, fn, source);
}

void register_facts_of_rows(std::function<bool(const manifest::Track&)> which, FactsFn fn, const char* source) {
  facts_of_files().push_back({std::move(which), fn, source});
}

Facts& row_reads(Facts& facts, const Error& error) {
  // The check ignores the track and returns the error text each time, so the set cannot pass. The
  // text is made now, and the Error need not outlive the call.
  return facts.holds("its row reads",
                     [e = error.to_string()](std::span<const TrackPoint>) -> std::optional<std::string> { return e; });
}

std::vector<Facts> registered_facts() {
  // The tracks are the current manifest's: the facts of a file are stated of each row that names it, and the facts
  // of a pair the manifest does not hold are not stated.
  std::vector<FactsEntry> entries;
  const Result<manifest::Manifest>& m = manifest::current();
  for (const FactsEntry& e : facts_entries()) {
    // Without a readable manifest the track entries are dropped, but folder and library entries
    // stay, and their checks over held tracks then report the manifest's error.
    if (e.scope != Facts::Scope::track || (m && m->find(e.size, e.id))) entries.push_back(e);
  }
  if (m) {
    for (const FileFacts& f : facts_of_files()) {
      // One entry for each row picked, so a track can end up with sets from several registrations
      // besides its own.
      for (const manifest::Track& t : m->tracks)
        if (f.which(t)) entries.push_back({Facts::Scope::track, t.size, t.id, f.fn, f.source});
    }
  }
  // Registration order across source files is not fixed, so sorting gives the report a steady
  // order: tracks, then folders, then the library, as Scope lists them. A stable sort keeps
  // several sets of one track in the order they were gathered.
  std::stable_sort(entries.begin(), entries.end(), [](const FactsEntry& a, const FactsEntry& b) {
    return std::tuple(a.scope, a.size, a.id) < std::tuple(b.scope, b.size, b.id);
  });
  std::vector<Facts> all;
  all.reserve(entries.size());
  for (const FactsEntry& e : entries) {
    const std::string file = tree_path(e.file);
    switch (e.scope) {
      case Facts::Scope::track:
        // The function receives a fresh set already named by its track and file, and hands back
        // the filled one.
        all.push_back(e.fn(Facts(e.size, e.id, file)));
        break;
      case Facts::Scope::folder:
        all.push_back(e.fn(Facts::about_folder(e.size, file)));
        break;
      case Facts::Scope::library:
        all.push_back(e.fn(Facts::about_library(file)));
        break;
    }
  }
  return all;
}

std::vector<Facts> registered_facts(SizeClass size, std::int32_t id) {
  std::vector<Facts> some;
  const Result<manifest::Manifest>& m = manifest::current();
  const manifest::Track* row = m ? m->find(size, id) : nullptr;
  // An unreadable manifest and a track it does not list both give an empty result.
  if (row == nullptr) return some;
  for (const FactsEntry& e : facts_entries()) {
    if (e.scope == Facts::Scope::track && e.size == size && e.id == id) some.push_back(e.fn(Facts(size, id, tree_path(e.file))));
  }
  for (const FileFacts& f : facts_of_files()) {
    if (f.which(*row)) some.push_back(f.fn(Facts(size, id, tree_path(f.source))));
  }
  return some;
}

std::vector<std::string> check_facts(std::span<const Facts> facts, const TrackSource& source) {
  std::vector<std::string> failures;
  for (const Facts& f : facts) {
    const std::string who = (f.file().empty() ? "" : f.file() + ": ") + subject(f);
    std::optional<std::vector<TrackPoint>> track;
    if (f.scope() == Facts::Scope::track) {
      // Read once and shared by the facts of this set. A missing track gives a single line instead
      // of one failure per fact.
      track = source(f.size(), f.id());
      if (!track) {
        failures.push_back(who + ": no track");
        continue;
      }
    }
    for (const Facts::Fact& fact : f.facts()) {
      // Folder and library facts get an empty span, as they fetch their tracks from the source
      // themselves.
      const Track records = track ? Track(*track) : Track();
      // Tests whether a string was returned, not what it holds, so even an empty one counts as a
      // failure. With no file named, a line reads "big 10014: 315 records: found 300".
      if (const Found found = fact.check(records, source)) {
        failures.push_back(who + ": " + fact.says + ": found " + *found);
      }
    }
  }
  return failures;
}

}  // namespace reef::authoring

/*
 * Runs stated facts about small hand-made tracks through check_facts and compares the text it
 * gives back. A Facts object collects statements about one track, one folder or the whole library.
 * check_facts reads the tracks through a TrackSource and returns a list of strings, empty when
 * each fact held. The sources here are built in memory, so the numbers in the expected messages
 * can be worked out by hand from the literals. The last two tests look at the files named by the
 * registered facts and at the number formatting.
 */
#include "authoring/conformance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace reef::authoring {
namespace {

// Record 1 to 3 a lead-in of (2, 0) facing 90 that comes into the field at record 3, a step of 5 to record 4,
// record 5 repeating it, and two steps of (-6, 0) facing 270 out again.
const std::vector<TrackPoint> kTrack = {{-4, 10, 90, kAux}, {-2, 10, 90, kAux},  {0, 10, 90, kAux},  {3, 14, 37, kAux},
                                        {3, 14, 37, kAux},  {-3, 14, 270, kAux}, {-9, 14, 270, kAux}};

// Another track: the image of kTrack about x = 568 over its first five records, then its own way.
std::vector<TrackPoint> mirrored_start() {
  // Mirroring about x = 568 takes x to 1136 - x and turns a facing to its opposite side: record 4
  // at (3, 14) facing 37 becomes (1133, 14) facing 323.
  std::vector<TrackPoint> m = transformed(first(kTrack, 5), Transform::mirror_x(568));
  // This record mirrors to (-64, 14) facing 270, while kTrack's record 6 is (-3, 14) facing 270.
  // Only x differs, so an image over 5 records holds and one over 6 breaks exactly here.
  m.push_back({1200, 14, 90, kAux});
  return m;
}

// The track under test is (small, 1); the tracks it is compared with are (small, 2) to (small, 4).
TrackSource source_of(std::map<std::int32_t, std::vector<TrackPoint>> tracks) {
  // The map is moved into the closure, so the source owns its tracks and stays usable after the
  // argument is gone. Each lookup hands out a copy.
  return [tracks = std::move(tracks)](SizeClass size, std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    const auto it = tracks.find(id);
    // A size other than small is answered like an unknown ID, so a fact that asked for the wrong
    // folder would show up as a missing track.
    if (size != SizeClass::small || it == tracks.end()) return std::nullopt;
    return it->second;
  };
}

// Works on its own copy, so calls can be nested to change several records. `record` counts from 1
// and must lie within the track, as nothing checks it here.
std::vector<TrackPoint> nudged(std::vector<TrackPoint> t, std::size_t record, std::int32_t dx, std::int32_t drot) {
  t[record - 1].x += dx;
  t[record - 1].rotation += drot;
  return t;
}

// Track 3 stops after four records, which lets a comparison run off the other track's end. Track 4
// is track 2 with record 2 one unit off in x and record 4 three degrees off, 326 instead of 323,
// which mirrors to 34 against kTrack's 37. kTrack stands above this in the same file, so it is
// built first.
const TrackSource kSource = source_of({{1, kTrack},
                                       {2, mirrored_start()},
                                       {3, {kTrack.begin(), kTrack.begin() + 4}},
                                       {4, nudged(nudged(mirrored_start(), 2, 1, 0), 4, 0, 3)}});

// States one fact at a time on track 1 and expects either no failure or a single line that
// contains the given fragment.
TEST(Conformance, EachFactHoldsOrSaysWhatItFound) {
  // `what` only labels the case in the trace. `found` is a fragment and not the whole line, so a
  // case can fix just the words it is about.
  struct Case {
    const char* what;
    std::function<void(Facts&)> fact;
    const char* found;  // nullptr: the fact holds
  };
  const Transform mirror = Transform::mirror_x(568);
  // The numbers follow from kTrack. The step into record 4 is (3, 4), 5 units long, and the mean
  // over records 1 to 4 is (2 + 2 + 5) / 3 = 3. Record 3 at x = 0 already counts as in the field.
  // A lead-out of 3 steps fails at record 5, because that record repeats record 4 and so has a
  // step of (0, 0). About 100 records within 5 percent leaves 7 far outside.
  const Case cases[] = {
      {"length", [](Facts& f) { f.length(7); }, nullptr},
      {"length", [](Facts& f) { f.length(8); }, "8 records: found 7"},
      {"length about", [](Facts& f) { f.length_about(7); }, nullptr},
      {"length about", [](Facts& f) { f.length_about(100); }, "about 100 records (within 5 percent): found 7"},
      {"length between", [](Facts& f) { f.length_between(5, 7); }, nullptr},
      {"length between", [](Facts& f) { f.length_between(8, 9); }, "8 to 9 records: found 7"},
      {"record", [](Facts& f) { f.record(4, 3, 14, 37); }, nullptr},
      {"record", [](Facts& f) { f.record(4, 3, 14, 38); }, "record 4 is (3, 14) facing 38: found (3, 14) facing 37"},
      {"record beyond the end", [](Facts& f) { f.record(9, 3, 14, 37); }, "found the track holds only 7 records"},
      {"record 0", [](Facts& f) { f.position(0, 3, 14); }, "found no record 0: records count from 1"},
      {"last record", [](Facts& f) { f.last_record(-9, 14, 270); }, nullptr},
      {"last record", [](Facts& f) { f.last_record(-9, 14, 90); }, "found (-9, 14) facing 270 at record 7"},
      {"position", [](Facts& f) { f.position(3, 0, 10); }, nullptr},
      {"position", [](Facts& f) { f.position(3, 1, 10); }, "record 3 is at (1, 10): found (0, 10)"},
      {"rotation", [](Facts& f) { f.rotation(4, 37); }, nullptr},
      {"rotation", [](Facts& f) { f.rotation(6, 90); }, "record 6 faces 90: found facing 270"},
      {"rotations within", [](Facts& f) { f.rotations_within(4, 7, 30, 280); }, nullptr},
      {"rotations within, through up", [](Facts& f) { f.rotations_within(4, 7, 280, 30); },
       "records 4 to 7 face 280 to 30: found facing 37 at record 4"},
      {"rotations within one record", [](Facts& f) { f.rotations_within(4, 4, 280, 30); },
       "record 4 faces 280 to 30: found facing 37 at record 4"},
      {"lead-in", [](Facts& f) { f.lead_in(2, 0, 2); }, nullptr},
      {"lead-in", [](Facts& f) { f.lead_in(2, 0, 3); }, "a lead-in of 3 steps of (2, 0): found 2 such steps"},
      {"lead-in at least", [](Facts& f) { f.lead_in_at_least(2, 0, 1); }, nullptr},
      {"lead-in at least", [](Facts& f) { f.lead_in_at_least(2, 0, 3); }, "found 2 such steps"},
      {"lead-out", [](Facts& f) { f.lead_out(-6, 0, 2, 270); }, nullptr},
      {"lead-out", [](Facts& f) { f.lead_out(-6, 0, 3, 270); }, "found step (0, 0) facing 37 into record 5"},
      {"speed at", [](Facts& f) { f.speed_at(4, 5.0, 0.01); }, nullptr},
      {"speed at", [](Facts& f) { f.speed_at(4, 4.0, 0.5); }, "the step into record 4 is 4 units long: found 5"},
      {"speed at, a fraction", [](Facts& f) { f.speed_at(4, 4.5, 0.1); }, "is 4.5 units long: found 5"},
      {"speed at record 1", [](Facts& f) { f.speed_at(1, 2.0, 0.5); }, "found no step into record 1"},
      {"mean speed", [](Facts& f) { f.mean_speed(1, 3, 2.0, 0.01); }, nullptr},
      {"mean speed", [](Facts& f) { f.mean_speed(1, 4, 2.0, 0.1); }, "found 3"},
      {"repeated", [](Facts& f) { f.repeated(4); }, nullptr},
      {"repeated", [](Facts& f) { f.repeated(3); }, "record 4 repeats record 3: found (0, 10) facing 90 then (3, 14)"},
      {"enters the field", [](Facts& f) { f.enters_field_at(3); }, nullptr},
      {"enters the field", [](Facts& f) { f.enters_field_at(4); }, "found record 3 at (0, 10)"},
      {"leaves the field", [](Facts& f) { f.leaves_field_after(5); }, nullptr},
      {"leaves the field", [](Facts& f) { f.leaves_field_after(4); }, "found record 5 at (3, 14)"},
      {"same start", [](Facts& f) { f.same_start_as(SizeClass::small, 3, 4); }, nullptr},
      {"same start, beyond the other's end", [](Facts& f) { f.same_start_as(SizeClass::small, 3, 5); },
       "found no record 5 in small 3, which holds only 4 records"},
      {"same start, no such track", [](Facts& f) { f.same_start_as(SizeClass::small, 9, 5); },
       "found no track small 9"},
      {"exact image", [=](Facts& f) { f.image_of(SizeClass::small, 2, mirror, 5); }, nullptr},
      {"exact image, breaking at record 6", [=](Facts& f) { f.image_of(SizeClass::small, 2, mirror, 6); },
       "the first 6 records are an exact image of small 2 mirrored about x = 568: found (-3, 14) facing 270 "
       "against (-64, 14) facing 270 at record 6"},
      {"exact image, beyond the end", [=](Facts& f) { f.image_of(SizeClass::small, 2, mirror, 8); },
       "found (-3, 14) facing 270 against (-64, 14) facing 270 at record 6"},
      {"exact image, a nudged record", [=](Facts& f) { f.image_of(SizeClass::small, 4, mirror, 5); }, "at record 2"},
      {"near image", [=](Facts& f) { f.near_image_of(SizeClass::small, 4, mirror, 5, 1.0, 3); }, nullptr},
      {"near image, 3 degrees off", [=](Facts& f) { f.near_image_of(SizeClass::small, 4, mirror, 5, 1.0, 2); },
       "the first 5 records lie within 1 unit and 2 degrees of the image of small 4 mirrored about x = 568: "
       "found (3, 14) facing 37 against (3, 14) facing 34 at record 4"},
      {"near image, a unit off first", [=](Facts& f) { f.near_image_of(SizeClass::small, 4, mirror, 5, 0.5, 2); },
       "at record 2"},
      {"near image, shorter than the relation",
       [=](Facts& f) { f.near_image_of(SizeClass::small, 2, mirror, 9, 99, 180); },
       "found no record 7 in small 2, which holds only 6 records"},
      {"same start, beyond the track's own end", [](Facts& f) { f.same_start_as(SizeClass::small, 1, 8); },
       "found no record 8: the track holds only 7 records"},
      {"a fact of its own", [](Facts& f) { f.holds("no record faces 0", [](auto) { return std::nullopt; }); }, nullptr},
      {"a fact of its own",
       [](Facts& f) {
         // A returned string means the fact failed, and its text lands after "found" in the
         // message; nullopt, as in the case before, means it held.
         f.holds("every record faces 90", [](auto) -> std::optional<std::string> { return "record 4"; });
       },
       "small 1: every record faces 90: found record 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object per case keeps the facts of earlier cases out of this one's failures.
    Facts facts(SizeClass::small, 1);
    c.fact(facts);
    // The span views the single object as a list of one, without copying it.
    const std::vector<std::string> failures = check_facts(std::span(&facts, 1), kSource);
    if (c.found == nullptr) {
      EXPECT_THAT(failures, testing::IsEmpty());
    } else {
      // This has to be an ASSERT, as failures[0] below would read past the end of an empty list.
      // When it fails it leaves the whole test, so the remaining cases are not run.
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_THAT(failures[0], testing::StartsWith("small 1: "));
      EXPECT_THAT(failures[0], testing::HasSubstr(c.found));
    }
  }
}

TEST(Conformance, EveryFailingFactOfEveryTrackIsOneLine) {
  Facts one(SizeClass::small, 1);
  // The calls chain on one object. Length 7 and facing 90 at record 1 are true of kTrack, so two
  // of the four facts are left to fail.
  one.length(7).length(8).rotation(1, 90).position(2, 0, 0);
  // kSource holds no small 9, so the expected line speaks of the missing track and not of its
  // length.
  Facts missing(SizeClass::small, 9);
  missing.length(7);
  const std::vector<Facts> all = {one, missing};
  // ElementsAre also fixes the order: tracks as listed, and within a track the facts as they were
  // stated.
  EXPECT_THAT(check_facts(all, kSource),
              testing::ElementsAre("small 1: 8 records: found 7", "small 1: record 2 is at (0, 0): found (-2, 10)",
                                   "small 9: no track"));
}

TEST(Conformance, AHalfTurnImageNamesItsCentre) {
  // 249 turned half a turn is 69; the relation is stated per pair with its centre.
  const std::vector<TrackPoint> a = {{1255, 777, 249, kAux}, {1252, 776, 249, kAux}};
  // A half turn takes (x, y) to (1134 - x, 644 - y), so (1255, 777) goes to (-121, -133) and
  // (1252, 776) to (-118, -132).
  const std::vector<TrackPoint> b = transformed(a, Transform::half_turn(567, 322));
  // Checks the transform against numbers worked out by hand first, since the rest of the test
  // builds its expectation on b.
  ASSERT_EQ(b[0], (TrackPoint{-121, -133, 69, kAux}));
  Facts facts(SizeClass::small, 1);
  // Track 1 is the image and track 2 the original. A half turn undoes itself, so the same centre
  // serves in either direction.
  facts.image_of(SizeClass::small, 2, Transform::half_turn(567, 322), 2);
  EXPECT_THAT(check_facts(std::span(&facts, 1), source_of({{1, b}, {2, a}})), testing::IsEmpty());
  std::vector<TrackPoint> broken = b;
  // One degree on one record, with the positions untouched, shows that an exact image compares
  // facings as well as places.
  broken[1].rotation = 70;
  EXPECT_THAT(check_facts(std::span(&facts, 1), source_of({{1, broken}, {2, a}})),
              testing::ElementsAre("small 1: the first 2 records are an exact image of small 2 turned half a turn "
                                   "about (567, 322): found (-118, -132) facing 70 against (-118, -132) facing 69 at "
                                   "record 2"));
}

TEST(Conformance, AFolderFactSeesEveryCataloguedTrackInOrder) {
  // Every small track is kTrack moved right by its ID, so each one's first record names it.
  std::map<std::int32_t, std::vector<TrackPoint>> tracks;
  // kTrack starts at x = -4, so the track with a given ID starts at ID - 4, which is what the
  // first folder fact states.
  for (const std::int32_t id : catalogue(SizeClass::small)) tracks[id] = transformed(kTrack, Transform::shift(id, 0));
  std::vector<std::int32_t> seen;
  Facts folder = Facts::about_folder(SizeClass::small);
  // The callback gets the whole folder at once and writes to `seen` by reference, so `seen` grows
  // with each run of the fact.
  folder.folder_holds("each track starts 4 units left of its ID", [&](std::span<const FolderTrack> all) {
    std::optional<std::string> found;
    for (const FolderTrack& t : all) {
      seen.push_back(t.id);
      // Keeps the first mismatch but goes on looping, because an early return would leave `seen`
      // short of the later tracks.
      if (t.records.front().x != t.id - 4 && !found) found = "small " + std::to_string(t.id);
    }
    return found;
  });
  // Meant to fail: each track is a shifted copy of kTrack with 7 records, so the first one looked
  // at, small 101, is reported.
  folder.folder_holds("no track holds 7 records", [](std::span<const FolderTrack> all) -> std::optional<std::string> {
    for (const FolderTrack& t : all) {
      if (t.records.size() == 7) return "small " + std::to_string(t.id) + " holds 7";
    }
    return std::nullopt;
  });
  EXPECT_THAT(check_facts(std::span(&folder, 1), source_of(tracks)),
              testing::ElementsAre("small folder: no track holds 7 records: found small 101 holds 7"));
  const auto ids = catalogue(SizeClass::small);
  // Compared before the next check_facts call, since another run of the first fact would append to
  // `seen` again.
  EXPECT_THAT(seen, testing::ElementsAreArray(ids.begin(), ids.end()));

  // With one catalogued track gone, both facts report the gap. The second would otherwise have
  // named small 101, so the missing track takes the place of the fact's own answer.
  tracks.erase(30054);
  EXPECT_THAT(check_facts(std::span(&folder, 1), source_of(tracks)),
              testing::ElementsAre("small folder: each track starts 4 units left of its ID: found no track small 30054",
                                   "small folder: no track holds 7 records: found no track small 30054"));
}

TEST(Conformance, ALibraryFactSeesBothFoldersAndAFailureNamesItsFile) {
  // Both folders hold the same tracks here: kTrack moved right by the ID.
  const TrackSource both = [](SizeClass, std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    return transformed(kTrack, Transform::shift(id, 0));
  };
  std::vector<std::string> seen;
  Facts library = Facts::about_library("authoring/facts/library.cpp");
  library.library_holds("no track starts right of x 40000", [&](std::span<const LibraryTrack> all) {
    std::optional<std::string> found;
    for (const LibraryTrack& t : all) {
      seen.push_back(track_name(t.size, t.id));
      // A start right of 40000 needs an ID above 40004. big 50001 starts at 49997 and is the first
      // such track met, so it is the one named.
      if (t.records.front().x > 40000 && !found) found = track_name(t.size, t.id);
    }
    return found;
  });
  EXPECT_EQ(library.scope(), Facts::Scope::library);
  // The file given to about_library leads the line, followed by the scope and then the fact.
  EXPECT_THAT(check_facts(std::span(&library, 1), both),
              testing::ElementsAre("authoring/facts/library.cpp: library: no track starts right of x 40000: found "
                                   "big 50001"));
  // Stops the test on a wrong count before front() and back() are read. Those two then show that
  // the big tracks come before the small ones.
  ASSERT_EQ(seen.size(), catalogue(SizeClass::big).size() + catalogue(SizeClass::small).size());
  EXPECT_EQ(seen.front(), "big " + std::to_string(catalogue(SizeClass::big).front()));
  EXPECT_EQ(seen.back(), "small " + std::to_string(catalogue(SizeClass::small).back()));

  // The same file prefix is expected for a single track, here with an empty source so that the
  // line is the short one for a missing track.
  Facts track(SizeClass::small, 1, "authoring/facts/small/example.cpp");
  track.length(3);
  EXPECT_THAT(check_facts(std::span(&track, 1), source_of({})),
              testing::ElementsAre("authoring/facts/small/example.cpp: small 1: no track"));
}

TEST(Conformance, EveryRegisteredFactNamesTheFileThatStatesIt) {
  // An empty registry would pass, as the loop only judges the entries it is given.
  for (const Facts& f : registered_facts()) {
    SCOPED_TRACE(f.file());
    EXPECT_THAT(f.file(), testing::StartsWith("authoring/facts/"));
  }
}

TEST(NumberText, WritesNumbersAsTheTextDoes) {
  // At most two decimals are written, without trailing zeros: 2.834 gives 2.83 and -226.0 gives
  // -226. A small negative number that rounds to nothing gives 0 with no minus sign.
  const std::pair<double, std::string_view> cases[] = {{-226.0, "-226"},  {2.834, "2.83"}, {0.5, "0.5"},
                                                       {0.05, "0.05"},    {-0.004, "0"},   {1664.0, "1664"},
                                                       {-13.27, "-13.27"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(number_text(v), text) << v;
}

}  // namespace
}  // namespace reef::authoring

// The stated relations between small tracks, on the shipped modules: the exact pairs record for record, and the
// relation facts naming the pair and the first record that breaks them when one member is changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/conformance.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// Every shipped small track, read once.
const std::map<std::int32_t, std::vector<TrackPoint>>& shipped_small() {
  static const auto tracks = [] {
    ModuleLoader loader(REEF_SOURCE_DIR);
    TrackLibrary library(loader);
    std::map<std::int32_t, std::vector<TrackPoint>> all;
    for (const std::int32_t id : catalogue(SizeClass::small)) {
      const FoundTrack found = library.find(SizeClass::small, id);
      if (found) all[id].assign(found->points().begin(), found->points().end());
    }
    return all;
  }();
  return tracks;
}

const std::vector<TrackPoint>& shipped(std::int32_t id) {
  static const std::vector<TrackPoint> none;
  const auto it = shipped_small().find(id);
  return it == shipped_small().end() ? none : it->second;
}

TEST(ShippedRelations, ExactPairsAreImagesRecordForRecord) {
  struct Pair {
    std::int32_t base, image;
    Transform t;
    std::size_t records;
    UpAs up;
    std::int32_t base_rotation, image_rotation;  // at record 1, as written
  };
  const Pair pairs[] = {
      {10023, 10027, Transform::mirror_x(568), 97, UpAs::deg360, 270, 90},
      {10024, 10028, Transform::mirror_x(569), 93, UpAs::deg360, 90, 270},
      {10026, 10029, Transform::mirror_x(569), 93, UpAs::deg360, 270, 90},
      {40001, 40002, Transform::mirror_x(569), 93, UpAs::deg360, 270, 90},
      {40003, 40004, Transform::mirror_x(568), 95, UpAs::deg360, 90, 270},
      // Facing down mirrored about a level line faces up, which 10001 writes as 0, not 360.
      {10000, 10001, Transform::mirror_y(321), 93, UpAs::deg0, 180, 0},
      // 249 + 180 - 360.
      {10015, 10016, Transform::half_turn(567, 322), 89, UpAs::deg360, 249, 69},
      {10021, 10022, Transform::half_turn(566, 321), 89, UpAs::deg360, 360, 180},
      // Members of the school keep the offsets of their starts: 11113 stays 31 right of 11101 and 5 above it.
      {11101, 11113, Transform::shift(31, 5), 93, UpAs::deg360, 180, 180},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::to_string(p.base) + " and " + std::to_string(p.image));
    const auto& base = shipped(p.base);
    const auto& image = shipped(p.image);
    ASSERT_GE(base.size(), p.records);
    ASSERT_GE(image.size(), p.records);
    EXPECT_EQ(base[0].rotation, p.base_rotation);
    EXPECT_EQ(image[0].rotation, p.image_rotation);
    const std::vector<TrackPoint> want = transformed(first(base, p.records), p.t, p.up);
    const auto [got_end, want_end] =
        std::mismatch(image.begin(), image.begin() + std::ptrdiff_t(p.records), want.begin());
    EXPECT_EQ(got_end - image.begin(), std::ptrdiff_t(p.records)) << "first differing record";
  }
}

// The relations say nothing of the records after the stated ones: the members of the school differ in length.
TEST(ShippedRelations, SchoolMembersDifferInLength) {
  std::vector<std::size_t> lengths;
  for (std::int32_t id = 11101; id <= 11115; ++id) {
    if (id == 11107) {
      EXPECT_TRUE(shipped(id).empty()) << "there is no 11107";
      continue;
    }
    lengths.push_back(shipped(id).size());
  }
  ASSERT_EQ(lengths.size(), 14u);
  std::sort(lengths.begin(), lengths.end());
  EXPECT_EQ(std::adjacent_find(lengths.begin(), lengths.end()), lengths.end());
}

// One record of one shipped track changed; the facts of another (or the same) track then name the pair and the
// first record where their relation breaks. The other member is read from the same source, not from its design.
TEST(ShippedRelations, ABrokenRelationNamesThePairAndItsFirstBrokenRecord) {
  struct Case {
    std::int32_t checked;  // the track whose facts are checked
    std::int32_t changed;  // the track one record of which is changed
    std::size_t record;
    std::int32_t dx, drot;
    const char* names;  // the other member, as the failure names it
    const char* where;
  };
  const Case cases[] = {
      {10027, 10027, 50, 1, 0, "small 10023", "at record 50"},
      {10027, 10023, 50, 1, 0, "small 10023", "at record 50"},
      {10001, 10001, 1, 0, 360, "small 10000", "at record 1"},  // 0 written as 360
      {10016, 10016, 89, 0, 1, "small 10015", "at record 89"},
      {11113, 11113, 40, 1, 0, "small 11101", "at record 40"},
      {11101, 11105, 10, 1, 0, "small 11105", "at record 10"},
      {10006, 10006, 30, 2, 0, "small 10005", "at record 30"},
      {10007, 10007, 89, 3, 0, "small 10005", "at record 89"},
      {10018, 10018, 85, 1, 0, "small 10017", "at record 85"},
      {4007, 4007, 2, 0, 1, "small 4004", "at record 2"},
      {30004, 30003, 120, 1, 0, "small 30003", "at record 120"},
      {40101, 40101, 60, 3, 0, "small 40100", "at record 60"},
      {10010, 10010, 300, 10, 0, "small 10008", "at record 300"},
      {10009, 10009, 10, 0, 1, "small 10010", "at record 10"},
      {10104, 10101, 93, 0, 1, "small 10101", "at record 93"},
      {10102, 10102, 60, 0, 1, "small 10101", "record 59"},
      {10026, 10026, 50, 20, 0, "small 10023", "at record 50"},
      {30061, 30060, 20, 1, 0, "small 30060", "at record 20"},
  };
  const std::vector<Facts> all = registered_facts();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.checked) + " with " + std::to_string(c.changed) + " changed at record " +
                 std::to_string(c.record));
    std::vector<TrackPoint> changed = shipped(c.changed);
    ASSERT_GE(changed.size(), c.record);
    changed[c.record - 1].x += c.dx;
    changed[c.record - 1].rotation += c.drot;
    const TrackSource source = [&](SizeClass size, std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
      if (size != SizeClass::small || shipped(id).empty()) return std::nullopt;
      return id == c.changed ? changed : shipped(id);
    };
    std::vector<Facts> checked;
    std::copy_if(all.begin(), all.end(), std::back_inserter(checked),
                 [&](const Facts& f) { return f.size() == SizeClass::small && f.id() == c.checked; });
    EXPECT_THAT(check_facts(checked, source),
                testing::Contains(testing::AllOf(testing::HasSubstr(c.names), testing::HasSubstr(c.where))));
  }
}

}  // namespace
}  // namespace reef::authoring

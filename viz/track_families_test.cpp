#include "viz/track_families.hpp"

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace reef::viz {
namespace {

TEST(TrackFamilies, PutEveryCatalogueTrackInExactlyOneGroup) {
  std::map<std::pair<SizeClass, std::int32_t>, int> seen;
  for (const TrackGroup& g : track_groups()) {
    SCOPED_TRACE(std::string(g.family) + " " + std::string(g.part));
    EXPECT_TRUE(std::is_sorted(g.ids.begin(), g.ids.end()));
    for (std::int32_t id : g.ids) {
      EXPECT_TRUE(in_catalogue(g.size, id)) << id;
      ++seen[{g.size, id}];
    }
  }
  for (SizeClass size : kSizeClasses)
    for (std::int32_t id : catalogue(size)) {
      EXPECT_EQ((seen[{size, id}]), 1) << size_class_name(size) << ' ' << id;
      const TrackGroup* g = track_group(size, id);
      ASSERT_NE(g, nullptr) << size_class_name(size) << ' ' << id;
      EXPECT_EQ(g->size, size);
    }
}

TEST(TrackFamilies, HoldTheFamiliesAtTheirSizes) {
  // Members per family, and a family's parts stand together under one title.
  std::map<std::pair<SizeClass, std::string>, std::size_t> members;
  std::vector<std::pair<SizeClass, std::string>> order;
  std::map<std::string, std::string> title;
  for (const TrackGroup& g : track_groups()) {
    const std::pair<SizeClass, std::string> key{g.size, std::string(g.family)};
    if (order.empty() || order.back() != key) {
      EXPECT_EQ(std::count(order.begin(), order.end(), key), 0) << g.family << " is split";
      order.push_back(key);
    }
    members[key] += g.ids.size();
    const auto [it, added] = title.emplace(g.family, g.title);
    if (!added) {
      EXPECT_EQ(it->second, g.title);
    }
  }
  const std::map<std::pair<SizeClass, std::string>, std::size_t> expected{
      {{SizeClass::big, "level-left"}, 7},
      {{SizeClass::big, "rising-lower-left"}, 10},
      {{SizeClass::big, "falling-upper-left"}, 8},
      {{SizeClass::big, "brisk-left"}, 4},
      {{SizeClass::big, "slow"}, 6},
      {{SizeClass::big, "level-right"}, 3},
      {{SizeClass::big, "rising-lower-right"}, 3},
      {{SizeClass::big, "rising-below-right"}, 3},
      {{SizeClass::big, "falling-above-right"}, 4},
      {{SizeClass::big, "short"}, 3},
      {{SizeClass::small, "crossing"}, 71},
      {{SizeClass::small, "cruise"}, 36},
      {{SizeClass::small, "dash"}, 25},
      {{SizeClass::small, "u-turn"}, 4},
      {{SizeClass::small, "ring"}, 13},
      {{SizeClass::small, "spin"}, 3},
  };
  EXPECT_EQ(members, expected);
  EXPECT_EQ(order.front().first, SizeClass::big);
  EXPECT_EQ(order.back().first, SizeClass::small);
}

TEST(TrackFamilies, TellTracksThatShareAnIdApart) {
  struct Case {
    SizeClass size;
    std::int64_t id;
    const char* family;
    const char* part;
  };
  const Case cases[] = {
      {SizeClass::big, 30054, "short", ""},
      {SizeClass::small, 30054, "crossing", "whole crossings"},
      {SizeClass::big, 10005, "falling-upper-left", ""},
      {SizeClass::small, 10005, "cruise", "the diagonal four"},
      {SizeClass::small, 11113, "crossing", "the school"},
      {SizeClass::small, 10025, "crossing", "other crossings"},  // the longest track is a crossing at heart
      {SizeClass::small, 10105, "ring", "slow, about the centre"},
      {SizeClass::small, 10104, "spin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(size_class_name(c.size)) + " " + std::to_string(c.id));
    const TrackGroup* g = track_group(c.size, c.id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->family, c.family);
    EXPECT_EQ(g->part, c.part);
  }
  EXPECT_EQ(track_group(SizeClass::small, 11107), nullptr);
  EXPECT_EQ(track_group(SizeClass::small, 30018), nullptr);
  EXPECT_EQ(track_group(SizeClass::big, 101), nullptr);
}

// The relations the atlas offers hold over the shipped tracks: each member is the image of the first to within
// the stated tolerance, and the members of the school keep their offsets.
TEST(TrackRelations, HoldOverTheShippedTracks) {
  ModuleLoader loader(REEF_SOURCE_DIR);
  TrackLibrary library(loader);
  for (const TrackRelation& r : track_relations()) {
    SCOPED_TRACE(std::string(r.kind) + ": " + std::string(r.says));
    ASSERT_GE(r.ids.size(), 2u);
    for (std::int32_t id : r.ids) EXPECT_TRUE(in_catalogue(r.size, id)) << id;
    const FoundTrack first = library.find(r.size, r.ids[0]);
    if (!first) continue;  // a tree with tracks still to write
    const int tolerance = r.kind == std::string_view("mirror pair") || r.kind == std::string_view("parallel opening")
                              ? 0 : 1;
    for (std::size_t m = 1; m < r.ids.size(); ++m) {
      const FoundTrack other = library.find(r.size, r.ids[m]);
      if (!other) continue;
      ASSERT_GE(first.track->size(), static_cast<std::size_t>(r.records));
      ASSERT_GE(other.track->size(), static_cast<std::size_t>(r.records));
      const TrackPoint& a1 = first.track->record(1);
      const TrackPoint& b1 = other.track->record(1);
      for (std::size_t k = 1; k <= static_cast<std::size_t>(r.records); ++k) {
        const TrackPoint& a = first.track->record(k);
        const TrackPoint& b = other.track->record(k);
        // The school: the offset between the members stays that of their starts.
        const TrackPoint want = r.map == RelationMap::none && r.dx == 0 && r.dy == 0
                                    ? TrackPoint{a.x + b1.x - a1.x, a.y + b1.y - a1.y, 0, 0}
                                    : relation_image(r, a);
        EXPECT_LE(std::abs(want.x - b.x), tolerance) << r.ids[m] << " record " << k;
        EXPECT_LE(std::abs(want.y - b.y), tolerance) << r.ids[m] << " record " << k;
        if (std::abs(want.x - b.x) > tolerance || std::abs(want.y - b.y) > tolerance) break;
      }
    }
  }
}

}  // namespace
}  // namespace reef::viz

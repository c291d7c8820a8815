#include "viz/track_families.hpp"

#include "authoring/design_data.hpp"
#include "authoring/track_manifest.hpp"

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace reef::viz {
namespace {

// The relations read the rings' rows of the source tree, wherever the test program runs from.
const bool kDesignRootSet = (authoring::set_design_root(REEF_SOURCE_DIR), true);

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

TEST(TrackFamilies, ShowTheManifestsFamiliesInItsOrder) {
  // A family's parts stand together under one title, big families before small ones, in the manifest's order.
  std::vector<std::pair<SizeClass, std::string>> order;
  std::map<std::string, std::string> title;
  for (const TrackGroup& g : track_groups()) {
    const std::pair<SizeClass, std::string> key{g.size, std::string(g.family)};
    if (order.empty() || order.back() != key) {
      EXPECT_EQ(std::count(order.begin(), order.end(), key), 0) << g.family << " is split";
      order.push_back(key);
    }
    const auto [it, added] = title.emplace(g.family, g.title);
    if (!added) {
      EXPECT_EQ(it->second, g.title);
    }
  }
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front().first, SizeClass::big);
  EXPECT_EQ(order.back().first, SizeClass::small);
  std::size_t k = 0;
  for (const authoring::manifest::Group& m : authoring::manifest::current()->groups) {
    ASSERT_LT(k, track_groups().size());
    const TrackGroup& g = track_groups()[k++];
    EXPECT_EQ(std::tie(g.size, g.family, g.title, g.part), std::tie(m.size, m.family, m.title, m.part));
  }
  EXPECT_EQ(k, track_groups().size());
}

TEST(TrackFamilies, FileEachTrackWhereItsManifestRowSays) {
  // Every row, those of IDs that stand in both folders too, is found under its own size class's family and part.
  for (const authoring::manifest::Track& t : authoring::manifest::current()->tracks) {
    SCOPED_TRACE(track_name(t.size, t.id));
    const TrackGroup* g = track_group(t.size, t.id);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size, t.size);
    EXPECT_EQ(g->family, t.family);
    EXPECT_EQ(g->part, t.part);
  }
  // An ID of one folder that the other lacks is in no group of the other.
  for (const SizeClass size : kSizeClasses) {
    const SizeClass other = size == SizeClass::big ? SizeClass::small : SizeClass::big;
    for (const std::int32_t id : catalogue(other)) {
      if (!in_catalogue(size, id)) {
        EXPECT_EQ(track_group(size, id), nullptr) << size_class_name(size) << ' ' << id;
      }
    }
  }
  EXPECT_EQ(track_group(SizeClass::small, 0), nullptr);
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

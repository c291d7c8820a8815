/*
 * Checks the groups and relations of viz/track_families.hpp against the catalogue, the track
 * manifest and the shipped track records. The constant below sets the design root to the source
 * tree before any test runs, and that root is state shared by the whole program. The family tests
 * compare groups with manifest rows in both directions, and the relation test replays each map
 * record by record. The last test moves the root to an edited copy of the designs and must put it
 * back for whatever runs after it.
 */
#include "viz/track_families.hpp"

#include "authoring/conformance.hpp"
#include "viz/atlas_html.hpp"

#include "authoring/design_data.hpp"
#include "authoring/track_manifest.hpp"

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The first loop proves that no group lists an ID outside the catalogue and counts each listing;
// the second goes from the catalogue back to the groups, so a track that was left out shows as
// well as one filed twice.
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
      // A track in no group has no entry yet, so the lookup makes one with count 0 and the
      // comparison with 1 fails.
      EXPECT_EQ((seen[{size, id}]), 1) << size_class_name(size) << ' ' << id;
      const TrackGroup* g = track_group(size, id);
      ASSERT_NE(g, nullptr) << size_class_name(size) << ' ' << id;
      EXPECT_EQ(g->size, size);
    }
}

TEST(TrackFamilies, ShowTheManifestsFamiliesInItsOrder) {
  // A family's parts stand together under one title, big families before small ones, in the manifest's order.
  std::vector<std::pair<SizeClass, std::string>> order;
  // Keyed by the family alone, so a family key used in both size classes must carry the same title
  // in both.
  std::map<std::string, std::string> title;
  for (const TrackGroup& g : track_groups()) {
    const std::pair<SizeClass, std::string> key{g.size, std::string(g.family)};
    if (order.empty() || order.back() != key) {
      // A key that differs from the last one must be wholly new. An order such as crossing, ring,
      // crossing fails at the third group, because crossing was already counted once.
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
    // Stops before the index passes the last group; the comparison after the loop catches the
    // opposite case, groups that the manifest does not have.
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
    // The ID comes from the catalogue of the other size but is looked up under this one, so a
    // lookup that matched on the ID alone would return a group here and fail.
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
    // Exact kinds must match to the unit; the remaining kinds may differ by one unit in x and in
    // y.
    const int tolerance = r.kind == std::string_view("mirror pair") || r.kind == std::string_view("parallel opening")
                              ? 0 : 1;
    for (std::size_t m = 1; m < r.ids.size(); ++m) {
      const FoundTrack other = library.find(r.size, r.ids[m]);
      if (!other) continue;
      // Records count from 1 up to r.records, so both tracks must be at least that long before the
      // loop reads them.
      ASSERT_GE(first.track->size(), static_cast<std::size_t>(r.records));
      ASSERT_GE(other.track->size(), static_cast<std::size_t>(r.records));
      const TrackPoint& a1 = first.track->record(1);
      const TrackPoint& b1 = other.track->record(1);
      // With a mirror about x = 568 and no further move, a first-member record at x = 500 must
      // meet one at x = 636. Where there is neither map nor move, the distance between the two
      // first records stands in for the move: members that start 40 apart in x must stay 40 apart.
      for (std::size_t k = 1; k <= static_cast<std::size_t>(r.records); ++k) {
        const TrackPoint& a = first.track->record(k);
        const TrackPoint& b = other.track->record(k);
        // The school: the offset between the members stays that of their starts.
        const TrackPoint want = r.map == RelationMap::none && r.dx == 0 && r.dy == 0
                                    ? TrackPoint{a.x + b1.x - a1.x, a.y + b1.y - a1.y, 0, 0}
                                    : relation_image(r, a);
        EXPECT_LE(std::abs(want.x - b.x), tolerance) << r.ids[m] << " record " << k;
        EXPECT_LE(std::abs(want.y - b.y), tolerance) << r.ids[m] << " record " << k;
        // One report per pair is enough; without this a single wrong offset would fail again at
        // every later record.
        if (std::abs(want.x - b.x) > tolerance || std::abs(want.y - b.y) > tolerance) break;
      }
    }
  }
}

// A track's family stands in the manifest alone: with 50011's and 50012's families swapped there, the family facts
// hold each to its new family's opening (and find it broken) and the atlas files each under the other's heading.
TEST(TrackFamilies, FollowTheManifestWhenTwoTracksSwapFamilies) {
  namespace fs = std::filesystem;
  const fs::path tree = fs::path(testing::TempDir()) / "swapped-families";
  // A copy left by an earlier run has to go first, since the recursive copy is not told to
  // overwrite and fails on files that exist.
  fs::remove_all(tree);
  fs::create_directories(tree);
  fs::copy(fs::path(REEF_SOURCE_DIR) / "designs", tree / "designs", fs::copy_options::recursive);
  std::ifstream in(tree / "designs/tracks.toml");
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string manifest = text.str();
  const auto swap_family = [&manifest](const std::string& id, const std::string& from, const std::string& to) {
    const std::size_t row = manifest.find("id = " + id + ",");
    ASSERT_NE(row, std::string::npos) << id;
    const std::size_t at = manifest.find("family = \"" + from + "\"", row);
    // The family must stand on the same line as the ID. If it is found only in a later row, or not
    // at all, the position is not below the line's end and the check fails.
    ASSERT_LT(at, manifest.find('\n', row)) << id;
    // The 11 counts the ten characters up to and including the opening quote, plus the closing
    // quote. For "rising-below-right", 18 characters long, 29 are replaced.
    manifest.replace(at, from.size() + 11, "family = \"" + to + "\"");
  };
  swap_family("50011", "rising-below-right", "falling-above-right");
  swap_family("50012", "falling-above-right", "rising-below-right");
  // The unnamed stream closes at the end of this statement, so the edited manifest is complete on
  // disk before the root moves to it.
  std::ofstream(tree / "designs/tracks.toml") << manifest;

  // The track records keep coming from the source tree throughout; only the manifest's filing
  // differs after the switch.
  ModuleLoader loader(REEF_SOURCE_DIR);
  TrackLibrary library(loader);
  const authoring::TrackSource shipped = [&](SizeClass size, std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    const FoundTrack found = library.find(size, id);
    if (!found) return std::nullopt;
    return std::vector<TrackPoint>(found->points().begin(), found->points().end());
  };
  // Collects the facts anew on each call, so the same lambda serves before and after the switch of
  // root.
  const auto family_facts = [&] {
    std::vector<authoring::Facts> facts;
    for (authoring::Facts& f : authoring::registered_facts())
      if (f.scope() == authoring::Facts::Scope::folder && f.size() == SizeClass::big) facts.push_back(std::move(f));
    return authoring::check_facts(facts, shipped);
  };
  const auto gallery = [&] {
    AtlasContents c;
    for (const std::int32_t id : {50011, 50012}) c.tracks.push_back({SizeClass::big, id, library.find(SizeClass::big, id).track});
    std::ostringstream page;
    write_atlas_html(page, c);
    return page.str();
  };
  // Nothing may be broken beforehand, otherwise the messages expected later could not be put down
  // to the swap.
  ASSERT_THAT(family_facts(), testing::IsEmpty());
  const TrackGroup* below = track_group(SizeClass::big, 50011);
  const TrackGroup* above = track_group(SizeClass::big, 50012);
  ASSERT_TRUE(below && above);
  // Copied into strings because the groups are cleared and rebuilt when another manifest is read,
  // after which the pointers above no longer hold.
  const std::string below_title(below->title), above_title(above->title);
  EXPECT_THAT(gallery(), testing::HasSubstr("aria-label=\"big 50011, " + below_title + ","));

  authoring::set_design_root(tree);
  EXPECT_EQ(track_group(SizeClass::big, 50011)->family, "falling-above-right");
  EXPECT_EQ(track_group(SizeClass::big, 50012)->family, "rising-below-right");
  const std::string page = gallery();
  EXPECT_THAT(page, testing::HasSubstr("aria-label=\"big 50011, " + above_title + ","));
  EXPECT_THAT(page, testing::HasSubstr("aria-label=\"big 50012, " + below_title + ","));
  // A superset, because the swap may break further facts of the two families; only these two
  // messages are required.
  EXPECT_THAT(family_facts(),
              testing::IsSupersetOf({testing::AllOf(testing::HasSubstr("falling-above-right: "),
                                                    testing::HasSubstr("found 50011 faces ")),
                                     testing::AllOf(testing::HasSubstr("rising-below-right: "),
                                                    testing::HasSubstr("found 50012 faces "))}));
  // Only EXPECT checks stand between the switch and this line, so a failed one still gets here; an
  // ASSERT would return early and leave later tests on the swapped tree.
  authoring::set_design_root(REEF_SOURCE_DIR);
  EXPECT_EQ(track_group(SizeClass::big, 50011)->family, "rising-below-right");
}

}  // namespace
}  // namespace reef::viz

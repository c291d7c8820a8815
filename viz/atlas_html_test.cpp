#include "viz/atlas_html.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace reef::viz {
namespace {

PlotTrack track_of(SizeClass size, std::int64_t id, std::vector<TrackPoint> points) {
  return {size, id, std::make_shared<const TrackSet>(std::move(TrackSet::from_points(std::move(points))).value())};
}

std::string atlas(const AtlasContents& c) {
  std::ostringstream out;
  write_atlas_html(out, c);
  return out.str();
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Says what is missing without echoing a whole page into the failure.
testing::AssertionResult has(const std::string& page, const std::string& what) {
  if (page.find(what) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the page lacks " << what;
}

std::vector<TrackPoint> spin_at_centre() {
  std::vector<TrackPoint> p;
  for (int i = 0; i < 30; ++i) p.push_back({568, 320, 360 - i / 2, -2});
  return p;
}

AtlasContents two_tracks() {
  AtlasContents c;
  c.tracks.push_back(track_of(SizeClass::big, 10014, {{-379, 455, 90, -2}, {-373, 455, 90, -2}, {-367, 456, 89, -2}}));
  c.tracks.push_back(track_of(SizeClass::small, 10101, spin_at_centre()));
  c.kinds.push_back({3, {{0, 20, 22}}});
  c.kinds.push_back({4, {{1, 28, 22}, {0, -13, 20}}});
  return c;
}

TEST(AtlasHtml, IsOnePageThatLoadsNothing) {
  const std::string page = atlas(two_tracks());
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  // The script and style are inside the page, and nothing refers to another file or address.
  EXPECT_FALSE(atlas_asset("atlas.js").empty());
  EXPECT_FALSE(atlas_asset("atlas.css").empty());
  EXPECT_TRUE(has(page, std::string(atlas_asset("atlas.js"))));
  EXPECT_TRUE(has(page, std::string(atlas_asset("atlas.css"))));
  // The one source set is the picture exported from the page, an image of its own drawing in a data address.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(\b(src|srcset|action)\s*=(?!\s*'data:image/svg\+xml))")));
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(<link[^>]+rel="stylesheet")")));
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(\b(fetch|XMLHttpRequest|import)\s*\()")));
  // The only address is the SVG namespace, which names and fetches nothing.
  std::string rest = std::regex_replace(page, std::regex("http://www\\.w3\\.org/2000/svg"), "");
  EXPECT_FALSE(std::regex_search(rest, std::regex(R"(https?://|//[a-z0-9.-]+\.[a-z]{2,}/)")));
  EXPECT_EQ(count(page, "<script"), 2u);
  EXPECT_EQ(count(page, "</script>"), 2u);
}

TEST(AtlasHtml, GroupsTheGalleryBySizeClassAndFamily) {
  AtlasContents c = two_tracks();
  c.tracks.push_back(track_of(SizeClass::small, 11113, {{616, 931, 180, -2}, {616, 929, 180, -2}}));
  c.tracks.push_back(track_of(SizeClass::small, 99999, {{0, 0, 90, -2}}));
  const std::string page = atlas(c);
  EXPECT_EQ(count(page, "<button type=\"button\" class=\"thumb\""), 4u);
  // Out of the catalogue of each size class, and of both.
  const std::size_t big = catalogue(SizeClass::big).size(), small = catalogue(SizeClass::small).size();
  EXPECT_TRUE(has(page, "4 of " + std::to_string(big + small) + " tracks"));
  EXPECT_TRUE(has(page, "1 of " + std::to_string(big) + " tracks"));
  EXPECT_TRUE(has(page, "3 of " + std::to_string(small) + " tracks"));
  // Families in their usual order with the named parts under them; a track the families do not list comes last.
  std::vector<std::string> order;
  const std::regex heading(R"re(<h3>([^<]+) <|<h4>([^<]+) <|data-id="(\d+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), heading); it != std::sregex_iterator(); ++it)
    order.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].matched ? "- " + (*it)[2].str() : (*it)[3].str());
  EXPECT_THAT(order, testing::ElementsAre("Short crossings", "10014", "Crossings", "- the school", "11113", "Spins",
                                          "10101", "Unlisted", "99999"));
  EXPECT_TRUE(has(page, "<a href=\"#small-crossing\">small: Crossings (1)</a>"));
  EXPECT_TRUE(has(page, "id=\"big-short\""));
  EXPECT_TRUE(has(page, "aria-label=\"small 11113, Crossings, the school, 2 records\""));
  EXPECT_TRUE(has(page, "\"family\":\"Crossings\",\"part\":\"the school\""));
}

TEST(AtlasHtml, CarriesRecordsAsStepsAndTheHitShapes) {
  const std::string page = atlas(two_tracks());
  // First record as it stands, each later one as the difference from the one before.
  EXPECT_TRUE(has(page, "\"x\":[-379,6,6],\"y\":[455,0,1],\"r\":[90,90,89]"));
  EXPECT_TRUE(has(page, "\"x\":[568,0,0,"));
  EXPECT_TRUE(has(page, "{\"kind\":4,\"circles\":[[1,28,22],[0,-13,20]],\"big\":false}"));
  // aux once where every record has the same, as on every shipped track.
  EXPECT_TRUE(has(page, "\"r\":[90,90,89],\"aux\":-2"));
  EXPECT_TRUE(has(page, "\"catalogue\":{\"big\":[10001,"));
}

TEST(AtlasHtml, EscapesWhatItIsToldAboutUnreadableModules) {
  AtlasContents c = two_tracks();
  c.problems.push_back("small 102: res/x:1:1: expected '}', saw </script><b>");
  c.missing.push_back("big 10001");
  c.kinds.clear();
  c.kinds_note = "no <table>";
  const std::string page = atlas(c);
  EXPECT_TRUE(has(page, "saw &lt;/script&gt;&lt;b&gt;"));
  EXPECT_TRUE(has(page, "no &lt;table&gt;"));
  EXPECT_TRUE(has(page, "big 10001"));
  EXPECT_EQ(count(page, "</script>"), 2u);
}

TEST(AtlasHtml, CarriesEachTracksLintFindingsFactsAndTheNamedRelations) {
  AtlasContents c = two_tracks();
  c.kinds.push_back({18, {{0, 72, 30}}, true});
  c.notes.push_back({{{2, "step", "a step of 6.1 units after steps of 6 \"exactly\""}},
                     {{"record 1 is (-379, 455) facing 90", true, "", 0},
                      {"records 1 to 3 face 90", false, "facing 89 at record 3", 3}}});
  const std::string page = atlas(c);
  EXPECT_TRUE(has(page, "\"lint\":[{\"record\":2,\"rule\":\"step\",\"message\":\"a step of 6.1 units after steps of "
                        "6 \\\"exactly\\\"\"}]"));
  EXPECT_TRUE(has(page, "\"facts\":[{\"says\":\"record 1 is (-379, 455) facing 90\",\"held\":true,\"found\":\"\","
                        "\"record\":0},{\"says\":\"records 1 to 3 face 90\",\"held\":false,\"found\":\"facing 89 at "
                        "record 3\",\"record\":3}]"));
  // The second track has no notes: it carries none, rather than an empty list that would read as clean.
  EXPECT_EQ(count(page, "\"lint\":"), 1u);
  EXPECT_TRUE(has(page, "{\"kind\":18,\"circles\":[[0,72,30]],\"big\":true}"));
  EXPECT_TRUE(has(page, "{\"size\":\"small\",\"kind\":\"mirror pair\",\"says\":\"mirror about x = 568\","
                        "\"ids\":[10023,10027],\"records\":97,\"map\":\"mirror-x\",\"a\":568,\"b\":0,\"dx\":0,\"dy\":0}"));
  EXPECT_TRUE(has(page, "\"kind\":\"the school\""));
  EXPECT_TRUE(has(page, "id=\"search\""));
}

}  // namespace
}  // namespace reef::viz

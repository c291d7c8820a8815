// The track manifest as the tool reads it: the shipped file against the runtime's catalogue compiled from it and
// the designs that stand where its rows say, and the reader on small manifests, good and faulty.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <reef/tracks/catalogue.hpp>

#include "authoring/design_data.hpp"
#include "authoring/registry.hpp"
#include "authoring/track_manifest.hpp"

namespace reef::authoring {
namespace {

using Pair = std::pair<SizeClass, std::int32_t>;

// Function-local statics read the shipped file once, on the first call. A failed read is reported
// in every test that calls this, and the caller then gets an empty manifest rather than a
// dereferenced error, so the test can run on to its own checks.
const manifest::Manifest& shipped() {
  static const Result<manifest::Manifest> read = manifest::read(REEF_SOURCE_DIR);
  if (!read) ADD_FAILURE() << read.error().to_string();
  static const manifest::Manifest none;
  return read ? *read : none;
}

TEST(TrackManifest, IsTheCatalogueOfEachFolder) {
  // The catalogue is compiled from the manifest when the libraries are built; the tool reads it as it runs.
  for (const SizeClass size : kSizeClasses) {
    const auto listed = catalogue(size);
    // Comparing vectors checks the order as well as the ids: the same ids in another order fail
    // too.
    EXPECT_EQ(std::vector<std::int32_t>(listed.begin(), listed.end()), shipped().ids(size)) << size_class_name(size);
  }
}

TEST(TrackManifest, ListsTracksBySizeClassThenId) {
  // The order a designer looks a row up in: the reading keeps the file's order where the file keeps this one.
  std::vector<std::uint32_t> lines;
  for (const manifest::Track& t : shipped().tracks) lines.push_back(t.at.line);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST(TrackManifest, SaysWhereEachDesignStands) {
  set_design_root(REEF_SOURCE_DIR);
  const std::vector<std::string> files = design_files();
  std::map<Pair, std::string> compiled;
  // Keyed by size class and id together, since the same id may stand in both classes.
  for (const DesignEntry& d : compiled_designs()) compiled[{d.size, d.id}] = d.file;
  for (const manifest::Track& t : shipped().tracks) {
    SCOPED_TRACE(track_name(t.size, t.id));
    const auto it = compiled.find({t.size, t.id});
    // The binary search needs design_files() to give its paths in sorted order. A row whose design
    // is among them is laid out from that file, so a compiled design of the same track would be a
    // second one.
    if (std::binary_search(files.begin(), files.end(), t.design)) {
      // The message is evaluated only when the check fails, which is when `it` points at an entry;
      // reading it->second is therefore valid there.
      EXPECT_EQ(it, compiled.end()) << "laid out from " << t.design << " and compiled in " << it->second;
    } else if (it == compiled.end()) {
      ADD_FAILURE() << "the row names " << t.design << ", no design is there";
    } else {
      EXPECT_EQ(it->second, t.design);
    }
    // Matched entries are taken out, so what remains after the loop is the compiled designs that
    // no row names.
    if (it != compiled.end()) compiled.erase(it);
  }
  for (const auto& [pair, file] : compiled)
    ADD_FAILURE() << track_name(pair.first, pair.second) << ": designed in " << file << ", without a row in "
                  << manifest::kFile;
  // The loops above walk the rows and the compiled designs. The count also covers what designs()
  // holds beyond these.
  EXPECT_EQ(designs().size(), shipped().tracks.size());
}

constexpr std::string_view kFamilies = R"(
families = [
  {size = "big",   key = "open", title = "Open"},
  {size = "small", key = "parted", title = "Parted", parts = ["one, first", "two"]},
]
)";

// The rows of `tracks` (a line each, from line 2), then the families unless `rest` stands instead.
std::string manifest_of(const std::string& rows, std::string_view rest = kFamilies) {
  return "tracks = [\n" + rows + "]\n" + std::string(rest);
}

TEST(TrackManifest, ReadsRowsInAnyOrderIntoSizeClassThenId) {
  // The part with a comma inside its quotes must stay one text, and the note after the first row
  // must be skipped.
  const Result<manifest::Manifest> m = manifest::parse(manifest_of(
      R"(  {size = "small", id = 12, family = "parted", part = "one, first", design = "designs/a.toml"},  # note
  {size = "big", id = 7, family = "open", design = "designs/a.toml", added = true},
  {size = "small", id = 3, family = "parted", part = "two", design = "designs/b.toml"},
)"));
  ASSERT_TRUE(m) << m.error().to_string();
  EXPECT_EQ(m->ids(SizeClass::big), std::vector<std::int32_t>{7});
  EXPECT_EQ(m->ids(SizeClass::small), (std::vector<std::int32_t>{3, 12}));
  const manifest::Track* seven = m->find(SizeClass::big, 7);
  ASSERT_NE(seven, nullptr);
  EXPECT_TRUE(seven->added);
  EXPECT_EQ(seven->at.line, 3u);
  EXPECT_FALSE(m->find(SizeClass::small, 12)->added);
  EXPECT_EQ(m->find(SizeClass::small, 12)->part, "one, first");
  // Id 7 stands in the big class alone; a search in the other class must not find it.
  EXPECT_EQ(m->find(SizeClass::small, 7), nullptr);
  // A family without parts gives one group and one with parts gives a group for each part: "open"
  // makes one and "parted" two, in the order of the file.
  ASSERT_EQ(m->groups.size(), 3u);
  EXPECT_EQ(m->groups[2].part, "two");
  EXPECT_EQ(m->groups[0].title, "Open");
}

TEST(TrackManifest, SaysWhereAFaultyManifestIsWrong) {
  const std::string big7 = R"(  {size = "big", id = 7, family = "open", design = "designs/a.toml"},)" "\n";
  struct Case {
    std::string text;
    std::string said;
  };
  // An unknown field is placed at its name, a missing one at the brace that opens the row, and a
  // wrong value at the value itself: in the first rows `id` starts at column 18 and its value at
  // column 23.
  const Case cases[] = {
      {manifest_of(R"(  {size = "big", id = 8, family = "open", design = "designs/a.toml", colour = "red"},)" "\n"),
       "designs/tracks.toml:2:70: a track: colour: unknown field; the fields are size, id, family, design, part, added"},
      {manifest_of(R"(  {size = "big", id = 8, family = "open"},)" "\n"),
       "designs/tracks.toml:2:3: a track: design: missing"},
      {manifest_of(R"(  {size = "big", id = "8", family = "open", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:23: a track: id: expected a whole number from 1 to 999999999, saw a text"},
      {manifest_of(R"(  {size = "big", id = 1234567890, family = "open", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:23: a track: id: expected a whole number from 1 to 999999999, saw 1234567890"},
      {manifest_of(R"(  {size = "huge", id = 8, family = "open", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:11: a track: size: expected \"big\" or \"small\", saw \"huge\""},
      {manifest_of(R"(  {size = "small", id = 8, family = "open", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:37: small 8: family: expected one of \"parted\", saw \"open\""},
      {manifest_of(R"(  {size = "small", id = 8, family = "parted", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:3: small 8: part: expected one of \"one, first\", \"two\", saw \"\""},
      {manifest_of(R"(  {size = "big", id = 8, family = "open", part = "two", design = "designs/a.toml"},)" "\n"),
       "designs/tracks.toml:2:50: big 8: part: the big family \"open\" has no parts, saw \"two\""},
      {manifest_of(R"(  {size = "big", id = 8, family = "open", design = "designs/../../etc/passwd"},)" "\n"),
       "designs/tracks.toml:2:52: big 8: design: expected a file of the tree, from its root, saw "
       "\"designs/../../etc/passwd\""},
      {manifest_of(R"(  {size = "big", id = 8, family = "open", design = "/etc/passwd"},)" "\n"),
       "designs/tracks.toml:2:52: big 8: design: expected a file of the tree, from its root, saw \"/etc/passwd\""},
      {manifest_of(R"(  {size = "big", id = 8, family = "open", design = "designs/a.toml", added = 1},)" "\n"),
       "designs/tracks.toml:2:78: big 8: added: expected true or false, saw a whole number"},
      {manifest_of(big7 + "  {size = \"small\", id = 7, family = \"parted\", part = \"two\", design = \"a.toml\"},\n" + big7),
       "designs/tracks.toml:4:3: big 7: stands twice (first on line 2)"},
      {manifest_of(big7, "families = [\n  {size = \"big\", key = \"open\", title = \"Open\", parts = \"one\"},\n]\n"),
       "designs/tracks.toml:5:56: a family: parts: expected an array of texts, saw a text"},
      {manifest_of(big7, "families = [\n  {size = \"big\", key = \"open\", title = \"Open\"},\n  {size = \"big\", key = "
                         "\"open\", title = \"Again\"},\n]\n"),
       "designs/tracks.toml:6:24: a family: key: the big family \"open\" stands twice"},
      {manifest_of(big7, "families = [\n  {size = \"big\", key = \"Open\", title = \"Open\"},\n]\n"),
       "designs/tracks.toml:5:24: a family: key: expected lower-case letters, digits and '-', saw \"Open\""},
      {manifest_of(big7, ""), "designs/tracks.toml:1:1: families: expected an array of rows, saw none"},
      {manifest_of(big7, std::string(kFamilies) + "[[track]]\nid = 3\n"),
       "designs/tracks.toml:9:3: track: unknown field; the fields are tracks, families"},
      {manifest_of("  {size = \"big\", id = 08, family = \"open\", design = \"designs/a.toml\"},\n"),
       "designs/tracks.toml:2:25: "},
      {"tracks = [\n" + big7 + std::string(kFamilies), "designs/tracks.toml:4:3: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<manifest::Manifest> m = manifest::parse(c.text);
    // An assertion rather than an expectation, because error() below may be asked only of a result
    // that failed.
    ASSERT_FALSE(m);
    // Only the start is compared, so the last two cases, which break the TOML syntax itself, can
    // fix the place and leave the wording after it open.
    EXPECT_THAT(m.error().to_string(), testing::StartsWith(c.said));
  }
}

TEST(TrackManifest, ATreeWithoutOneHasNone) {
  const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "no-manifest";
  // No error if the directory is left from an earlier run. Nothing is put in it, so the read finds
  // no manifest.
  std::filesystem::create_directories(empty);
  const Result<manifest::Manifest> m = manifest::read(empty);
  ASSERT_FALSE(m);
  // The kind of the error, not just its text, sets a missing manifest apart from a faulty one.
  EXPECT_EQ(m.error().kind, ErrorKind::not_found);
  EXPECT_THAT(m.error().to_string(), testing::StartsWith("designs/tracks.toml: no track manifest under "));
}

}  // namespace
}  // namespace reef::authoring

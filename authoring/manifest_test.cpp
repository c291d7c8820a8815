// The track manifest against what is built from it: read by a full TOML reader it says what the build's reader
// made of it, the runtime's catalogue is its rows, and each row's design stands where the row says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <toml++/toml.h>

#include "authoring/registry.hpp"
#include "authoring/track_manifest.hpp"
#include <reef/tracks/catalogue.hpp>

namespace reef::authoring {
namespace {

using Pair = std::pair<SizeClass, std::int32_t>;

const toml::table& manifest_file() {
  static const toml::parse_result parsed =
      toml::parse_file((std::filesystem::path(REEF_SOURCE_DIR) / manifest::kFile).string());
  if (!parsed) ADD_FAILURE() << manifest::kFile << ": " << parsed.error().description();
  static const toml::table empty;
  return parsed ? parsed.table() : empty;
}

std::string text_at(const toml::table& row, std::string_view key) { return row[key].value_or(std::string()); }

TEST(TrackManifest, ReadsAsTheBuildReadIt) {
  const toml::array* tracks = manifest_file()["tracks"].as_array();
  ASSERT_NE(tracks, nullptr);
  ASSERT_EQ(tracks->size(), std::size(manifest::kTracks));
  for (std::size_t k = 0; k < tracks->size(); ++k) {
    const toml::table* row = (*tracks)[k].as_table();
    ASSERT_NE(row, nullptr) << "row " << k;
    const manifest::Track& built = manifest::kTracks[k];
    SCOPED_TRACE(track_name(built.size, built.id));
    EXPECT_EQ(text_at(*row, "size"), size_class_name(built.size));
    EXPECT_EQ((*row)["id"].value_or(std::int64_t{0}), built.id);
    EXPECT_EQ(text_at(*row, "family"), built.family);
    EXPECT_EQ(text_at(*row, "part"), built.part);
    EXPECT_EQ(text_at(*row, "design"), built.design);
  }

  std::vector<std::tuple<std::string, std::string, std::string, std::string>> groups;
  const toml::array* families = manifest_file()["families"].as_array();
  ASSERT_NE(families, nullptr);
  for (const toml::node& node : *families) {
    const toml::table& family = *node.as_table();
    const toml::array* parts = family["parts"].as_array();
    const auto group = [&](std::string part) {
      groups.emplace_back(text_at(family, "size"), text_at(family, "key"), text_at(family, "title"), std::move(part));
    };
    if (!parts) group("");
    for (std::size_t p = 0; parts && p < parts->size(); ++p) group((*parts)[p].value_or(std::string()));
  }
  ASSERT_EQ(groups.size(), std::size(manifest::kGroups));
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const manifest::Group& g = manifest::kGroups[k];
    EXPECT_EQ(groups[k], std::make_tuple(std::string(size_class_name(g.size)), std::string(g.family),
                                         std::string(g.title), std::string(g.part)));
  }
}

TEST(TrackManifest, ListsTracksBySizeClassThenId) {
  // The order a designer looks a row up in, and the order the catalogue lists them.
  const auto key = [](const manifest::Track& t) { return Pair(t.size, t.id); };
  EXPECT_TRUE(std::is_sorted(std::begin(manifest::kTracks), std::end(manifest::kTracks),
                             [&](const auto& a, const auto& b) { return key(a) < key(b); }));
}

TEST(TrackManifest, IsTheCatalogueOfEachFolder) {
  for (const SizeClass size : kSizeClasses) {
    std::vector<std::int32_t> rows;
    for (const manifest::Track& t : manifest::kTracks)
      if (t.size == size) rows.push_back(t.id);
    const auto listed = catalogue(size);
    EXPECT_EQ(std::vector<std::int32_t>(listed.begin(), listed.end()), rows) << size_class_name(size);
  }
}

TEST(TrackManifest, SaysWhereEachDesignStands) {
  std::map<Pair, std::string> registered;
  for (const DesignEntry& d : designs()) registered[{d.size, d.id}] = d.file;
  for (const manifest::Track& t : manifest::kTracks) {
    const auto it = registered.find({t.size, t.id});
    if (it == registered.end()) {
      ADD_FAILURE() << track_name(t.size, t.id) << ": the manifest's row names " << t.design << ", no design is there";
      continue;
    }
    EXPECT_EQ(it->second, t.design) << track_name(t.size, t.id);
    registered.erase(it);
  }
  for (const auto& [pair, file] : registered)
    ADD_FAILURE() << track_name(pair.first, pair.second) << ": designed in " << file << ", without a row in "
                  << manifest::kFile;
}

}  // namespace
}  // namespace reef::authoring

/*
 * Checks the module text from three sides: against a literal, by reading it back into a TrackSet,
 * and by generating a designed track twice. The last two tests go through the registry, one with
 * the first design it lists and one with an ID that has no design.
 */
#include "authoring/writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <reef/modules/reader.hpp>
#include <reef/tracks/track_set.hpp>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

TEST(Writer, WritesTheCanonicalLayout) {
  // Rotations 360 and 0 are both here because the writer must keep them apart, though they face
  // the same way.
  const std::vector<TrackPoint> records = {{-336, 47, 90, -2}, {1664, -472, 360, -2}, {0, 0, 0, -2}};
  // The first line ends in a blank; one record per line, each followed by a comma, the last one too.
  EXPECT_EQ(track_module_text(records),
            "local TrackSet = \n"
            "{\n"
            "    {-336,47,90,-2},\n"
            "    {1664,-472,360,-2},\n"
            "    {0,0,0,-2},\n"
            "}\n"
            "return TrackSet\n");
}

TEST(Writer, TextReadsBackAsTheSameRecords) {
  // The coordinates reach both ends of the 32-bit range; the lowest is written as a subtraction
  // because 2147483648 alone does not fit an int.
  const std::vector<TrackPoint> records = {{-504, 1114, 1, -2}, {2147483647, -2147483647 - 1, 359, -2}};
  const auto module = read_module("res/t", track_module_text(records));
  ASSERT_TRUE(module) << module.error().message;
  ASSERT_TRUE(module->returned());
  const auto set = TrackSet::from_table(*module->returned());
  ASSERT_TRUE(set) << set.error().message;
  EXPECT_THAT(set->points(), testing::ElementsAreArray(records));
}

TEST(Writer, GeneratesTheSameBytesEveryTime) {
  const std::vector<DesignEntry> all = designs();
  ASSERT_FALSE(all.empty());
  const DesignEntry& d = all.front();
  const auto built = built_track(d.size, d.id);
  ASSERT_TRUE(built) << built.error().message;
  const Result<std::string> first = generated_module(d.size, d.id);
  ASSERT_TRUE(first) << first.error().message;
  // The expected text comes from the records built separately above, so this ties the generated
  // module to both the registry and the writer.
  EXPECT_EQ(*first, track_module_text(*built));
  EXPECT_EQ(*generated_module(d.size, d.id), *first);
  EXPECT_EQ(track_file("root", d.size, d.id), std::filesystem::path("root") / (*track_module_path(d.size, d.id) + ".cfg"));
}

TEST(Writer, ReportsWhatItCannotGenerate) {
  // Relies on 999999 having no design among the big tracks.
  const Result<std::string> undesigned = generated_module(SizeClass::big, 999999);
  ASSERT_FALSE(undesigned);
  EXPECT_THAT(undesigned.error().message, testing::HasSubstr("big 999999: expected a row in designs/tracks.toml, saw none"));
}

}  // namespace
}  // namespace reef::authoring

#include "authoring/writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <reef/modules/reader.hpp>
#include <reef/tracks/track_set.hpp>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of its own under the system's temporary folder, removed again at the end of the test. The random part
// keeps test runs of several build trees at once apart.
class TempRoot {
 public:
  explicit TempRoot(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("reef_writer_test_" + name + "_" + std::to_string(std::random_device{}()))) {
    std::filesystem::remove_all(path_);
  }
  ~TempRoot() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(Writer, WritesTheCanonicalLayout) {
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
  TempRoot a("a"), b("b");
  ASSERT_TRUE(generate_track(a.path(), d.size, d.id));
  ASSERT_TRUE(generate_track(b.path(), d.size, d.id));
  const std::filesystem::path file = track_file(a.path(), d.size, d.id);
  EXPECT_EQ(file, a.path() / (*track_module_path(d.size, d.id) + ".cfg"));
  const std::string first = file_text(file);
  EXPECT_EQ(first, track_module_text(*built));
  EXPECT_EQ(first, file_text(track_file(b.path(), d.size, d.id)));
  // Writing again over the file leaves the same bytes.
  ASSERT_TRUE(generate_track(a.path(), d.size, d.id));
  EXPECT_EQ(file_text(file), first);
}

TEST(Writer, ReportsWhatItCannotGenerate) {
  TempRoot root("errors");
  const Status undesigned = generate_track(root.path(), SizeClass::big, 999999);
  ASSERT_FALSE(undesigned);
  EXPECT_THAT(undesigned.error().message, testing::HasSubstr("big 999999: expected a design"));
  EXPECT_FALSE(std::filesystem::exists(track_file(root.path(), SizeClass::big, 999999)));

  // A plain file where the track folder should be.
  const DesignEntry d = designs().front();
  std::filesystem::create_directories(root.path());
  std::ofstream(root.path() / "res") << "in the way";
  const Status blocked = generate_track(root.path(), d.size, d.id);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().kind, ErrorKind::io);
}

}  // namespace
}  // namespace reef::authoring

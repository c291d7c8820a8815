/*
 * Checks the two folders' ID lists against listings written out here, and the conversions between
 * size text, IDs and module paths. The expected IDs are typed as short runs, which expand turns
 * into single numbers before they are compared or looked up. The order test carries the others:
 * both the binary search behind in_catalogue and the set intersection below give right answers
 * only on ascending lists.
 */
#include <reef/tracks/catalogue.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace reef {
namespace {

using testing::ElementsAreArray;

// The catalogue as the track list writes it: runs joined by an en dash, both ends included.
std::vector<std::int32_t> expand(std::string_view listing) {
  std::vector<std::int32_t> ids;
  std::istringstream in{std::string(listing)};
  std::string item;
  while (std::getline(in, item, ',')) {
    // The en dash is three bytes in UTF-8, which is why the second number starts at dash + 3.
    const std::size_t dash = item.find("\xe2\x80\x93");
    // Without a dash, substr(0, npos) takes the whole item. stoi skips the blank left after each
    // comma, so " 30017" reads as 30017.
    const std::int32_t first = std::stoi(item.substr(0, dash));
    const std::int32_t last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 3));
    for (std::int32_t id = first; id <= last; ++id) ids.push_back(id);
  }
  return ids;
}

TEST(Catalogue, ListsEachFolderInAscendingOrder) {
  // The IDs come from the track manifest (the authoring tests hold the two to each other); the lookup needs them
  // ascending and each once.
  for (const SizeClass size : kSizeClasses) {
    const auto ids = catalogue(size);
    EXPECT_FALSE(ids.empty()) << size_class_name(size);
    // greater_equal stops at the first neighbours where the left is not smaller, so a repeated ID
    // fails just as a falling one does.
    EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end())
        << "strictly ascending: " << size_class_name(size);
    for (const std::int32_t id : ids) EXPECT_TRUE(in_catalogue(size, id)) << size_class_name(size) << ' ' << id;
  }
}

TEST(Catalogue, FifteenIdsStandInBothFolders) {
  const auto big = catalogue(SizeClass::big);
  const auto small = catalogue(SizeClass::small);
  std::vector<std::int32_t> both;
  std::set_intersection(big.begin(), big.end(), small.begin(), small.end(), std::back_inserter(both));
  // The runs hold 5 and 6 IDs and four stand alone, which makes the fifteen.
  EXPECT_THAT(both, ElementsAreArray(expand("10001–10005, 10011–10016, 30017, 30023, 30054, 30056")));
}

TEST(Catalogue, GapsAreInNeitherOrOnlyTheOtherFolder) {
  struct Case {
    SizeClass size;
    std::string_view ids;
  };
  const Case absent[] = {
      {SizeClass::big, "10006–10010, 30024–30049, 50006–50010, 50017–50026, 101, 4007, 30000, 30057, 40001"},
      {SizeClass::small, "10103, 11107, 30008–30016, 30018–30022, 30024–30049, 30050–30053, 30055, 50001, 20000"},
  };
  for (const Case& c : absent) {
    for (const std::int32_t id : expand(c.ids)) {
      EXPECT_FALSE(in_catalogue(c.size, id)) << size_class_name(c.size) << " " << id;
    }
  }
  // The two large values are 10001 plus and minus 2^32. Narrowed to 32 bits, both would become
  // 10001, which stands in both folders, so they show that the lookup keeps the full width.
  for (const std::int64_t odd : {0LL, -101LL, 4294977297LL, -4294957295LL}) {
    EXPECT_FALSE(in_catalogue(SizeClass::big, odd)) << odd;
    EXPECT_FALSE(in_catalogue(SizeClass::small, odd)) << odd;
  }
  // These IDs are in the other folder's absent list above: a gap in one folder says nothing about
  // the other.
  EXPECT_TRUE(in_catalogue(SizeClass::small, 10006));
  EXPECT_TRUE(in_catalogue(SizeClass::small, 30000));
  EXPECT_TRUE(in_catalogue(SizeClass::big, 30008));
}

TEST(Catalogue, ModulePathIsTheFolderAndTheDecimalDigits) {
  struct Case {
    SizeClass size;
    std::int64_t id;
    std::string_view path;
  };
  const Case cases[] = {
      {SizeClass::small, 101, "res/GameReefHuntRes/config/track/small/101"},
      {SizeClass::big, 51001, "res/GameReefHuntRes/config/track/big/51001"},
      {SizeClass::big, 10014, "res/GameReefHuntRes/config/track/big/10014"},
      {SizeClass::big, 7, "res/GameReefHuntRes/config/track/big/7"},  // formed whether listed or not
      {SizeClass::small, 30008, "res/GameReefHuntRes/config/track/small/30008"},
  };
  for (const Case& c : cases) EXPECT_EQ(track_module_path(c.size, c.id), c.path);
  for (const std::int64_t id : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{-10014}, INT64_MIN}) {
    EXPECT_EQ(track_module_path(SizeClass::big, id), std::nullopt) << id << " is no track ID";
  }
}

TEST(Catalogue, SizeClassTextIsExactlyBigOrSmall) {
  EXPECT_EQ(parse_size_class("big"), SizeClass::big);
  EXPECT_EQ(parse_size_class("small"), SizeClass::small);
  for (const std::string_view other : {"", "Big", "BIG", "Small", " big", "big ", "smal", "medium", "big/..", "bigsmall"}) {
    EXPECT_EQ(parse_size_class(other), std::nullopt) << '"' << other << '"';
  }
  using namespace std::string_view_literals;
  // The sv literal keeps the NUL, giving four characters; built from a plain C string, the view
  // would end at "big" and parse.
  EXPECT_EQ(parse_size_class("big\0"sv), std::nullopt);
  for (const SizeClass size : kSizeClasses) EXPECT_EQ(parse_size_class(size_class_name(size)), size);
}

}  // namespace
}  // namespace reef

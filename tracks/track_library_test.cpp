/*
 * Drives TrackLibrary over in-memory content that counts its reads, then over the modules in the
 * source tree. The read count shows whether an answer came from the content or from what the
 * library or its loader already held. A find ends in one of three ways: a track, no track with the
 * loader's error, or no track and no error for a pair that is not listed. The shipped cases pass
 * over modules that are not on disk, so they judge only what is there.
 */
#include <reef/tracks/track_library.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

// A track module of `records` records starting at (x, y) facing `rotation` and stepping (+1, 0).
std::string track_text(int x, int y, int rotation, int records) {
  std::string text = "local TrackSet = \n{\n";
  for (int i = 0; i < records; ++i) {
    text += "{" + std::to_string(x + i) + "," + std::to_string(y) + "," + std::to_string(rotation) + ",-2},\n";
  }
  return text + "}\nreturn TrackSet\n";
}

// Content that counts its reads, so that a test can see whether a find touched any file.
class CountingReader final : public ContentReader {
 public:
  void add(SizeClass size, std::int64_t id, std::string text) {
    // The dereference needs a positive ID, since track_module_path gives nothing for zero or
    // below.
    memory_.add(module_file(*track_module_path(size, id)), std::move(text));
  }
  Result<std::string> read_file(std::string_view relative_path, std::size_t max_bytes) const override {
    // Counted before the lookup, so an attempt to read a file that is not there counts as well.
    ++reads;
    return memory_.read_file(relative_path, max_bytes);
  }
  // Mutable because read_file is const, yet has to count.
  mutable int reads = 0;

 private:
  MemoryReader memory_;
};

// The order of the members matters: the loader is built from the content and the library from the
// loader, and they are destroyed in reverse. The content is held by a shared pointer, so a test
// can add files after the loader has been made.
struct Library {
  std::shared_ptr<CountingReader> content = std::make_shared<CountingReader>();
  ModuleLoader loader{content};
  TrackLibrary library{loader};
};

TEST(TrackLibrary, FindsATrackOnceAndSharesIt) {
  Library lib;
  lib.content->add(SizeClass::big, 10014, track_text(-379, 455, 90, 3));
  const FoundTrack first = lib.library.find(SizeClass::big, 10014);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first.load_error);
  ASSERT_EQ(first->size(), 3u);
  EXPECT_EQ(first->front(), (TrackPoint{-379, 455, 90, -2}));
  EXPECT_EQ(first->back(), (TrackPoint{-377, 455, 90, -2}));

  const FoundTrack again = lib.library.find(SizeClass::big, 10014);
  const FoundTrack by_text = lib.library.find("big", 10014);
  // Pointers are compared here, not records: equal records in a second TrackSet would fail.
  EXPECT_EQ(again.track, first.track);  // the same TrackSet, not a copy
  EXPECT_EQ(by_text.track, first.track);
  // Three finds, one read: the first stores the track under its size and ID, and the text overload
  // parses "big" and looks under the same key.
  EXPECT_EQ(lib.content->reads, 1);
  // Only the records are kept: the loader does not hold the module's value tree on top of them.
  EXPECT_FALSE(lib.loader.is_loaded(*track_module_path(SizeClass::big, 10014)));
}

TEST(TrackLibrary, GivenItsOwnListingFindsTheTracksItLists) {
  // A data tree's own list of tracks: a pair the catalogue lacks is found, a catalogued pair it lacks is not.
  Library lib;
  lib.content->add(SizeClass::small, 7, track_text(604, 930, 180, 3));
  lib.content->add(SizeClass::big, 10014, track_text(-379, 455, 90, 3));
  ASSERT_FALSE(in_catalogue(SizeClass::small, 7));
  // The file is there, but a library without a listing of its own goes by the catalogue, which
  // lacks this pair.
  EXPECT_FALSE(lib.library.find(SizeClass::small, 7));
  // The listing replaces the catalogue instead of adding to it, which is why big 10014 is not
  // found below although it is catalogued and its file exists.
  TrackLibrary own(lib.loader, RecordPositions::dropped,
                   [](SizeClass size, std::int64_t id) { return size == SizeClass::small && id == 7; });
  const FoundTrack found = own.find(SizeClass::small, 7);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->front(), (TrackPoint{604, 930, 180, -2}));
  // Taken after the successful find, so that the comparison below sees only reads made for the
  // unlisted pair.
  const int reads = lib.content->reads;
  const FoundTrack unlisted = own.find(SizeClass::big, 10014);
  EXPECT_FALSE(unlisted);
  EXPECT_FALSE(unlisted.load_error);
  EXPECT_EQ(lib.content->reads, reads);  // no file touched for a pair the listing lacks
}

TEST(TrackLibrary, KeepsWhereEachRecordStandsOnlyWhenAsked) {
  Library lib;
  lib.content->add(SizeClass::big, 10014, track_text(-379, 455, 90, 3));
  // Positions are dropped unless asked for, and the pointer is then null even though the track was
  // found.
  EXPECT_EQ(lib.library.find(SizeClass::big, 10014).positions, nullptr);

  // A second library on the same loader: the setting belongs to the library, and so does the store
  // of found tracks.
  TrackLibrary with_positions(lib.loader, RecordPositions::kept);
  const FoundTrack found = with_positions.find(SizeClass::big, 10014);
  ASSERT_TRUE(found);
  ASSERT_NE(found.positions, nullptr);
  EXPECT_EQ(*found.positions, (std::vector<SourcePos>{{3, 1}, {4, 1}, {5, 1}}));  // each record's opening brace
  EXPECT_EQ(with_positions.find(SizeClass::big, 10014).positions, found.positions);  // kept, not read again
  // One read for each library. The loader kept nothing after the first, so the second had to read
  // the module again; its own second find then came from its store.
  EXPECT_EQ(lib.content->reads, 2);
  EXPECT_FALSE(lib.loader.is_loaded(*track_module_path(SizeClass::big, 10014)));
  EXPECT_EQ(with_positions.find(SizeClass::big, 10006).positions, nullptr);  // no track, no positions
}

TEST(TrackLibrary, AModuleTheLoaderKeptBeforeStaysKept) {
  Library lib;
  lib.content->add(SizeClass::small, 101, track_text(5, 5, 180, 2));
  const std::string path = *track_module_path(SizeClass::small, 101);
  // A plain load leaves the module in the loader, unlike the library's own load, which asks it to
  // keep nothing.
  ASSERT_TRUE(lib.loader.load(path));
  EXPECT_TRUE(lib.library.find(SizeClass::small, 101));
  EXPECT_TRUE(lib.loader.is_loaded(path));
  // The one read is the load above; the find made no other. Nor may it drop a module that somebody
  // else had the loader keep.
  EXPECT_EQ(lib.content->reads, 1);
}

TEST(TrackLibrary, TheTwoFoldersAreIndependentUnderOneId) {
  Library lib;
  lib.content->add(SizeClass::big, 10001, track_text(-336, 47, 90, 4));
  lib.content->add(SizeClass::small, 10001, track_text(-44, -80, 0, 2));
  const FoundTrack big = lib.library.find(SizeClass::big, 10001);
  const FoundTrack small = lib.library.find(SizeClass::small, 10001);
  ASSERT_TRUE(big);
  ASSERT_TRUE(small);
  // The store is keyed by size and ID together; keyed by ID alone, the second find would return
  // the big track.
  EXPECT_NE(big.track, small.track);
  EXPECT_EQ(big->front(), (TrackPoint{-336, 47, 90, -2}));
  EXPECT_EQ(small->front(), (TrackPoint{-44, -80, 0, -2}));
  EXPECT_EQ(big->size(), 4u);
  EXPECT_EQ(small->size(), 2u);
}

TEST(TrackLibrary, PairsOutsideTheCatalogueAreNoTrackWithoutTouchingAFile) {
  Library lib;
  // A file under an unlisted pair does not make it a track, and a missing ID is never looked for in the other folder.
  lib.content->add(SizeClass::big, 10006, track_text(0, 0, 90, 2));
  lib.content->add(SizeClass::small, 30008, track_text(0, 0, 90, 2));
  lib.content->add(SizeClass::small, 10006, track_text(0, 0, 90, 2));
  struct Case {
    std::string_view size;
    std::int64_t id;
  };
  // The first five pairs are not listed, the next three IDs are zero, negative or beyond 32 bits,
  // and the last four texts are not exactly "big" or "small", a trailing blank included.
  const Case cases[] = {{"big", 10006},  {"big", 30000},    {"small", 10103}, {"small", 11107}, {"small", 30008},
                        {"big", 0},      {"small", -101},   {"big", 4294977297LL},
                        {"Big", 10014},  {"medium", 10014}, {"", 101},        {"small ", 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + std::to_string(c.id));
    const FoundTrack found = lib.library.find(c.size, c.id);
    EXPECT_FALSE(found);
    EXPECT_FALSE(found.load_error);  // plain "no such track"
  }
  // The listing and the size text are checked before any path is formed, so all twelve finds end
  // without a read.
  EXPECT_EQ(lib.content->reads, 0);
  // Shows that the content does serve files, so the zero above comes from the refusals and not
  // from a reader that nobody could have reached.
  EXPECT_TRUE(lib.library.find("small", 10006));
}

TEST(TrackLibrary, AModuleThatCannotBeReadIsNoTrackWithTheLoadersError) {
  struct Case {
    std::int64_t id;
    std::string text;  // empty: no file at all
    ErrorKind kind;
    SourcePos at;
    std::string_view says;
  };
  // One row for each way to fail: no file, a table left open at the end of the text, a record of
  // three values, and a module that sets a global and returns nothing. The open table is reported
  // at 4:1, where the text ends, and names the brace at 2:1. An empty position stands for an error
  // that belongs to no place in the text.
  const Case cases[] = {
      {101, "", ErrorKind::not_found, {}, "no such file"},
      {102, "local TrackSet = \n{\n{1,2,3,-2},\n", ErrorKind::syntax, {4, 1}, "to close '{' at 2:1"},
      {103, "local TrackSet = {\n{1,2,3},\n}\nreturn TrackSet\n", ErrorKind::invalid_value, {2, 1}, "record 1"},
      {104, "TrackSet = {\n{1,2,3,-2},\n}\n", ErrorKind::invalid_value, {}, "sets a global"},
  };
  Library lib;
  for (const Case& c : cases) {
    if (!c.text.empty()) lib.content->add(SizeClass::small, c.id, c.text);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The direct read into the track reports no reason when it fails; the library then goes
    // through the value tree, and the kind, position and text checked below come from there.
    const FoundTrack found = lib.library.find(SizeClass::small, c.id);
    EXPECT_FALSE(found);
    ASSERT_TRUE(found.load_error);
    EXPECT_EQ(found.load_error->kind, c.kind);
    EXPECT_TRUE(tests::error_is(*found.load_error, c.at, c.says, *track_module_path(SizeClass::small, c.id)));
  }
  // A failure is not kept: once the module can be read, the track is found.
  lib.content->add(SizeClass::small, 101, track_text(5, 5, 180, 2));
  EXPECT_TRUE(lib.library.find(SizeClass::small, 101));
}

// EXPECT_DEATH runs the statement in a child process and matches its stderr against a regular
// expression, which is why the brackets in the message are escaped.
TEST(TrackLibraryDeathTest, ReachingTheTrackOfNoTrackEndsTheProgramWithAMessage) {
  const FoundTrack none;
  EXPECT_DEATH((void)none->size(), "the track was reached, but no track was found; ask `if \\(found\\)` first");
  EXPECT_DEATH((void)(*none).size(), "no track was found");
  // The positions are left out and so are null. With a load error present, the message goes on
  // after a colon with the error's path, line, column and text.
  const FoundTrack unreadable{nullptr, Error{ErrorKind::syntax, "res/t", {3, 4}, "expected ','"}};
  EXPECT_DEATH((void)unreadable->front(), "no track was found: res/t:3:4: expected ','");
}

TEST(TrackLibrary, AFoundTrackOutlivesItsLibrary) {
  std::shared_ptr<const TrackSet> kept;
  {
    Library lib;
    lib.content->add(SizeClass::big, 51001, track_text(1419, -93, 300, 2));
    // Only the shared pointer is copied out. The library, loader and content are all gone at the
    // end of the block, so the records must belong to the TrackSet itself.
    kept = lib.library.find(SizeClass::big, 51001).track;
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->front(), (TrackPoint{1419, -93, 300, -2}));
}

// The shipped tracks are being written folder by folder; each case runs once its modules are in place.
bool shipped(SizeClass size, std::int64_t id) {
  // Looks on disk under the source root, without the loader, so a module that exists but cannot be
  // read still counts as shipped and fails its test instead of being skipped.
  return std::filesystem::exists(std::filesystem::path(REEF_SOURCE_DIR) / module_file(*track_module_path(size, id)));
}

TEST(ShippedTracks, SharedIdsNameDifferentTracksInTheTwoFolders) {
  if (!shipped(SizeClass::big, 10001) || !shipped(SizeClass::small, 10001)) GTEST_SKIP() << "10001 not shipped yet";
  ModuleLoader loader(REEF_SOURCE_DIR);
  TrackLibrary library(loader);
  const FoundTrack big = library.find(SizeClass::big, 10001);
  const FoundTrack small = library.find(SizeClass::small, 10001);
  // The streamed text is evaluated only when the assertion fails. A listed pair without a track
  // carries an error, so the dereference holds there; on success load_error is empty and is not
  // touched.
  ASSERT_TRUE(big) << big.load_error->to_string();
  ASSERT_TRUE(small) << small.load_error->to_string();
  EXPECT_EQ(big->front().x, -336);
  EXPECT_EQ(big->front().y, 47);
  EXPECT_EQ(big->front().rotation, 90);
  EXPECT_EQ(small->front().x, -44);
  EXPECT_EQ(small->front().y, -80);
  EXPECT_EQ(small->front().rotation, 0);
}

TEST(ShippedTracks, BothVersionsOf30054OpenAlikeAndDifferInLength) {
  if (!shipped(SizeClass::big, 30054) || !shipped(SizeClass::small, 30054)) GTEST_SKIP() << "30054 not shipped yet";
  ModuleLoader loader(REEF_SOURCE_DIR);
  TrackLibrary library(loader);
  const FoundTrack big = library.find(SizeClass::big, 30054);
  const FoundTrack small = library.find(SizeClass::small, 30054);
  ASSERT_TRUE(big) << big.load_error->to_string();
  ASSERT_TRUE(small) << small.load_error->to_string();
  EXPECT_EQ(big->size(), 200u);
  EXPECT_EQ(small->size(), 231u);
  for (const FoundTrack* t : {&big, &small}) {
    EXPECT_EQ((*t)->front().x, 380);
    EXPECT_EQ((*t)->front().y, -168);
    // Records count from 1, so 35 steps of (5, 4) cover records 1 to 36, from (380, -168) to (555,
    // -28) in both versions.
    for (std::size_t r = 1; r <= 35; ++r) {
      EXPECT_EQ((*t)->record(r + 1).x - (*t)->record(r).x, 5) << r;
      EXPECT_EQ((*t)->record(r + 1).y - (*t)->record(r).y, 4) << r;
    }
  }
}

TEST(ShippedTracks, EveryShippedModuleOfTheCatalogueReadsAsATrack) {
  ModuleLoader loader(REEF_SOURCE_DIR);
  TrackLibrary library(loader);
  // Counts the modules found on disk, so that a tree without any is reported as skipped and not as
  // passed.
  int present = 0;
  for (const SizeClass size : kSizeClasses) {
    for (const std::int32_t id : catalogue(size)) {
      if (!shipped(size, id)) continue;
      ++present;
      const FoundTrack found = library.find(size, id);
      EXPECT_TRUE(found) << size_class_name(size) << " " << id << ": " << found.load_error->to_string();
    }
  }
  if (present == 0) GTEST_SKIP() << "no track shipped yet";
}

TEST(ShippedTracks, EachReadsStraightIntoItsTrackAsThroughTheValueTree) {
  // A library that keeps positions reads every track through the value tree; one that does not, straight.
  ModuleLoader straight_loader(REEF_SOURCE_DIR), tree_loader(REEF_SOURCE_DIR);
  // Each library has a loader of its own, so neither can be served a module that the other one
  // read.
  TrackLibrary straight(straight_loader), tree(tree_loader, RecordPositions::kept);
  for (const SizeClass size : kSizeClasses) {
    for (const std::int32_t id : catalogue(size)) {
      if (!shipped(size, id)) continue;
      const FoundTrack a = straight.find(size, id), b = tree.find(size, id);
      ASSERT_TRUE(a && b) << size_class_name(size) << " " << id;
      EXPECT_TRUE(std::ranges::equal(a->points(), b->points())) << size_class_name(size) << " " << id;
      // Beyond the object itself the track holds exactly its records, with no spare capacity left
      // over from reading them one after another.
      EXPECT_EQ(a->bytes_held() - sizeof(TrackSet), a->size() * sizeof(TrackPoint));
    }
  }
}

}  // namespace
}  // namespace reef

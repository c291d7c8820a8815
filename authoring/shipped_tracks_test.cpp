// The committed track modules against their designs, their stated facts and the shape rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/conformance.hpp"
#include "authoring/design_data.hpp"
#include "authoring/lint.hpp"
#include "authoring/registry.hpp"
#include "authoring/writer.hpp"

namespace reef::authoring {
namespace {

// Modules are read under the same root that the designs are set to below, so both sides of each
// comparison come from one tree.
std::filesystem::path source_root() { return REEF_SOURCE_DIR; }

// The designs that are data are those of the source tree, wherever the tests are run from.
const bool kDesignRootSet = (set_design_root(REEF_SOURCE_DIR), true);

// Reads in binary mode so that line endings reach the byte-for-byte comparison untranslated. A
// file that cannot be opened gives nothing, which keeps it apart from an empty file, whose text is
// an empty string.
std::optional<std::string> file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string name(SizeClass size, std::int32_t id) {
  return std::string(size_class_name(size)) + " " + std::to_string(id);
}

// Problems are gathered over all designs and checked once at the end, so one run names every track
// that needs attention instead of stopping at the first.
TEST(ShippedTracks, EveryDesignIsCommittedExactlyAsItGenerates) {
  std::vector<std::string> problems;
  for (const DesignEntry& d : designs()) {
    const auto built = built_track(d.size, d.id);
    if (!built) {
      problems.push_back(built.error().message);
      // A design that does not build has no text to compare, so its own error is the only problem
      // noted for it.
      continue;
    }
    const auto committed = file_text(track_file(source_root(), d.size, d.id));
    if (!committed) {
      problems.push_back(name(d.size, d.id) + ": designed but no module is committed; run reef gen");
    } else if (*committed != track_module_text(*built)) {
      problems.push_back(name(d.size, d.id) + ": the committed module differs from what its design generates");
    }
  }
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The reverse of the test above: it starts from the files on disk, which a walk over the designs
// would not notice if their design were gone.
TEST(ShippedTracks, EveryCommittedModuleHasADesign) {
  std::vector<std::string> orphans;
  for (const SizeClass size : kSizeClasses) {
    const auto folder = source_root() / track_folder(size);
    // A size class may have no folder; directory_iterator would throw on a missing one.
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::int32_t> designed;
    for (const DesignEntry& d : designs(size)) designed.push_back(d.id);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string stem = entry.path().stem().string();
      // IDs are compared as text, so a file named 7 matches design 7, but 07 or a name that is no
      // number counts as an orphan.
      const bool has_design =
          std::any_of(designed.begin(), designed.end(), [&](std::int32_t id) { return std::to_string(id) == stem; });
      if (!has_design) orphans.push_back(entry.path().lexically_relative(source_root()).string());
    }
  }
  EXPECT_TRUE(orphans.empty()) << "modules without a design: " << ::testing::PrintToString(orphans);
}

TEST(ShippedTracks, HoldEveryStatedFact) {
  ModuleLoader loader(source_root());
  TrackLibrary library(loader);
  // Adapts the library to the lookup the facts ask for, handing out a copy of the points. A track
  // with no module and one that cannot be read both come back as nothing here; the shape test
  // below tells them apart.
  const TrackSource shipped = [&](SizeClass size, std::int32_t id) -> std::optional<std::vector<TrackPoint>> {
    const FoundTrack found = library.find(size, id);
    if (!found) return std::nullopt;
    return std::vector<TrackPoint>(found->points().begin(), found->points().end());
  };
  const std::vector<Facts> facts = registered_facts();
  const std::vector<std::string> failures = check_facts(facts, shipped);
  EXPECT_TRUE(failures.empty()) << failures.size() << " facts fail:\n" << ::testing::PrintToString(failures);
}

// Every module the library finds keeps the shape rules; a catalogue ID with no module yet is left to the design
// tests, but a module that cannot be read fails here.
TEST(ShippedTracks, KeepTheShapeRules) {
  ModuleLoader loader(source_root());
  TrackLibrary library(loader);
  std::ostringstream findings;
  // Counts the tracks really checked. With a wrong root no module would be found, the findings
  // would stay empty and the test would pass without having looked at anything.
  std::size_t linted = 0;
  for (const SizeClass size : kSizeClasses) {
    for (const std::int32_t id : catalogue(size)) {
      const FoundTrack found = library.find(size, id);
      if (!found) {
        // Only a load error of another kind than not_found is a finding; a module that is simply
        // absent is passed over.
        if (found.load_error && found.load_error->kind != ErrorKind::not_found) {
          findings << name(size, id) << ": unreadable: " << found.load_error->to_string() << '\n';
        }
        continue;
      }
      ++linted;
      const LintReport report = lint_track(size, id, found->points());
      // Clean reports print nothing, so empty findings at the end mean that no track broke a rule.
      if (!report.clean()) print_report(findings, report, false);
    }
  }
  EXPECT_GT(linted, 0u);
  EXPECT_TRUE(findings.str().empty()) << findings.str();
}

}  // namespace
}  // namespace reef::authoring

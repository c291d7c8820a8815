#include "tools/reef/nearest_word.hpp"

#include <gtest/gtest.h>

namespace reef::cli {
namespace {

TEST(NearestWord, OffersTheWordASlipCameFromAndNothingForAnotherWord) {
  const std::vector<std::string> commands = {"check", "dump", "list", "play", "plot", "track", "lint", "gen"};
  struct Case {
    std::string_view typed;
    std::optional<std::string> near;
  };
  const Case cases[] = {
      {"chek", "check"},                                   // a letter dropped
      {"checkk", "check"},                                 // one added
      {"lsit", "list"},                                    // two neighbours swapped
      {"trakc", "track"},   {"frobnicate", std::nullopt},  // nothing like it
      {"pla", "play"},      {"plo", "plot"},
      {"pl", std::nullopt},  // two letters from both play and plot: no guess
      {"x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(nearest_word(c.typed, commands), c.near);
  }
}

}  // namespace
}  // namespace reef::cli

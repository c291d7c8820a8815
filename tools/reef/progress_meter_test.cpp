/*
 * Checks the text of the progress line against a table of counts, times and widths. No meter is
 * constructed, so the results depend on neither a terminal nor the clock.
 */
#include "tools/reef/progress_meter.hpp"

#include <gtest/gtest.h>

namespace reef::cli {
namespace {

TEST(ProgressLine, SaysDoneOfTotalTheRateAndTheTimeLeftWithinTheWidth) {
  struct Case {
    std::uint64_t done, total;
    double seconds;
    std::size_t width;
    std::string_view line;
  };
  // The times left exercise each unit: 10 of 1,000 in 10 s is 1 a second, leaving 990 s, or 17
  // min. With a total of 0 there is no percentage, and no time left as done is already past it.
  const Case cases[] = {
      {57, 203, 1.5, 100, "gen: 57/203 tracks (28%), 38.0 tracks/s, about 4 s left"},
      {0, 203, 0.5, 100, "gen: 0/203 tracks (0%)"},                    // no rate before the first step is done
      {203, 203, 2, 100, "gen: 203/203 tracks (100%), 102 tracks/s"},  // nothing left
      {200, 203, 2, 100, "gen: 200/203 tracks (98%), 100 tracks/s"},   // under a second left: not said
      {90, 100, 90, 100, "gen: 90/100 tracks (90%), 1.0 tracks/s, about 10 s left"},
      {10, 1000, 10, 100, "gen: 10/1,000 tracks (1%), 1.0 tracks/s, about 17 min left"},
      {1000, 1000000, 10, 100, "gen: 1,000/1,000,000 tracks (0%), 100 tracks/s, about 3 h left"},
      {2, 100000, 2, 100, "gen: 2/100,000 tracks (0%), 1.0 tracks/s, about 28 h left"},
      {2, 400000, 2, 100, "gen: 2/400,000 tracks (0%), 1.0 tracks/s, about 5 days left"},
      {57, 203, 1.5, 21, "gen: 57/203 tracks ("},  // one column short of the terminal's width
      {5, 0, 1, 100, "gen: 5/0 tracks, 5.0 tracks/s"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its expected line.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(progress_line("gen", "tracks", c.done, c.total, c.seconds, c.width), c.line);
  }
}

}  // namespace
}  // namespace reef::cli

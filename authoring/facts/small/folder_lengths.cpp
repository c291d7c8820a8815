// Statements about the small tracks' lengths and the size of their modules.
#include "authoring/facts/small/folder_kit.hpp"
#include "authoring/writer.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// Relies on each id in kWhole being in the folder, since the result of `find` is used directly.
// The two ends are compared exactly, so one whole track growing past 378 records or shrinking
// below 185 breaks the first statement.
void whole_and_shortest(Facts& facts) {
  facts.folder_holds("whole tracks run 185 to 378 records", [](Tracks folder) -> Found {
    std::int64_t lo = 1 << 20, hi = 0;
    for (const std::int32_t id : kWhole) {
      lo = std::min(lo, records(*find(folder, id))), hi = std::max(hi, records(*find(folder, id)));
    }
    if (lo == 185 && hi == 378) return std::nullopt;
    return num(lo) + " to " + num(hi);
  });
  // 10009 is "about 360": with 1023 no longer than it, both statements hold only from 351 to 378 records.
  facts.folder_holds("the shortest of the other tracks is 1023, about 370 records", [](Tracks folder) -> Found {
    const Track* shortest = nullptr;
    for (const Track& t : folder) {
      if (among(kWhole, t.id)) continue;
      if (shortest == nullptr || records(t) < records(*shortest)) shortest = &t;
    }
    const Track* t1023 = find(folder, 1023);
    // Compares lengths, not ids, so another track as short as 1023 does no harm. `about` allows 5
    // percent either way, which for 370 means 352 to 388 records.
    if (records(*t1023) == records(*shortest) && about(double(records(*t1023)), 370)) return std::nullopt;
    return num(shortest->id) + " of " + num(records(*shortest)) + "; 1023 of " + num(records(*t1023));
  });
}

// The family statements go through `lengths_about`, which widens both ends by 5 percent and also
// reports an id the folder lacks. For the slow rings, 2,600 to 4,500 thus accepts 2,470 to 4,725
// records.
void longest_and_families(Facts& facts) {
  facts.folder_holds("the longest track is 10025, about 4,700 records", [](Tracks folder) -> Found {
    const Track* longest = &folder.front();
    for (const Track& t : folder) {
      // The strict comparison keeps the first of equally long tracks, so an earlier track that
      // tied with 10025 would take its place and fail the id test.
      if (records(t) > records(*longest)) longest = &t;
    }
    if (longest->id == 10025 && about(double(records(*longest)), 4700)) return std::nullopt;
    return num(longest->id) + " of " + num(records(*longest));
  });
  facts.folder_holds("the rings about the centre run about 2,600 to 4,500 records", [](Tracks folder) {
    return lengths_about(folder, families::kSlowRings, 2600, 4500);
  });
  facts.folder_holds("the spins run about 1,400 to 3,800 records",
                     [](Tracks folder) { return lengths_about(folder, kSpins, 1400, 3800); });
  facts.folder_holds("the crossings at speed 1 run about 840 to 1,800 records", [](Tracks folder) {
    return lengths_about(folder, families::kSpeedOneCrossings, 840, 1800);
  });
  facts.folder_holds(
      "the speed-2 crossings 101 to 114, 10017 to 10022, 30056 and 30060 to 30066 run about 790 to 1,500",
      [](Tracks folder) {
        Ids ids;
        // The last range runs through 30057 to 30059, which the statement does not name. Only ids
        // that are also in kCrossings are measured, so a change to that family changes what is
        // checked here.
        for (const std::int32_t id : join({range(101, 114), range(10017, 10022), range(30056, 30066)})) {
          if (among(kCrossings, id)) ids.push_back(id);
        }
        return lengths_about(folder, ids, 790, 1500);
      });
}

void over_the_folder(Facts& facts) {
  facts.folder_counts("tracks run from 185 to about 4,700 records, half of them more than about 540",
                     [](Tracks folder) -> Found {
                       std::vector<std::int64_t> lengths;
                       for (const Track& t : folder) lengths.push_back(records(t));
                       std::sort(lengths.begin(), lengths.end());
                       // Averages the two middle lengths when the count is even and takes the
                       // middle one twice when it is odd. With 152 tracks these are indices 75 and
                       // 76. Dividing by 2.0 keeps a half: 540 and 541 give 540.5.
                       const double median = (lengths[(lengths.size() - 1) / 2] + lengths[lengths.size() / 2]) / 2.0;
                       // The shortest length must match exactly, while the longest and the median
                       // have the 5 percent of `about`: 513 to 567 for the median.
                       if (lengths.front() == 185 && about(double(lengths.back()), 4700) && about(median, 540))
                         return std::nullopt;
                       return num(lengths.front()) + " to " + num(lengths.back()) + ", half beyond " + fixed1(median);
                     });
  facts.folder_counts("about 123,000 records in all", [](Tracks folder) -> Found {
    std::int64_t all = 0;
    for (const Track& t : folder) all += records(t);
    if (about(double(all), 123000)) return std::nullopt;
    return num(all);
  });
}

void module_sizes(Facts& facts) {
  // The text a module holds is the canonical text of its records: the shipped modules are that, byte for byte.
  facts.folder_holds("the largest module holds about 105 KB of text and about 4,700 records; the smallest 185 records",
                     [](Tracks folder) -> Found {
                       std::size_t largest = 0;
                       const Track* of = nullptr;
                       std::int64_t fewest = 1 << 20;
                       for (const Track& t : folder) {
                         const std::size_t bytes = track_module_text(t.records).size();
                         // `of` follows the bytes of text, not the records, so the 4,700 below is
                         // asked of the track with the most text. The smallest module, in
                         // contrast, is judged by its record count alone.
                         if (bytes > largest) largest = bytes, of = &t;
                         fewest = std::min(fewest, records(t));
                       }
                       // A KB of 1,000 or of 1,024 bytes: about 105 either way.
                       const bool size_ok = about(double(largest), 105000) || about(double(largest), 105 * 1024);
                       if (size_ok && about(double(records(*of)), 4700) && fewest == 185) return std::nullopt;
                       return num(std::int64_t(largest)) + " bytes in " + num(of->id) + " of " + num(records(*of)) +
                              " records; the smallest " + num(fewest);
                     });
}

REEF_FOLDER_FACTS(small) {
  whole_and_shortest(facts);
  longest_and_families(facts);
  over_the_folder(facts);
  module_sizes(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring

// Statements about both folders together: module sizes, where the tracks begin and end, the spins at the centre.
#include "authoring/facts/small/folder_kit.hpp"
#include "authoring/writer.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

using Listed = LibraryTrack;
using Library = std::span<const LibraryTrack>;

std::string name(const Listed& t) { return track_name(t.size, t.id); }

// The twenty tracks whose whole course and length are listed: the big short crossings and the small whole tracks.
bool listed_whole(const Listed& t) {
  return t.size == SizeClass::big ? among(families::kShortCrossings, t.id) : among(kWhole, t.id);
}

// Module sizes over both folders: the largest is small 10025's.
void library_sizes(Facts& facts) {
  // The check returns nothing when the statement holds, and otherwise the figures it measured,
  // which then stand against the stated text. The numbers in the text and those in the condition
  // are typed separately, so a change to one needs the same change to the other.
  facts.library_counts(
      "the largest module of both folders is small 10025's, about 105 KB; the smallest holds 185 records; all about "
      "3.6 MB",
      [](Library all) -> Found {
        std::size_t total = 0, fewest = SIZE_MAX, largest = 0;
        const Listed* of = nullptr;
        for (const Listed& t : all) {
          // Size here is the length of the module text generated from the records, not the size of
          // a file on disk.
          const std::size_t bytes = track_module_text(t.records).size();
          total += bytes;
          fewest = std::min(fewest, t.records.size());
          // The strict comparison keeps the first of several equally large modules, and the size
          // and its track are set together so that the two always match.
          if (bytes > largest) largest = bytes, of = &t;
        }
        // With no tracks the pointer is still null and is read below, so the empty library has to
        // leave here.
        if (of == nullptr) return "no track";
        // KB and MB of 1,000 or of 1,024: about the figure either way.
        const bool own_ok = about(double(largest), 105000) || about(double(largest), 105 * 1024.0);
        // 3.6 MB is 3,600,000 bytes by the first reading and about 3,774,874 by the second; being
        // near either one is enough.
        const bool total_ok = about(double(total), 3.6e6) || about(double(total), 3.6 * 1024 * 1024);
        const bool is_10025 = of->size == SizeClass::small && of->id == 10025;
        if (is_10025 && own_ok && total_ok && fewest == 185) return std::nullopt;
        return num(std::int64_t(largest)) + " bytes in " + name(*of) + "; the smallest " + num(std::int64_t(fewest)) +
               " records; " + num(std::int64_t(total)) + " bytes in all";
      });
}

// Starts and ends over both folders.
void begin_outside(Facts& facts) {
  facts.library_counts(
      "all the tracks but 16 small ones begin outside the field, 67 to 528 units beyond an edge",
      [](Library all) -> Found {
        std::size_t outside = 0;
        // The low bound starts at 1,048,576 and the high one at 0, so the first track outside
        // replaces both; if none lies outside, they stay there and the comparison with 67 and 528
        // fails.
        std::int32_t lo = 1 << 20, hi = 0;
        std::string big_inside;
        for (const Listed& t : all) {
          if (inside_field(t.records[0])) {
            // Big tracks inside are gathered rather than reported at once, so that the message can
            // name all of them.
            if (t.size == SizeClass::big) big_inside += " " + name(t);
            continue;
          }
          ++outside;
          lo = std::min(lo, beyond_field(t.records[0])), hi = std::max(hi, beyond_field(t.records[0]));
        }
        // Sixteen tracks inside and no big one among them together prove that the sixteen are
        // small; the count alone would not.
        if (all.size() - outside == 16 && lo == 67 && hi == 528 && big_inside.empty()) return std::nullopt;
        return num(std::int64_t(outside)) + " of " + num(std::int64_t(all.size())) + ", " + num(lo) + " to " + num(hi) +
               " units beyond" + (big_inside.empty() ? "" : "; inside:" + big_inside);
      });
}

// Turning in place: on the centre, the rotation changing within every three records, always the same way.
void spins_at_the_centre(Facts& facts) {
  facts.library_holds(
      "those that begin at the centre first turn in place there for at least 93 records", [](Library all) -> Found {
        std::size_t at_centre = 0;
        for (const Listed& t : all) {
          const auto centre = [](const TrackPoint& p) { return p.x == kFieldCentreX && p.y == kFieldCentreY; };
          if (!centre(t.records[0])) continue;
          ++at_centre;
          // This comes before the loop because the loop reads up to index 92, the 93rd record.
          if (t.records.size() < 93) return name(t) + " holds " + num(std::int64_t(t.records.size())) + " records";
          std::int32_t sense = 0;
          for (std::size_t k = 1; k < 93; ++k) {
            if (!centre(t.records[k])) return name(t) + " leaves the centre at record " + num(std::int64_t(k + 1));
            const std::int32_t d = turn_deg(t.records[k - 1].rotation, t.records[k].rotation);
            // Reduces the turn to its sign, -1, 0 or 1, so that only its direction is compared and
            // not its size.
            const std::int32_t way = (d > 0) - (d < 0);
            if (way != 0 && sense != 0 && way != sense)
              return name(t) + " turns back at record " + num(std::int64_t(k + 1));
            // Holds the latest direction seen; a step without rotation leaves it alone, so a
            // reversal after a pause is still caught.
            if (way != 0) sense = way;
            // One repeated rotation is allowed, two in a row are not: 10, 10, 11 passes, while 10,
            // 10, 10 fails at record 3. Starting at k = 2 keeps the index k - 2 within the track.
            if (k >= 2 && t.records[k].rotation == t.records[k - 1].rotation &&
                t.records[k - 1].rotation == t.records[k - 2].rotation)
              return name(t) + " stops turning at record " + num(std::int64_t(k + 1));
          }
        }
        // Without this count, a library where no track begins at the centre would pass with
        // nothing checked.
        if (at_centre > 0) return std::nullopt;
        return "none begins at the centre";
      });
}

// Checks two claims in one pass: every track must end outside, and the first that does not ends
// the check; the distances are then measured on the listed tracks alone.
void end_outside(Facts& facts) {
  facts.library_counts(
      "tracks end outside the field; the twenty listed tracks end 178 to 428 units beyond an edge",
      [](Library all) -> Found {
        std::size_t listed = 0;
        std::int32_t lo = 1 << 20, hi = 0;
        for (const Listed& t : all) {
          if (inside_field(t.records.back())) return name(t) + " ends at " + at(t.records.back());
          if (!listed_whole(t)) continue;
          ++listed;
          lo = std::min(lo, beyond_field(t.records.back())), hi = std::max(hi, beyond_field(t.records.back()));
        }
        // The count must be exactly 20, so a listed track that is absent from the library fails
        // the statement even when the others keep to the range.
        if (listed == 20 && lo == 178 && hi == 428) return std::nullopt;
        return num(std::int64_t(listed)) + " listed, ending " + num(lo) + " to " + num(hi) + " units beyond";
      });
}

REEF_LIBRARY_FACTS {
  library_sizes(facts);
  begin_outside(facts);
  spins_at_the_centre(facts);
  end_outside(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring

// Statements about the whole small tracks' lead-outs and the extra record before them.
#include "authoring/facts/small/folder_kit.hpp"
#include "authoring/facts/small/half_step_measures.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// The second and third statements divide the whole tracks between them: those that repeat a
// record, and those that must show a shorter step instead. The nine ids stand in both, so a change
// to one list needs the same change in the other.
void lead_outs(Facts& facts) {
  each(facts,
       "the whole tracks' lead-outs last 17 to 102 steps: about 180 to 230 units, about 410 to 430 in 10008, "
       "10010 and 30058",
       [](const Track& t) -> Found {
         if (!among(kWhole, t.id)) return std::nullopt;
         const auto& r = t.records;
         const Course c = course_of(r);
         // The lead-out starts two records after `c.last`: with 300 records and `c.last` 250, that
         // leaves 299 - 252 = 47 steps. Travel is that count times the final step, which takes the
         // steps as equal.
         const std::size_t steps = r.size() - 1 - (c.last + 2);
         const double travel = double(steps) * step_length(r[r.size() - 2], r.back());
         const bool far = among({10008, 10010, 30058}, t.id);
         const double lo = far ? 410 : 180, hi = far ? 430 : 230;
         if (steps >= 17 && steps <= 102 && travel >= lo * 0.95 && travel <= hi * 1.05) return std::nullopt;
         return num(std::int64_t(steps)) + " steps, " + fixed1(travel) + " units";
       });
  // The other eight split a step instead: no record of theirs stands still.
  exactly(facts,
          "the extra record is a repeated record in 103, 1026, 2003, 10008, 10010, 30000, 30004, 30054 and "
          "30058 among the whole tracks",
          {103, 1026, 2003, 10008, 10010, 30000, 30004, 30054, 30058}, [](const Track& t) {
            // `exactly` asks this of the whole folder, so a track outside kWhole must answer false
            // or its repeated record would be reported as "also".
            if (!among(kWhole, t.id)) return false;
            for (std::size_t k = 0; k + 1 < t.records.size(); ++k) {
              if (t.records[k] == t.records[k + 1]) return true;
            }
            return false;
          });
  each(facts, "in the other 8 whole tracks a split step, one or two shorter steps, comes before the lead-out",
       [](const Track& t) -> Found {
         if (!among(kWhole, t.id) || among({103, 1026, 2003, 10008, 10010, 30000, 30004, 30054, 30058}, t.id))
           return std::nullopt;
         const auto& r = t.records;
         const double step = step_length(r[r.size() - 2], r.back());
         const std::size_t first_out = course_of(r).last + 2;  // the record the lead-out's steps start from
         // Only the two steps from `c.last` to `first_out` are looked at. Against a lead-out step
         // of 6, one of 5.4 counts as shorter and one of 5.6 does not.
         for (std::size_t k = first_out - 2; k < first_out && k + 1 < r.size(); ++k) {
           if (step_length(r[k], r[k + 1]) < step - 0.5) return std::nullopt;
         }
         return "no shorter step before record " + num(std::int64_t(first_out + 1));
       });
}

REEF_FOLDER_FACTS(small) {
  lead_outs(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring

// Statements about the small tracks' lead-ins: their speeds and steps, where they end and how far they run.
#include <cmath>

#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/facts/small/folder_kit.hpp"

namespace reef::authoring {
namespace {

using namespace small_folder;

// 1014 (-1, 11) at 352 and 30059 (2, -6) at 156 are the stated exceptions; 30017's stated (1, 3) at 30 is one
// more, since 3 units at 30 degrees round to (2, 3).
void lead_in_speeds(Facts& facts) {
  each(facts, "lead-in speeds are whole numbers from 1 to 13, but in 1014, 30017 and 30059",
       [](const Track& t) -> Found {
         if (!has_lead_in(t)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const bool whole = !whole_speeds(in, t.records[0].rotation).empty();
         const bool exception = t.id == 1014 || t.id == 30017 || t.id == 30059;
         if (whole != exception) return std::nullopt;
         return step_text(in) + " facing " + num(t.records[0].rotation) + (whole ? " is a whole speed's step" : "");
       });
  facts.folder_holds("1014's step belongs to a speed of about 10.7 and 30059's to about 6.1",
                     [](Tracks folder) -> Found {
                       const Track* a = find(folder, 1014);
                       const Track* b = find(folder, 30059);
                       const LeadIn ia = lead_in_of(a->records), ib = lead_in_of(b->records);
                       if (step_of_speed_within(ia, a->records[0].rotation, 10.65, 10.75) &&
                           step_of_speed_within(ib, b->records[0].rotation, 6.05, 6.15))
                         return std::nullopt;
                       return step_text(ia) + " facing " + num(a->records[0].rotation) + " and " + step_text(ib) +
                              " facing " + num(b->records[0].rotation);
                     });
}

// The steps' direction keeps to the rotation by the bound of its speed. 30023's stated (2, -1) at 131 is 14.4
// degrees off, and at speed 5 the step (3, -4) at 136 and its images (10005, 10006, 10007, 10012, and 2007) are
// 7.1 off: each is the step its stated rotation and speed give, so it stands.
void lead_in_steps(Facts& facts) {
  const Ids over_bound = {2007, 10005, 10006, 10007, 10012, 30023};
  each(facts, "the lead-in step lies within 14, 7, 5 or 3 degrees of the rotation by its speed",
       [over_bound](const Track& t) -> Found {
         if (!has_lead_in(t)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const double off = step_off_rotation(in, t.records[0].rotation);
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         double bound = 3.0;
         for (const std::int32_t v : speeds) bound = std::max(bound, bound_off_rotation(v));
         if (speeds.empty()) bound = 14.0;
         if (among(over_bound, t.id)) bound += 0.5;
         if (off <= bound + 1e-9) return std::nullopt;
         return step_text(in) + " facing " + num(t.records[0].rotation) + " is " + fixed1(off) + " degrees off";
       });
  each(facts, "lead-in steps are 1 to 13 units long, over at least 17 steps", [](const Track& t) -> Found {
    if (!has_lead_in(t)) return std::nullopt;
    const LeadIn in = lead_in_of(t.records);
    if (in.step.length() >= 1.0 - 1e-9 && in.step.length() <= 13.0 + 1e-9 && in.steps() >= 17) return std::nullopt;
    return num(in.steps()) + " steps of " + step_text(in);
  });
}

// Where the run of equal steps from record 1 ends: a few units inside the field at most, about 180 outside at
// most. 10025's stated opening runs on straight at (-5, -3) to (779, 569) at record 91, 53 units inside by record
// 85, so its lead-in ends deep in the field.
void where_lead_ins_end(Facts& facts) {
  constexpr std::int32_t kFewInside = 10, kAbout180Outside = 189;
  each(facts, "lead-ins end from 10 units inside the field to about 180 units outside it, but 10025's",
       [](const Track& t) -> Found {
         if (!has_lead_in(t) || inside_field(t.records[0]) || t.id == 10025) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const TrackPoint& end = t.records[static_cast<std::size_t>(in.steps())];
         const std::int32_t by = inside_by(end);
         if (by <= kFewInside && by >= -kAbout180Outside) return std::nullopt;
         return "record " + num(in.steps() + 1) + " at " + at(end) + ", " + num(std::abs(by)) +
                (by > 0 ? " units inside" : " units outside");
       });
  facts.folder_holds("some lead-ins end within 5 units of an edge", [](Tracks folder) -> Found {
    for (const Track& t : folder) {
      if (!has_lead_in(t) || inside_field(t.records[0])) continue;
      if (std::abs(inside_by(t.records[static_cast<std::size_t>(lead_in_of(t.records).steps())])) <= 5)
        return std::nullopt;
    }
    return "none";
  });
  facts.folder_holds("10025's lead-in ends inside the field, 53 units in by record 85", [](Tracks folder) -> Found {
    const auto& r = find(folder, 10025)->records;
    const LeadIn in = lead_in_of(r);
    if (in.steps() >= 84 && inside_by(r[84]) == 53) return std::nullopt;
    return num(in.steps()) + " steps; record 85 at " + at(r[84]) + ", " + num(inside_by(r[84])) + " units inside";
  });
}

// Rings' first steps count with the lead-ins here: the moving tracks alone give 50.
void first_step_speeds(Facts& facts) {
  number_of(facts, "57 small tracks start at 2 to 2.24 units per record", 57, [](const Track& t) {
    if (t.records.size() < 2) return false;
    const double v = step_length(t.records[0], t.records[1]);
    return v >= 2.0 - 1e-9 && v <= std::sqrt(5.0) + 1e-9;
  });
}

// The tracks whose lead-in's travel is stated by name, and those that share it: 10009 and 10011 begin as images of
// 10010 and so share its 364 units; 10025 runs straight at 6 for its first 91 records.
const Ids& named_travels() {
  static const Ids named = {115,   1026,  2002,  2007,  2010,  30000, 30006, 30023, 10008, 10010, 10002,
                            10005, 10006, 10007, 10012, 10013, 30057, 30058, 10009, 10011, 10025};
  return named;
}

// The groups named by their lead-in's travel. 30058's stated 72 steps of (6, 0), which its row lays, come to 432
// units.
void lead_in_travels(Facts& facts) {
  PieceRow beyond(piece_cruises::kRows, 30058);
  const pieces::Opening o = beyond.opening();
  const double beyond_travel = o.steps * std::hypot(o.dx, o.dy);
  each(facts,
       "the lead-in covers 140 to 170 units in 115, 1026, 2002, 2007, 2010, 30000, 30006 and 30023, 286 and "
       "364 in 10008 and 10010, 390 to 430 in 10002, 10005, 10006, 10007, 10012, 10013, 30057 and 30058",
       [beyond_travel](const Track& t) -> Found {
         const double d = lead_in_of(t.records).travel();
         bool ok = true;
         if (among({115, 1026, 2002, 2007, 2010, 30000, 30006, 30023}, t.id)) {
           ok = d >= 140 - 0.5 && d <= 170 + 0.5;
         } else if (t.id == 10008 || t.id == 10010) {
           ok = std::fabs(d - (t.id == 10008 ? 286 : 364)) < 1.0;
         } else if (among({10002, 10005, 10006, 10007, 10012, 10013, 30057}, t.id)) {
           ok = d >= 390 - 0.5 && d <= 430 + 0.5;
         } else if (t.id == 30058) {
           ok = std::fabs(d - beyond_travel) < 0.5;
         }
         if (ok) return std::nullopt;
         return fixed1(d) + " units";
       });
}

// The rest cover 185 to 245 units, or, straight at 1 to 4, last through the opening.
void other_lead_in_travels(Facts& facts) {
  each(facts,
       "in most moving tracks the lead-in covers 185 to 245 units; in the other straight tracks at 1 to 4 it "
       "lasts through the opening",
       [](const Track& t) -> Found {
         if (!has_lead_in(t) || among(named_travels(), t.id)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         const double d = in.travel();
         if (d >= 185 - 0.5 && d <= 245 + 0.5) return std::nullopt;
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         const bool slow = std::any_of(speeds.begin(), speeds.end(), [](std::int32_t v) { return v <= 4; });
         if (among(kCrossings, t.id) && slow && in.steps() >= 84) return std::nullopt;
         return num(in.steps()) + " steps of " + step_text(in) + ", " + fixed1(d) + " units";
       });
  // Those 185 to 245 units come as 17 to 19 steps at 12, 21 or 22 at 10, 35 to 38 at 6, 52 or 53 at 4 and 68 at 3.
  // After 3001's and 3002's 68 steps the first step along the rotation rounds to the lead-in step again, so 69
  // equal steps stand. A step of no whole speed (1014, 30017, 30059) has no count here.
  each(facts, "the lead-in lasts 17 to 19 steps at 12, 21 or 22 at 10, 35 to 38 at 6, 52 or 53 at 4, 68 at 3",
       [](const Track& t) -> Found {
         if (!has_lead_in(t) || among(named_travels(), t.id)) return std::nullopt;
         const LeadIn in = lead_in_of(t.records);
         if (in.steps() >= 84) return std::nullopt;
         const auto speeds = whole_speeds(in, t.records[0].rotation);
         if (speeds.empty()) return std::nullopt;
         for (const std::int32_t v : speeds) {
           std::int32_t lo = 0, hi = 1000;
           if (v == 12) lo = 17, hi = 19;
           if (v == 10) lo = 21, hi = 22;
           if (v == 6) lo = 35, hi = 38;
           if (v == 4) lo = 52, hi = 53;
           if (v == 3) lo = 68, hi = 69;
           if (std::cmp_greater_equal(in.steps(), lo) && std::cmp_less_equal(in.steps(), hi)) return std::nullopt;
         }
         return num(in.steps()) + " steps of " + step_text(in) + " facing " + num(t.records[0].rotation);
       });
}

REEF_FOLDER_FACTS(small) {
  lead_in_speeds(facts);
  lead_in_steps(facts);
  where_lead_ins_end(facts);
  first_step_speeds(facts);
  lead_in_travels(facts);
  other_lead_in_travels(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring

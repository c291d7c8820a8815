/*
 * Turns a row's list of named pieces into calls on a Design, one after another. The tables give
 * each kind its fields, ranges and defaults, and the number of a kind ties its entry in kKinds to
 * its case in lay(). lay_pieces() sends the list through lay_list(), which stops at the first
 * failure and says it at the piece's place. A Laying carries the finish that some pieces build up
 * along the way, applied once after the last piece. A fit runs its own pieces through the same
 * lay_list() on copies of the design until its goals are met. The last functions read pieces
 * without laying them.
 */
#include "authoring/pieces.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/dash_shapes.hpp"
#include "authoring/designs/small/leaning_turn.hpp"
#include "authoring/fitted_pieces.hpp"
#include "authoring/image_map.hpp"
#include "authoring/number_text.hpp"
#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"
#include "authoring/solvers.hpp"
#include "authoring/transform.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring::pieces {
namespace {

// Ranges are stated here and checked as a row is read, so lay() does not check them again. A reach
// with record = 1, for example, is refused as "expected 2 to 10000" before any piece is laid.
constexpr FieldSpec kStart[] = {field_x("x"), field_y("y"),
                                facing("rotation")};
constexpr FieldSpec kLeadIn[] = {step("dx"), step("dy"),
                                 whole("steps", 1, 10000, "steps")};
constexpr FieldSpec kSpeed[] = {number("to", 0.5, 13, "units per record"), flag("abrupt")};
constexpr FieldSpec kHalfSteps[] = {number("every", 1, 1000, "units"),
                                    optional(number("first", 0, 1000, "units"), 0)};
constexpr FieldSpec kHalfStepFirst[] = {number("speed", 0.5, 13, "units per record")};
constexpr FieldSpec kStraight[] = {whole("records", 1, 10000, "records")};
constexpr FieldSpec kBend[] = {number("by", -360, 360, "degrees"), whole("records", 1, 10000, "records")};
// The greatest seed, 4294967295, is the greatest unsigned 32-bit value, the type the seed is cast
// to in lay().
constexpr FieldSpec kFill[] = {track_length("total"), number("speed", 0.5, 13, "units per record"),
                               // left out: the seed and the greatest turn of Fill{}
                               optional(whole("seed", 1, 4294967295.0), 1),
                               optional(number("max_turn", 0.1, 30, "degrees per record"), 1.2)};
// A rotation of -1 means none was given. lay() tests for a negative value and then pins the place
// alone.
constexpr FieldSpec kPin[] = {whole("record", 1, 10000), field_x("x"),
                              field_y("y"), optional(facing("rotation"), -1)};
constexpr FieldSpec kFaces[] = {whole("record", 1, 10000), facing("rotation")};
// The goal's record is at least 2, as the line runs to it from a record already laid.
constexpr FieldSpec kLineTo[] = {whole("record", 2, 10000), field_x("x"), field_y("y"), flag("keep_facing")};
constexpr FieldSpec kArcTo[] = {whole("record", 2, 10000), field_x("x"), field_y("y")};
// A word field reads as the index of its word here: 0 is repeat, which is also the default, and 1
// is split. lay() compares with these numbers, so changing the order changes what a row means.
constexpr std::string_view kExtras[] = {"repeat", "split"};
constexpr FieldSpec kLeadOut[] = {step("dx"), step("dy"), whole("steps", 1, 10000, "steps"),
                                  optional(word("extra", kExtras), 0),
                                  // left out: the last course record's
                                  optional(facing("rotation"), -1),
                                  // a split's first short step; left out: the step halved
                                  optional(point("first", -20, 20, "units"), 0)};
constexpr FieldSpec kTurnTo[] = {number("heading", -360, 720, "degrees"), whole("records", 1, 10000, "records")};
constexpr FieldSpec kFace[] = {number("heading", -360, 720, "degrees")};
// Read by index in lay_image(): 0 is big and 1 is small, while the default of -1 lies outside the
// list and means the design's own class.
constexpr std::string_view kSizes[] = {"big", "small"};
// A dotted name is a field of a table inside the piece. lay_image() asks whether `drift` and
// `facing` are there at all before it lets them act.
constexpr FieldSpec kImage[] = {whole("of", 1, 999999999),
                                // left out: the track's own folder
                                optional(word("size", kSizes), -1),
                                whole("records", 1, 10000, "records"),
                                word("map", kImageMaps),
                                whole("a", -2000, 2000, "units"),
                                optional(whole("b", -2000, 2000, "units"), 0),
                                optional(whole("dx", -2000, 2000, "units"), 0),
                                optional(whole("dy", -2000, 2000, "units"), 0),
                                optional(whole("turn", -360, 360, "degrees"), 0),
                                // the move grows evenly by (dx, dy) from record `first` to record `last`
                                whole("drift.first", 1, 10000),
                                whole("drift.last", 2, 10000),
                                whole("drift.dx", -2000, 2000, "units"),
                                whole("drift.dy", -2000, 2000, "units"),
                                // records `first` (1) to `last` (the image's last) face `rotation`
                                optional(whole("facing.first", 1, 10000), 1),
                                optional(whole("facing.last", 1, 10000), 0),
                                facing("facing.rotation")};
constexpr FieldSpec kLength[] = {track_length("records")};
// Index 0 is clockwise and 1 counter_clockwise. sense_of(), aim_of() and the slow_and_out case
// each depend on this order.
constexpr std::string_view kSenses[] = {"clockwise", "counter_clockwise"};
// A goal: on (x, y) at `record` facing `heading`, or facing (the point) `toward`, at `speed`.
constexpr FieldSpec kReach[] = {whole("record", 2, 10000),
                                field_x("x"),
                                field_y("y"),
                                optional(number("heading", -360, 720, "degrees"), -1000),
                                optional(point("toward", -2000, 3000, "units"), 0),
                                number("speed", 0.5, 13, "units per record"),
                                // left out: the way the reach turns
                                optional(word("next_turn", kSenses), -1)};
// The goal of a corner or an ease: on (x, y) at `record` facing `heading` at `speed`.
constexpr FieldSpec kGoal[] = {whole("record", 2, 10000), field_x("x"), field_y("y"),
                               number("heading", -360, 720, "degrees"), number("speed", 0.5, 13, "units per record")};
constexpr FieldSpec kCornerOwn[] = {whole("turn_records", 1, 10000, "records"), optional(word("next_turn", kSenses), -1)};
// The goal's fields are shared with ease_onto, so aim_of() and goal_of() can read either kind by
// the same names.
constexpr auto kCorner = joined(kGoal, kCornerOwn);
constexpr FieldSpec kEaseOntoOwn[] = {number("by", -360, 360, "degrees"), whole("turn_records", 3, 10000, "records"),
                                      whole("run", 1, 10000, "records")};
constexpr auto kEaseOnto = joined(kGoal, kEaseOntoOwn);
constexpr FieldSpec kLeanTo[] = {number("by", -360, 360, "degrees"), whole("records", 1, 10000, "records"),
                                 field_x("x"), field_y("y")};
constexpr FieldSpec kRoundTo[] = {point("centre", -2000, 3000, "units"),
                                  word("sense", kSenses),
                                  whole("record", 2, 10000),
                                  field_x("x"),
                                  field_y("y"),
                                  number("slowest", 0.01, 25, "degrees per record"),
                                  number("fastest", 0.01, 25, "degrees per record")};
constexpr FieldSpec kRising[] = {whole("first", 1, 10000), whole("last", 1, 10000)};
constexpr FieldSpec kReached[] = {whole("record", 1, 10000), facing("rotation")};
constexpr FieldSpec kSteps[] = {step("dx"), step("dy"), whole("records", 1, 10000, "records"), facing("rotation")};
constexpr FieldSpec kFacesRound[] = {whole("first", 1, 10000),
                                     whole("last", 1, 10000),
                                     point("centre", -2000, 3000, "units"),
                                     word("sense", kSenses),
                                     facing("from"),
                                     whole("turn", 0, 360, "degrees")};

constexpr FieldSpec kHalfStepsRecords[] = {whole("every", 1, 1000, "records"),
                                           optional(whole("first", 0, 1000, "records"), 0)};
constexpr FieldSpec kHalfStepsAt[] = {wholes("records", 1000, 1, 10000, "records")};
constexpr FieldSpec kKink[] = {number("by", -180, 180, "degrees")};
// `from` and `to` choose a part of the bend to lay. A `to` of 0 stands for the last record, so
// with both left out the whole bend is laid.
constexpr FieldSpec kEasedShape[] = {whole("records", 1, 10000, "records"), number("centre", -10000, 10000, "records"),
                                     number("width", 0, 10000, "records"), number("ramp", 0.5, 10000, "records"),
                                     // left out: the whole bend
                                     optional(whole("from", 0, 10000, "records"), 0),
                                     optional(whole("to", 1, 10000, "records"), 0)};
constexpr FieldSpec kTurnBy[] = {number("by", -360, 360, "degrees")};
constexpr FieldSpec kTurnToHeading[] = {number("heading", -360, 720, "degrees")};
constexpr auto kEasedBend = joined(kTurnBy, kEasedShape);
constexpr auto kEasedTurnTo = joined(kTurnToHeading, kEasedShape);
constexpr FieldSpec kLeaningBend[] = {number("by", -360, 360, "degrees"), whole("records", 1, 10000, "records"),
                                      number("ends", -10, 10), number("lean", -10, 10)};
constexpr FieldSpec kStair[] = {number("speed", 0.5, 13, "units per record"), whole("records", 1, 10000, "records")};
constexpr FieldSpec kRun[] = {whole("records", 1, 10000, "records"), whole("dx", -2000, 2000, "units"),
                              whole("dy", -2000, 2000, "units"), facing("facing")};
constexpr FieldSpec kUnknown[] = {given_name("name"), number("guess", -10000, 10000)};
constexpr PieceSpec kUnknownKind[] = {{"unknown", kUnknown}};
// NaN marks a coordinate that an aim leaves open. It equals nothing, itself included, so it has to
// be tested with isnan, as misses_of() and the aim case in lay() do; a comparison would take every
// coordinate as given.
constexpr double kFree = std::numeric_limits<double>::quiet_NaN();
// Each left out is free: an aim holds at least one of them.
constexpr FieldSpec kAim[] = {optional(number("x", -2000, 3000, "units"), kFree),
                              optional(number("y", -2000, 3000, "units"), kFree),
                              optional(number("heading", -360, 720, "degrees"), kFree)};
constexpr FieldSpec kPace[] = {whole("from", 1, 10000), number("speed", 0.5, 13, "units per record")};
constexpr PieceSpec kPaceKind[] = {{"pace", kPace}};
constexpr FieldSpec kEasedTurn[] = {whole("first", 1, 10000), whole("last", 1, 10000), number("by", -360, 360, "degrees")};
constexpr PieceSpec kEasedTurnKind[] = {{"turn", kEasedTurn}};
constexpr FieldSpec kFastPart[] = {whole("to", 2, 10000), piece_list("paces", kPaceKind),
                                   optional(piece_list("turns", kEasedTurnKind), 0),
                                   optional(number("kink", -180, 180, "degrees"), 0)};
constexpr FieldSpec kSlowAndOut[] = {word("sense", kSenses), number("out_speed", 0.5, 13, "units per record"),
                                     number("out_turn", -180, 180, "degrees"), optional(word("extra", kExtras), 0),
                                     track_length("total")};
// `settle` is on unless the row turns it off. The points of `kept` are pairs of record numbers,
// not places on the track.
constexpr FieldSpec kSmooth[] = {whole("first", 1, 10000), whole("last", 1, 10000), optional(flag("settle"), 1),
                                 optional(point("kept", 1, 10000, "records"), 0)};
constexpr FieldSpec kLongestStep[] = {whole("first", 1, 10000), whole("last", 1, 10000)};
constexpr FieldSpec kWithin[] = {whole("first", 1, 10000), whole("last", 1, 10000), facing("lo"), facing("hi")};

// The value of each name is its index in kKinds. A new kind goes before kind_count, at the same
// position in kKinds, and gets a case in lay(). A name put in one list at another position would
// lay one piece with another's fields; an entry left out at the end compiles and leaves a kind
// with an empty name.
enum Kind : std::size_t {
  start, image, lead_in, speed, half_steps, half_step_first, no_half_steps, straight, bend, turn_to, face, line_to,
  arc_to, reach, corner, ease_onto, lean_to, round_to, fill, lead_out, pin, faces, faces_round, length,
  half_steps_records, half_steps_at, kink, eased_bend, eased_turn_to, leaning_bend, stair, run, fit, aim, fast_part,
  slow_and_out, smooth, longest_step, within, steps, rising, reached, kind_count
};

// A fit's own pieces are of every kind, so its fields name the list they stand in.
extern const PieceSpec kKinds[kind_count];
// kFit points at kKinds and kKinds points back at kFit, so one of them has to be declared before
// it is defined. That rules out constexpr for kKinds, which would need its initializer at the
// declaration. The wrapper around `pieces` is what allows a number field inside a fit to name an
// unknown.
const FieldSpec kFit[] = {piece_list("unknowns", kUnknownKind),
                          with_unknowns({.name = "pieces", .kind = FieldSpec::Kind::pieces, .most = kind_count,
                                         .kinds = kKinds})};

// In the order of `Kind`.
const PieceSpec kKinds[kind_count] = {
    {"start", kStart},          {"image", kImage},         {"lead_in", kLeadIn},
    {"speed", kSpeed},          {"half_steps", kHalfSteps}, {"half_step_first", kHalfStepFirst},
    {"no_half_steps", {}},      {"straight", kStraight},   {"bend", kBend},
    {"turn_to", kTurnTo},       {"face", kFace},           {"line_to", kLineTo},
    {"arc_to", kArcTo},         {"reach", kReach},
    {"corner", kCorner},        {"ease_onto", kEaseOnto},  {"lean_to", kLeanTo},
    {"round_to", kRoundTo},     {"fill", kFill},           {"lead_out", kLeadOut},
    {"pin", kPin},              {"faces", kFaces},         {"faces_round", kFacesRound},
    {"length", kLength},        {"half_steps_records", kHalfStepsRecords}, {"half_steps_at", kHalfStepsAt},
    {"kink", kKink},            {"eased_bend", kEasedBend}, {"eased_turn_to", kEasedTurnTo},
    {"leaning_bend", kLeaningBend}, {"stair", kStair},     {"run", kRun},
    {"fit", kFit},              {"aim", kAim},             {"fast_part", kFastPart},
    {"slow_and_out", kSlowAndOut}, {"smooth", kSmooth},    {"longest_step", kLongestStep},
    {"within", kWithin},        {"steps", kSteps},         {"rising", kRising},
    {"reached", kReached},
};

// What laying a list of pieces keeps beside the design: the finish its finishing pieces build up, and inside a fit
// the misses of its goals.
struct Laying {
  // A view, so the text of the path must outlive the laying; places and errors made from it take
  // their own copy.
  std::string_view file;
  std::string within;  // "fit." inside a fit: said before a piece's kind
  Finish finish = {};
  // Empty until a finishing piece is laid. lay_pieces() goes by this, not by the contents of
  // `finish`, to decide whether there is a finish to apply.
  std::optional<PiecePlace> finish_place = {};
  std::vector<double>* misses = nullptr;  // inside a fit: each goal's miss, in order
};

// Declared early because the calls form a ring: lay_list() calls lay(), which calls lay_fit() for
// a fit, which calls lay_list() for the pieces inside it.
void lay_list(Design& d, std::span<const DataPiece> list, Laying& laying);

// The name in a place shows the nesting: a reach in a fit is "fit.reach", and one in a fit within
// a fit is "fit.fit.reach".
PiecePlace place_of(const Laying& laying, const DataPiece& p, std::string_view field = {}) {
  return {std::string(laying.file), p.at,
          laying.within + std::string(p.name) + (field.empty() ? "" : "." + std::string(field))};
}

// The finishing pieces build one finish; the first of them gives it its place.
Finish& finishing(Laying& laying, const DataPiece& p) {
  if (!laying.finish_place) laying.finish_place = place_of(laying, p);
  return laying.finish;
}

// The value of each number field that names an unknown of a fit, from the unknowns' values `q`, in the table and
// the tables under it.
DataValues resolved(const DataValues& v, std::span<const std::string> names, std::span<const double> q) {
  // Works on a copy, so the names of the unknowns stay in the original values and the next trial
  // can fill them in again.
  DataValues out = v;
  for (const auto& [field, u] : v.unknowns) {
    const std::size_t k = static_cast<std::size_t>(std::find(names.begin(), names.end(), u.name) - names.begin());
    // With `rest_of` the field takes what the unknown leaves of a fixed sum, so two fields can
    // share one unknown: of 90, an unknown at 30 gives one field 30 and the other 60. A name not
    // in `names` leaves the field as it is.
    if (k < names.size()) out.numbers[field] = u.rest_of ? *u.rest_of - q[k] : q[k];
  }
  // Lists inside a piece are filled in too, such as the paces and turns of a fast_part.
  for (auto& [field, list] : out.pieces) {
    for (DataPiece& piece : list) piece.values = resolved(piece.values, names, q);
  }
  return out;
}

// The first field under `v` that names no unknown of `names`, with where it stands; and whether each name is named.
struct Naming {
  // Points into the values that were checked, so it holds only as long as they do.
  const DataUnknown* stray = nullptr;
  std::string field;
};
// `named` must have one entry for each of `names`. It and `n` are carried from call to call, so
// marks add up over all pieces of the fit, and the first stray name found is the one kept.
void check_names(const DataValues& v, const std::string& prefix, std::span<const std::string> names,
                 std::vector<bool>& named, Naming& n) {
  for (const auto& [field, u] : v.unknowns) {
    const auto it = std::find(names.begin(), names.end(), u.name);
    if (it == names.end()) {
      if (!n.stray) n = {&u, prefix + field};
    } else {
      named[static_cast<std::size_t>(it - names.begin())] = true;
    }
  }
  for (const auto& [field, list] : v.pieces) {
    // The prefix grows by the name of the piece, not of the list it is in: an unknown in the speed
    // of a pace is said as "fast_part.pace.speed".
    for (const DataPiece& piece : list) check_names(piece.values, prefix + std::string(piece.name) + ".", names, named, n);
  }
}

std::string joined_names(std::span<const std::string> names) {
  std::string all;
  for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
  return all;
}

// How many misses a fit's pieces give: two for each goal, three for one with a heading.
std::size_t misses_of(std::span<const DataPiece> list) {
  // Must count just what the aim case in lay() pushes, one miss for each coordinate given: an aim
  // with x and y and another with a heading make 3. Aims inside a nested fit are not counted, as
  // they belong to that fit.
  std::size_t n = 0;
  for (const DataPiece& p : list) {
    if (p.kind != aim) continue;
    for (const char* goal : {"x", "y", "heading"}) n += std::isnan(p.values.number(goal)) ? 0 : 1;
  }
  return n;
}

// A fit: its pieces laid with the values of its unknowns that bring every goal (`aim`) among them to zero miss, found
// by Newton's method from the guesses. A name no unknown has, an unknown no piece names, goals that do not match the
// unknowns in number, and goals out of reach are each said where they stand.
void lay_fit(Design& d, const DataPiece& p, Laying& laying) {
  std::vector<std::string> names;
  std::vector<double> guess;
  for (const DataPiece& u : p.values.pieces.at("unknowns")) {
    const std::string name(u.values.text("name"));
    // Values are looked up by name and the first match wins, so a second unknown of the same name
    // could never reach a field. The fault is placed at the second one.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      d.fail(Error{ErrorKind::invalid_value, "", u.at, d.name() + ": " + laying.within + "fit.unknowns: " + name + " stands twice", std::string(laying.file)});
      return;
    }
    names.push_back(name);
    guess.push_back(u.values.number("guess"));
  }
  const std::vector<DataPiece>& body = p.values.pieces.at("pieces");
  std::vector<bool> named(names.size(), false);
  Naming naming;
  for (const DataPiece& piece : body) check_names(piece.values, std::string(piece.name) + ".", names, named, naming);
  // For faults of the fit itself. Each one is recorded on the design, and the return that follows
  // leaves before any of the fit's pieces is laid on it.
  const auto fault = [&](SourcePos at, const std::string& what) {
    d.fail(Error{ErrorKind::invalid_value, "", at, d.name() + ": " + what, std::string(laying.file)});
  };
  if (naming.stray) {
    return fault(naming.stray->at, laying.within + "fit." + naming.field + ": expected one of the fit's unknowns " +
                                       joined_names(names) + ", saw \"" + naming.stray->name + "\"");
  }
  // An unknown that no piece names changes no miss. Its column of derivatives would be all zero,
  // and Newton's method could not solve for a step.
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!named[k]) return fault(p.at, laying.within + "fit.unknowns: " + names[k] + " is named by none of its pieces");
  }
  // Newton's method needs as many equations as unknowns, so two unknowns call for two misses, such
  // as the x and y of one aim.
  if (misses_of(body) != names.size()) {
    return fault(p.at, laying.within + "fit: expected goals that give as many misses as its " +
                           std::to_string(names.size()) + " unknowns (an aim gives each of its x, y and heading), saw " +
                           std::to_string(misses_of(body)));
  }
  // Starts with an empty finish, so whatever finishing pieces add during a trial is dropped with
  // that trial's copy.
  Laying inner{laying.file, laying.within + "fit.", {}, {}, nullptr};
  // Lays the fit's pieces on a copy of the design and leaves `d` as it was. Misses are appended,
  // so the caller passes an empty vector each time.
  const auto trial = [&](const std::vector<double>& q, std::vector<double>& misses) {
    const DataValues values = resolved(p.values, names, q);
    Design t = d;
    Laying in = inner;
    in.misses = &misses;
    lay_list(t, values.pieces.at("pieces"), in);
    return t;
  };
  {
    std::vector<double> misses;
    // One trial at the guesses comes first. If a piece fails there, the design takes over that
    // failure with its own place and wording, instead of a later message that the goals are out of
    // reach.
    if (Design t = trial(guess, misses); t.failed()) {
      d = t;  // a piece that cannot be laid at all, said at its place
      return;
    }
  }
  const Fit found = newton_fit(guess, [&](const std::vector<double>& q) {
    std::vector<double> misses;
    trial(q, misses);
    // The solver needs the same number of misses from every trial. Goals reached before a failure
    // keep their real misses and the others get 1e6, far beyond any distance between the
    // coordinates allowed here.
    misses.resize(names.size(), 1e6);  // a trial that cannot be laid to its last goal misses by far
    return misses;
  });
  // Misses are in units for x and y and in degrees for a heading; a best miss above 0.001 is taken
  // as goals out of reach. The message gives the best values found, to help choose other guesses.
  if (found.miss > 1e-3) {
    std::string values;
    for (std::size_t k = 0; k < names.size(); ++k) {
      values += (k == 0 ? "" : ", ") + names[k] + " " + number_text(found.params[k]);
    }
    return fault(p.at, laying.within + "fit after record " + std::to_string(d.record_count()) +
                           ": expected its goals in reach, missed them by " + number_text(found.miss) + " at best (" +
                           values + ")");
  }
  const DataValues values = resolved(p.values, names, found.params);
  Laying final_laying = inner;
  // The finish gathered so far goes into the last laying and comes back out below. Finishing
  // pieces inside the fit thus add to those before it, and the first of them all still gives the
  // place.
  final_laying.finish = laying.finish;
  final_laying.finish_place = laying.finish_place;
  std::vector<double> misses;
  // The misses are not read again, but the pointer must be set: an aim laid without it fails as
  // one standing outside a fit.
  final_laying.misses = &misses;
  lay_list(d, values.pieces.at("pieces"), final_laying);
  laying.finish = final_laying.finish;
  laying.finish_place = final_laying.finish_place;
}

std::vector<dash_shapes::Pace> paces_of(const DataValues& v) {
  std::vector<dash_shapes::Pace> out;
  for (const DataPiece& p : v.pieces.at("paces")) out.push_back({p.values.whole("from"), p.values.number("speed")});
  return out;
}

std::vector<dash_shapes::Turn> turns_of(const DataValues& v) {
  std::vector<dash_shapes::Turn> out;
  // `turns` may be left out of the row, unlike `paces`, so it is looked up with find() and a
  // missing list gives no turns.
  const auto it = v.pieces.find("turns");
  if (it == v.pieces.end()) return out;
  for (const DataPiece& p : it->second) {
    out.push_back({p.values.whole("first"), p.values.whole("last"), p.values.number("by")});
  }
  return out;
}

// Another track's first records under a map, moved (and the move drifting along them), facing as they do or as
// the piece says. Where the design already holds records, the image's own of those numbers are left out: it goes
// on with the other track from there.
fitted::Fitted lay_image(Design& d, const DataValues& v) {
  // The drift is divided by last minus first further down, so equal records would divide by zero
  // and reversed ones would run it backwards.
  if (v.has("drift") && v.whole("drift.last") <= v.whole("drift.first")) {
    return fitted::Miss{"drift.last", "expected a record after drift.first, " + std::to_string(v.whole("drift.first")) +
                                          ", saw " + std::to_string(v.whole("drift.last"))};
  }
  const SizeClass size = v.whole("size") < 0 ? d.size() : v.whole("size") == 0 ? SizeClass::big : SizeClass::small;
  const auto base = built_records(d, size, v.whole("of"));
  // The failure is already recorded on the design. Returning no miss keeps lay_list() from adding
  // a second one.
  if (d.failed()) return std::nullopt;
  std::vector<TrackPoint> records = transformed(first(base, static_cast<std::size_t>(v.whole("records"))), image_map(v));
  const auto laid = static_cast<std::size_t>(d.record_count());
  // With 30 records laid and an image of 100, the first 30 are dropped and 31 to 100 follow. The
  // min keeps the range valid when the design already holds more records than the image has.
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(laid, records.size())));
  const bool drifts = v.has("drift");
  const double first = v.number("drift.first"), last = v.number("drift.last");
  const bool faces = v.has("facing");
  // A last record of 0 means no end, so the facing then holds to the last record of the image.
  const std::int32_t facing_last = v.whole("facing.last") == 0 ? std::numeric_limits<std::int32_t>::max() : v.whole("facing.last");
  for (std::size_t k = 0; k < records.size(); ++k) {
    TrackPoint& r = records[k];
    // Records count from 1 over the whole design, so the ranges of `drift` and `facing` are meant
    // in the design's numbers even when the image joins later.
    const auto record = static_cast<std::int32_t>(laid + k + 1);
    // The share of the drift reached at this record, held at 0 before `first` and at 1 after
    // `last`. From record 11 to 21, record 16 is at 0.5, so a drift.dx of 10 moves it by 5.
    const double along = drifts ? std::clamp((record - first) / (last - first), 0.0, 1.0) : 0.0;
    // The fixed move and the drift are added before rounding, so the error is that of one
    // rounding: 3 + 2.5 gives 6, as lround takes halves away from zero.
    r.x += static_cast<std::int32_t>(std::lround(v.whole("dx") + v.whole("drift.dx") * along));
    r.y += static_cast<std::int32_t>(std::lround(v.whole("dy") + v.whole("drift.dy") * along));
    // Facing a degree or so apart: a parallel opening.
    r.rotation += v.whole("turn");
    // Comes after the turn and replaces it: within its range, `facing` sets the rotation outright.
    if (faces && record >= v.whole("facing.first") && record <= facing_last) r.rotation = v.whole("facing.rotation");
  }
  if (laid == 0) {
    d.start_with(records);
  } else {
    d.go_on_with(records);
  }
  return std::nullopt;
}

Sense sense_of(const DataValues& v) { return v.whole("sense") == 0 ? Sense::clockwise : Sense::counter_clockwise; }

// The goal of a reach, a corner or an ease: the side the next piece turns to, from `next_turn` (-1: left out).
fitted::Aim aim_of(const DataValues& v, double heading) {
  // The index of the sense becomes the sign of a side: clockwise (0) gives 1, counter_clockwise
  // (1) gives -1, and a side of 0 means that none was said.
  const std::int32_t next = v.whole("next_turn");
  return {.record = v.whole("record"),
          .x = v.whole("x"),
          .y = v.whole("y"),
          .heading_deg = heading,
          .speed = v.number("speed"),
          .side = next < 0 ? 0 : next == 0 ? 1 : -1};
}

// A reach faces a heading, or the point it heads for next.
std::optional<double> reach_heading(const DataValues& v) {
  const auto toward = v.points.find("toward");
  // Whether a heading was given is told by its having a place in the file, not by its value, since
  // a field left out still reads as its default of -1000.
  const bool has_heading = v.where.count("heading") > 0, has_toward = toward != v.points.end();
  // Both or neither is no answer. lay() turns the empty result into a fault at the piece, while
  // goal_of() turns it into NaN.
  if (has_heading == has_toward) return std::nullopt;
  if (has_heading) return v.number("heading");
  // The direction is taken from the goal itself, not from where the reach sets out: a goal at
  // (300, 2) toward (400, 2) faces 90.
  return heading_of(toward->second[0].x - v.whole("x"), toward->second[0].y - v.whole("y"));
}

// Lays one piece; a fitted piece that misses its goal gives the field it misses at.
fitted::Fitted lay(Design& d, const DataPiece& p, Laying& laying) {
  const DataValues& v = p.values;
  // There is no default label, so a compiler that warns about switches can name a Kind without a
  // case. Cases that return pass on a fitted piece's miss; the others break and leave failures to
  // the design.
  switch (static_cast<Kind>(p.kind)) {
    case start: d.start(v.whole("x"), v.whole("y"), v.whole("rotation")); break;
    case image: return lay_image(d, v);
    case lead_in: d.lead_in(v.whole("dx"), v.whole("dy"), v.whole("steps")); break;
    case speed: d.speed(v.number("to"), v.flag("abrupt") ? Change::abrupt : Change::half_step); break;
    case half_steps: d.half_steps_every(v.number("every"), v.number("first")); break;
    case half_step_first: {
      // Where a course goes on along the lead-in's own line, its first step is a half step: otherwise the first
      // rounded step would repeat the lead-in step and the lead-in would run one step longer than it does.
      const std::int32_t first = d.record_count() + 1;
      // The half step is asked for by the number of the record about to be laid, so it has to come
      // before straight(1) lays that record.
      d.speed(v.number("speed")).half_steps_at({first}).straight(1).half_steps_every(85);
      break;
    }
    case no_half_steps: d.no_half_steps(); break;
    case straight: d.straight(v.whole("records")); break;
    case bend: d.turn_by(v.number("by"), v.whole("records")); break;
    case turn_to: d.turn_to(v.number("heading"), v.whole("records")); break;
    case face: d.face(v.number("heading")); break;
    case line_to: d.line_to(v.whole("record"), v.whole("x"), v.whole("y"), v.flag("keep_facing")); break;
    case arc_to: d.arc_to(v.whole("record"), v.whole("x"), v.whole("y")); break;
    case reach: {
      const std::optional<double> heading = reach_heading(v);
      if (!heading) return fitted::Miss{"heading", "expected a heading or a point toward, one of them"};
      return fitted::reach(d, aim_of(v, *heading));
    }
    case corner: return fitted::corner(d, aim_of(v, v.number("heading")), v.whole("turn_records"));
    case ease_onto:
      return fitted::ease_onto(d, aim_of(v, v.number("heading")), v.number("by"), v.whole("turn_records"),
                               v.whole("run"));
    case lean_to: return fitted::lean_to(d, v.number("by"), v.whole("records"), v.whole("x"), v.whole("y"));
    case round_to: {
      const DataPoint c = v.points.at("centre").front();
      return fitted::round_to(d, c.x, c.y, sense_of(v), v.whole("record"), v.whole("x"), v.whole("y"),
                              v.number("slowest"), v.number("fastest"));
    }
    case lead_out: {
      const auto first = v.points.find("first");
      // `first` counts only for a split. With `repeat`, or with no extra given, it is not looked
      // at.
      const Extra extra = v.whole("extra") == 0 ? Extra::repeat()
                          : first == v.points.end()
                              ? Extra::split()
                              : Extra::split(static_cast<std::int32_t>(first->second[0].x),
                                             static_cast<std::int32_t>(first->second[0].y));
      if (v.whole("rotation") < 0) {
        d.lead_out(v.whole("dx"), v.whole("dy"), v.whole("steps"), extra);
      } else {
        d.lead_out(v.whole("dx"), v.whole("dy"), v.whole("steps"), extra, v.whole("rotation"));
      }
      break;
    }
    case fill:
      // The seed is read with number() because its range goes past a signed 32-bit integer; a
      // double holds each whole number up to 4294967295 exactly.
      d.fill(v.whole("total"), {.speed = v.number("speed"),
                                .max_turn_deg = v.number("max_turn"),
                                .seed = static_cast<std::uint32_t>(v.number("seed"))});
      break;
    case pin:
      if (v.whole("rotation") < 0) {
        d.pin(v.whole("record"), v.whole("x"), v.whole("y"));
      } else {
        d.pin(v.whole("record"), v.whole("x"), v.whole("y"), v.whole("rotation"));
      }
      break;
    case faces: d.pin_rotation(v.whole("record"), v.whole("rotation")); break;
    case faces_round: {
      // A U-turn's facing, held to the circle's tangent when the track is finished.
      const DataPoint c = v.points.at("centre").front();
      // The finish has room for one round, so a second faces_round replaces the first. The pieces
      // within, rising and reached are added to lists instead.
      finishing(laying, p).round =
          Finish::Round{{v.whole("first"), v.whole("last")}, c.x, c.y, sense_of(v), v.whole("from"), v.whole("turn")};
      break;
    }
    case length: d.pin_length(v.whole("records")); break;
    case half_steps_records: d.half_steps_every_records(v.whole("every"), v.whole("first")); break;
    case half_steps_at: {
      std::vector<std::int32_t> records;
      for (const double r : v.list("records")) records.push_back(static_cast<std::int32_t>(r));
      d.half_steps_at(records);
      break;
    }
    // Turns the heading on the spot by a relative amount and lays no record.
    case kink: d.face(d.heading() + v.number("by")); break;
    case eased_bend:
    case eased_turn_to: {
      const std::int32_t records = v.whole("records"), from = v.whole("from");
      const std::int32_t to = v.whole("to") == 0 ? records : v.whole("to");
      // With 40 records, from 10 and no `to`, the part is 10 to 40. An empty or reversed part, or
      // one that runs past the bend, is refused before anything is laid.
      if (from >= to || to > records) {
        d.fail("expected 0 <= from < to <= records, saw from " + std::to_string(from) + ", to " + std::to_string(to) +
               " of " + std::to_string(records));
        break;
      }
      // The two kinds differ only here: one is given its turn, the other works it out from the
      // present heading as the shorter way round, so from 350 to 10 is 20 degrees and not -340.
      const double by = p.kind == eased_bend ? v.number("by") : shortest_turn_deg(d.heading(), v.number("heading"));
      dash_shapes::bend(d, {by, records, v.number("centre"), v.number("width"), v.number("ramp")}, from, to);
      break;
    }
    case leaning_bend: leaning_turn(d, v.number("by"), v.whole("records"), v.number("ends"), v.number("lean")); break;
    // The half step falls on the middle record, rounded down for an even count: after 20 records,
    // a stair of 7 or of 8 has it at record 24.
    case stair:
      // Abruptly to its speed, holding the heading, with one half step in its middle.
      d.speed(v.number("speed"), Change::abrupt)
          .half_steps_at({d.record_count() + (v.whole("records") + 1) / 2})
          .straight(v.whole("records"));
      break;
    case run: {
      // Straight by (dx, dy) from the last record, facing `facing` whatever its direction: a whole chord such as
      // (-16, 6) every eight records rounds the same way each time, so a slow stretch facing a little off its line
      // stays steady against its windows.
      if (d.failed() || d.records().empty()) break;
      const TrackPoint from = d.records().back();
      // Measured from the last record as it was rounded to whole units, not from the exact
      // position, so the chord is exactly (dx, dy). The closing `true` is line_to's keep_facing:
      // without it the facing set just before would not be asked to hold.
      d.face(v.number("facing")).line_to(d.record_count() + v.whole("records"), from.x + v.whole("dx"),
                                         from.y + v.whole("dy"), true);
      break;
    }
    case fit: lay_fit(d, p, laying); break;
    case aim:
      if (laying.misses == nullptr) {
        d.fail("expected it among a fit's pieces, saw it on its own");
        break;
      }
      // The misses go in the order x, y, heading, the same in every trial, as the solver compares
      // them by position. The exact position is used because rounded ones would change in jumps
      // and hide how a small change of an unknown moves the goal.
      if (!std::isnan(v.number("x"))) laying.misses->push_back(d.exact_x() - v.number("x"));
      if (!std::isnan(v.number("y"))) laying.misses->push_back(d.exact_y() - v.number("y"));
      // The shorter way round keeps the miss small across 0: a heading of 350 against a goal of 10
      // misses by 20 degrees, not by 340.
      if (!std::isnan(v.number("heading"))) laying.misses->push_back(shortest_turn_deg(v.number("heading"), d.heading()));
      break;
    case fast_part: {
      const std::vector<dash_shapes::Pace> paces = paces_of(v);
      const std::vector<dash_shapes::Turn> turns = turns_of(v);
      dash_shapes::fast_part(d, v.whole("to"), paces, turns, v.number("kink"));
      break;
    }
    case slow_and_out: {
      // The slow stretch is smoothed from the fast part's end to its own.
      const std::int32_t from = d.record_count();
      const std::int32_t last = dash_shapes::slow_and_out(d, v.whole("sense") == 0 ? 1.0 : -1.0, v.number("out_speed"),
                                                          v.number("out_turn"),
                                                          v.whole("extra") == 0 ? Extra::repeat() : Extra::split(),
                                                          v.whole("total"));
      if (d.failed()) break;
      Finish& f = finishing(laying, p);
      const Finish smoothed = dash_shapes::smoothed(from, last);
      // Just these four members are copied. Assigning the whole finish would wipe out the round,
      // within and other parts that earlier pieces set; an earlier smoothing, though, is replaced.
      f.settle = smoothed.settle, f.standing = smoothed.standing, f.mend = smoothed.mend, f.agree = smoothed.agree;
      break;
    }
    case smooth: {
      Finish& f = finishing(laying, p);
      const Finish smoothed = dash_shapes::smoothed(v.whole("first"), v.whole("last"), v.flag("settle"));
      f.settle = smoothed.settle, f.standing = smoothed.standing, f.mend = smoothed.mend, f.agree = smoothed.agree;
      if (const auto kept = v.points.find("kept"); kept != v.points.end()) {
        for (const DataPoint& k : kept->second) {
          // Relies on smoothed() having set `agree`, which is copied just above.
          f.agree->kept.push_back({static_cast<std::int32_t>(k.x), static_cast<std::int32_t>(k.y)});
        }
      }
      break;
    }
    case longest_step: finishing(laying, p).longest_step = Records{v.whole("first"), v.whole("last")}; break;
    case within:
      // Each `within` adds a range of its own, so a row may hold several, while a later
      // longest_step replaces the one before.
      finishing(laying, p).within.push_back({{v.whole("first"), v.whole("last")}, v.whole("lo"), v.whole("hi")});
      break;
    case steps: d.steps(v.whole("dx"), v.whole("dy"), v.whole("records"), v.whole("rotation")); break;
    case rising: finishing(laying, p).rising.push_back({v.whole("first"), v.whole("last")}); break;
    case reached: finishing(laying, p).reached.push_back({v.whole("record"), v.whole("rotation")}); break;
    case kind_count: break;
  }
  return std::nullopt;
}

// A piece fails in one of two ways: the design records the failure itself, or lay() returns the
// field whose goal was missed. The place is set before each piece so that the first sort points at
// it.
void lay_list(Design& d, std::span<const DataPiece> list, Laying& laying) {
  for (const DataPiece& p : list) {
    // Tested before each piece, so nothing is laid on a design that has failed, whether before
    // this list or within it.
    if (d.failed()) return;
    d.placed(place_of(laying, p));
    if (const fitted::Fitted miss = lay(d, p, laying)) {
      // The miss is placed at its field, with the piece's own place to fall back on when that
      // field has none in the file.
      d.fail(Error{ErrorKind::invalid_value, "", p.values.at(miss->field, p.at),
                   d.name() + ": " + laying.within + std::string(p.name) + "." + std::string(miss->field) + ": " +
                       miss->what,
                   std::string(laying.file)});
      return;
    }
  }
}

}  // namespace

std::span<const PieceSpec> kinds() { return kKinds; }

FieldSpec field() { return piece_list("pieces", kKinds); }

Result<DataRow> PieceFile::row(std::int32_t id) const { return row_of(file, rows_key, size, id); }

Result<DataRow> row_of(std::string_view file, std::string_view rows_key, SizeClass size, std::int32_t id) {
  // The one field beside the id that such a row has is its list of pieces; the list is made once
  // and used for all reads.
  static const FieldSpec fields[] = {field()};
  return read_rows(file, size, {}, rows_key, fields).row(id);
}

Design lay_row(Design design, std::string_view file, std::string_view rows_key) {
  const Result<DataRow> r = row_of(file, rows_key, design.size(), design.id());
  if (!r) {
    // A row that cannot be read becomes the design's own failure, so the caller has one place to
    // look and still gets a design back.
    design.fail(r.error());
    return design;
  }
  lay_pieces(design, r->pieces("pieces"), file);
  return design;
}

void lay_pieces(Design& design, std::span<const DataPiece> list, std::string_view file) {
  Laying laying{file, "", {}, {}, nullptr};
  lay_list(design, list, laying);
  // The finish waits until every piece is laid, because its ranges may name records that come
  // after the piece that asked for it. It is said at the first finishing piece.
  if (laying.finish_place) design.placed(laying.finish_place).finish(laying.finish);
  // Clears the place, so that what is done to the design later is not said to stand at one of
  // these pieces.
  design.placed(std::nullopt);
}

// The pointer goes into the list given, so it is valid only while the row that owns the pieces
// lives.
const DataPiece* first_of(std::span<const DataPiece> list, std::string_view name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const DataPiece& p) { return p.name == name; });
  return it == list.end() ? nullptr : &*it;
}

Result<Opening> opening_of(const DataRow& row, std::string_view file, SizeClass size) {
  const std::span<const DataPiece> list = row.pieces("pieces");
  const DataPiece* start = first_of(list, "start");
  const DataPiece* lead_in = first_of(list, "lead_in");
  // Both are needed for the numbers below. The fault is placed at the row, as there is no piece to
  // point at.
  if (!start || !lead_in) {
    return Error{ErrorKind::invalid_value, "", row.at, track_name(size, row.id) + ": pieces: expected a start and a lead_in",
                 std::string(file)};
  }
  const DataValues& s = start->values;
  const DataValues& l = lead_in->values;
  Opening o{s.whole("x"), s.whole("y"), s.whole("rotation"), l.whole("dx"), l.whole("dy"), l.whole("steps"), {}};
  // Reads the row's own pieces and does not go into a fit. Each `faces` is kept in the order of
  // the row, and of several lengths the last one holds.
  for (const DataPiece& p : list) {
    if (p.name == "faces") o.faces.emplace_back(p.values.whole("record"), p.values.whole("rotation"));
    if (p.name == "length") o.length = p.values.whole("records");
  }
  return o;
}

std::optional<Goal> goal_of(const DataPiece& p) {
  if (p.kind != reach && p.kind != corner && p.kind != ease_onto) return std::nullopt;
  const DataValues& v = p.values;
  // A reach that gives both a heading and a point, or neither, still yields a goal, with NaN as
  // its heading. Callers must test that with isnan before they use it.
  const double heading = p.kind == reach ? reach_heading(v).value_or(std::numeric_limits<double>::quiet_NaN())
                                         : v.number("heading");
  return Goal{v.whole("record"), v.whole("x"), v.whole("y"), heading, v.number("speed")};
}

}  // namespace reef::authoring::pieces

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/solvers.hpp"
#include "authoring/transform.hpp"
#include "tracks/shape_rules.hpp"

namespace reef::authoring {

/// The `aux` field of every record.
inline constexpr std::int32_t kAux = shape_rules::kAux;

/// Which way a circle or a turn in place runs; clockwise is the way rotation grows.
enum class Sense { clockwise, counter_clockwise };

/// How a turn writes up, which it never writes as 0 or 360: the whole degree beside up on the side of up that
/// `side_deg` (in [0, 360)) lies on, so a turn through up jumps between 1 and 359.
inline std::int32_t up_in_turn(double side_deg) noexcept { return side_deg > 180.0 ? 359 : 1; }

/// The one record more than the distance needs where the course hands over to the lead-out.
struct Extra {
  enum class Kind { none, repeat, split };
  Kind kind = Kind::repeat;
  std::optional<std::int32_t> first_dx;  ///< split: the first of the two shorter steps; halved step when absent
  std::optional<std::int32_t> first_dy;

  /// The last course record stands twice, identical in all four fields.
  static Extra repeat() { return {Kind::repeat, {}, {}}; }
  /// One lead-out step is split into two shorter steps: (dx/2, dy/2) rounded, then the rest.
  static Extra split() { return {Kind::split, {}, {}}; }
  /// One lead-out step is split into (dx, dy) and the rest of the step.
  static Extra split(std::int32_t dx, std::int32_t dy) { return {Kind::split, dx, dy}; }
  /// No extra record.
  static Extra none() { return {Kind::none, {}, {}}; }
};

/// How a change of speed is made on the course.
enum class Change {
  half_step,  ///< one step of half the faster speed stands between the two speeds
  abrupt,     ///< the next step is at the new speed
};

/// Options of `Design::fill`, the filler that lays out the rest of a long track.
struct Fill {
  double speed = 2.0;               ///< units per record on the wandering course
  double max_turn_deg = 1.2;        ///< degrees of turn per record at most (raised to keep the turning radius <= 260)
  double margin = 40.0;             ///< the wandering course keeps within the field widened by this margin
  std::uint32_t seed = 1;           ///< a different seed gives a different (still deterministic) course
  double lead_out_speed = 0.0;      ///< 0: the course speed; the step is the facing at this speed rounded per axis
  std::int32_t min_lead_out_steps = shape_rules::kMinLeadSteps;
  double end_beyond_min = 190.0;    ///< the last record ends this far beyond an edge, or further ...
  double end_beyond_max = 420.0;    ///< ... and no further than this
  Extra extra = Extra::repeat();    ///< the extra record before the lead-out
  bool avoid_up = false;            ///< never face exactly up: runs skip 0 degrees, an upward exit faces 1 or 359
};

/// Records `first` to `last`, counting from 1, both included.
struct Records {
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool contains(std::int32_t record) const noexcept { return record >= first && record <= last; }
};

/// How `build()` finishes a track, once, after every piece is laid: whole-unit positions and whole-degree rotations
/// are brought to agree as the shape rules measure it (the direction from four records back to four ahead), and the
/// facings a text states are held. The steps run in the order of the fields.
struct Finish {
  /// Course records standing where the record before them stands.
  enum class Standing {
    as_laid,  ///< left so (the lint refuses them)
    refused,  ///< the build fails naming the first, unless it is the extra record's repeat
    mended,   ///< moved to the middle of their neighbours, or without room there to the next record's place
  };
  /// Rotations further than `beyond_deg` from the direction of their window turn towards it.
  struct Agree {
    /// The records it may change; none given: the course records whose window lies on the course, or with
    /// `window_on_course` false the whole course up to the extra record.
    std::optional<Records> over = {};
    bool window_on_course = true;
    double beyond_deg = shape_rules::kCloseDeg;
    double short_by_deg = 1.0;  ///< they stop this far short of the direction ...
    double at_most_deg = 180.0;  ///< ... and turn by no more than this
    /// Only where the next step is 3 units or shorter and no rotation around changes by over 10 degrees a record.
    bool slow_only = false;
    /// Rotations stated by the text, kept as laid.
    std::vector<Records> kept = {};
  };
  /// Rotations held from `lo` to `hi` degrees (a stretch that does not face through up).
  struct Within {
    Records records;
    std::int32_t lo, hi;
  };
  /// A facing first reached on `record`: the records before it that the rounding already brings there keep the
  /// degree short of it.
  struct Reach {
    std::int32_t record;
    std::int32_t rotation;
  };
  /// A U-turn's facing: the tangent of the circle about (cx, cy) in `sense`, held from `from_deg` on and turning
  /// that way only, by `turn_deg` at most, so that the fish leaves its lead-in's facing without stepping back and
  /// reaches its lead-out's facing without turning past it. Up on the way takes the side of the record before.
  struct Round {
    Records records;
    double cx, cy;
    Sense sense;
    std::int32_t from_deg, turn_deg;
  };

  /// Each course record whose exact heading lies between two whole degrees takes the one nearer the direction of its
  /// window of four records either side on the course; `false` keeps the plain rounding.
  bool settle = true;
  Standing standing = Standing::as_laid;
  /// Where `Standing::mended` mends; none given: the course up to the extra record.
  std::optional<Records> mend = {};
  std::optional<Agree> agree = {};
  /// One record moved by a unit so that the step arriving at it is 13.6 units long, the longest a step may be.
  std::optional<Records> longest_step = {};
  std::vector<Within> within = {};
  /// No rotation below the one of the record before (a steady clockwise turn that rounding steps back in).
  std::vector<Records> rising = {};
  std::vector<Reach> reached = {};
  std::optional<Round> round = {};
  /// The build fails unless the lead-in runs exactly this many steps (0: unchecked).
  std::int32_t lead_in_steps = 0;
  /// Last, the track laid in another's frame is carried to its own by these transforms in turn; where a turn's
  /// rotation lands on up it is written as the side of up the turn comes from (a turn through up jumps).
  std::vector<Transform> image = {};
};

class FillRun;

/// Where a piece of a design that is data stands in its file: a fault met while it is laid, and a pin, a length
/// or a finish it sets that the built track does not meet, are said there,
/// `designs/small/dashes.toml:41:12: small 1030: pin: record 65: pinned (4, 457), got (5, 457) facing 89`.
struct PiecePlace {
  std::string file;
  SourcePos at;
  std::string what;  ///< the piece, said before the fault: "pin", "fit.eased_bend"
};

/// A track under construction. Designs call its pieces in order; each piece appends records at once, so that
/// `records()`, `position()` and `heading()` always show where the track has got to. The first fault is kept and
/// reported by `build()`; pieces after a fault do nothing.
///
/// Course pieces follow an exact real-valued path: each record's position is that path rounded to whole units
/// (errors never accumulate) and its rotation is the path's direction of travel at that record, rounded to whole
/// degrees and written by the rotation convention (turns through up jump from 1 to 359 and back without writing
/// 0 or 360; a held up is written 360, or 0 after `up_as(UpAs::deg0)`).
class Design {
 public:
  Design(SizeClass size, std::int32_t id);

  SizeClass size() const noexcept { return size_; }
  std::int32_t id() const noexcept { return id_; }
  /// "big 10014": how reports name the track.
  std::string name() const;

  // ---- opening -------------------------------------------------------------------------------------------------

  /// Record 1: the start position and rotation (as written, 0 or 360 for up).
  Design& start(std::int32_t x, std::int32_t y, std::int32_t rotation_deg);
  /// Starts with records made elsewhere (typically a transform of another track's first N records). The path goes
  /// on from the last of them, facing its rotation.
  Design& start_with(std::span<const TrackPoint> records);
  /// Goes on with records made elsewhere after those laid so far (another track's records from where this one has
  /// got to); the path goes on from the last of them, facing its rotation.
  Design& go_on_with(std::span<const TrackPoint> records);
  /// A lead-in of `steps` steps of (dx, dy), keeping the rotation of the last record.
  Design& lead_in(std::int32_t dx, std::int32_t dy, std::int32_t steps);
  /// `records` whole steps of (dx, dy) facing `rotation`, laid as given and never settled: a stretch that the text
  /// gives record by record.
  Design& steps(std::int32_t dx, std::int32_t dy, std::int32_t records, std::int32_t rotation_deg);
  /// A lead-in at a whole speed: the step is the facing at `speed` rounded per axis (speed 2 at rotation 69 steps
  /// (2, 1)).
  Design& lead_in_speed(double speed, std::int32_t steps);

  // ---- course settings -----------------------------------------------------------------------------------------

  /// Sets the course speed. The first course step after a change is a half step between the speeds unless
  /// `Change::abrupt`; the very first speed of a course is always taken at once.
  Design& speed(double units_per_record, Change change = Change::half_step);
  /// Half steps every `units` of travel, the first after `first_after` units (default: `units`).
  Design& half_steps_every(double units, double first_after = 0.0);
  /// Half steps every `records` course records, the first after `first_after` records (default: `records`).
  Design& half_steps_every_records(std::int32_t records, std::int32_t first_after = 0);
  /// Half steps exactly at these record numbers (the step that arrives at the record is the half step).
  Design& half_steps_at(std::span<const std::int32_t> records);
  Design& half_steps_at(std::initializer_list<std::int32_t> records) {
    return half_steps_at(std::span<const std::int32_t>(records.begin(), records.size()));
  }
  /// No more half steps.
  Design& no_half_steps();
  /// How far a half step moves, as a share of the speed (default 0.5).
  Design& half_step_share(double share);
  /// How a held straight-up facing is written from here on.
  Design& up_as(UpAs up);
  /// Sets the heading of the exact path without adding a record (for example after `start_with`).
  Design& face(double heading_deg);

  // ---- course pieces -------------------------------------------------------------------------------------------

  /// Straight on along the exact line of the heading for `records` records. Positions are the line rounded, so the
  /// steps mix (5, 4), (4, 4), (5, 3) ... and their direction agrees with the rotation.
  Design& straight(std::int32_t records);
  /// Turns by `deg` (positive clockwise) over `records` records at the current speed, evenly per unit of travel.
  Design& turn_by(double deg, std::int32_t records);
  /// Turns to the heading `heading_deg` the shorter way round over `records` records.
  Design& turn_to(double heading_deg, std::int32_t records);
  /// Turns by `deg` over `out_records` and back by `deg` over `back_records`.
  Design& swing(double deg, std::int32_t out_records, std::int32_t back_records);
  /// Follows the circle about (cx, cy) through the current position in `sense`, `deg_per_record` degrees of the
  /// circle per record (half as many on a half step), for `records` records; the heading is the tangent.
  Design& arc(double cx, double cy, Sense sense, double deg_per_record, std::int32_t records);
  /// A circular arc from the current position and heading that arrives exactly at (x, y) on record `record`; the
  /// speed is chosen to fit and becomes the course speed. Fails if the point lies behind the fish.
  Design& arc_to(std::int32_t record, std::int32_t x, std::int32_t y);
  /// Straight on to (x, y), arriving exactly on record `record`, at an even speed (with the half steps of the
  /// cadence); the speed chosen becomes the course speed. The rotation is the direction of the line, or with
  /// `keep_facing` the current heading (for a line that the text says holds a facing it does not quite run at).
  Design& line_to(std::int32_t record, std::int32_t x, std::int32_t y, bool keep_facing = false);
  /// Turns in place for `records` records at `deg_per_record` (0.5: one degree every second record). The rotation
  /// after j records is the start's plus or minus floor(j * deg_per_record + phase). A spin that starts facing up
  /// counts down from 360 (counter-clockwise) or up from 0 (clockwise).
  Design& spin(Sense sense, std::int32_t records, double deg_per_record = 0.5, double phase = 0.0);
  /// Slows (or speeds up) in stairs: each speed in turn for about `units_each` units of travel, abruptly from stair
  /// to stair, holding the current heading. The last stair's speed stays the course speed.
  Design& stairs(std::initializer_list<double> speeds, double units_each);
  /// Runs a callable piece that appends records through the public pieces; for family helpers.
  Design& then(const std::function<void(Design&)>& piece);

  // ---- lead-out ------------------------------------------------------------------------------------------------

  /// The extra record (`extra`) and then `steps` steps of (dx, dy), at the rotation of the last course record.
  /// A repeat adds steps + 1 records; a split adds the two short steps that make up one (dx, dy), then `steps`.
  Design& lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra = Extra::repeat());
  /// As above at the given rotation, which every lead-out record (and a split record) takes.
  Design& lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra, std::int32_t rotation_deg);
  /// A lead-out whose step is the current facing at `speed` rounded per axis.
  Design& lead_out_speed(double speed, std::int32_t steps, Extra extra = Extra::repeat());
  /// Fills the rest of a long track from the current pose: a wandering course inside the field (or its margin),
  /// an exit across an edge and a straight lead-out of 17 or more steps ending 178 to 430 units beyond an edge, so
  /// that the track holds exactly `total_records` records. Deterministic for given options.
  Design& fill(std::int32_t total_records, const Fill& options = {});

  // ---- pins ----------------------------------------------------------------------------------------------------

  /// The built track must have record `record` at (x, y); `build()` fails naming what it got otherwise.
  Design& pin(std::int32_t record, std::int32_t x, std::int32_t y);
  /// As above with the rotation too.
  Design& pin(std::int32_t record, std::int32_t x, std::int32_t y, std::int32_t rotation_deg);
  /// The built track must have this rotation at `record`.
  Design& pin_rotation(std::int32_t record, std::int32_t rotation_deg);
  /// The built track must hold exactly `records` records.
  Design& pin_length(std::int32_t records);

  /// How `build()` finishes the track (see `Finish`); the last call holds.
  Design& finish(Finish options);

  // ---- where the track has got to ------------------------------------------------------------------------------

  /// Records so far.
  std::int32_t record_count() const noexcept { return static_cast<std::int32_t>(records_.size()); }
  const std::vector<TrackPoint>& records() const noexcept { return records_; }
  /// The exact (unrounded) position of the path at the last record.
  double exact_x() const noexcept { return px_; }
  double exact_y() const noexcept { return py_; }
  /// The exact heading of the path at the last record, in degrees (not brought into [0, 360)).
  double heading() const noexcept { return heading_; }
  /// The course speed.
  double current_speed() const noexcept { return speed_; }
  /// Whether a fault has been met.
  bool failed() const noexcept { return error_.has_value(); }

  /// The records finished as `finish()` says, once every pin holds; otherwise the first fault, naming the track and
  /// the record. `records()` shows them before finishing.
  Result<std::vector<TrackPoint>> build() const;

  /// Records a fault (for helpers built on the pieces); the first one is kept.
  void fail(std::string message);
  /// Records a fault that has a place of its own, a design file's line and column; `build()` gives it as it is.
  void fail(Error error);
  /// The place of the pieces laid from here on, until another is given (nothing: they have none); the pins and the
  /// finish they set keep it.
  Design& placed(std::optional<PiecePlace> place);

 private:
  friend class FillRun;  // fill(): its steps lay records with the pieces below

  struct Pin {
    std::int32_t record;
    std::optional<std::int32_t> x, y, rotation;
    std::optional<PiecePlace> place = {};
  };
  Error fault_at(const std::optional<PiecePlace>& place, std::string message) const;
  enum class Cadence { none, units, records, listed };

  bool ready(const char* piece);
  double step_length(std::int32_t record_number);
  std::vector<double> plan_steps(std::int32_t records);
  void course_steps(std::int32_t records, double turn_deg);
  void move_along(const std::vector<double>& lengths, double turn_deg);
  std::vector<double> plan_to_cover(std::int32_t records, double length);
  void emit(double heading_before, bool piece_end);
  std::int32_t written_rotation(double heading_deg, int turn_sign) const;
  std::vector<TrackPoint> settled() const;
  std::optional<std::string> finished(std::vector<TrackPoint>& records) const;
  void steps_from(TrackPoint p, std::int32_t dx, std::int32_t dy, std::int32_t steps);  // one whole step, repeated
  void lead_out_records(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra, std::int32_t rotation);

  SizeClass size_;
  std::int32_t id_;
  std::vector<TrackPoint> records_;
  std::optional<std::string> error_;
  std::optional<Error> placed_error_;  // the fault, where it has a place of its own (a design file's row)
  std::vector<Pin> pins_;
  Finish finish_;
  std::optional<PiecePlace> place_;         // where the pieces being laid stand, for a design that is data
  std::optional<PiecePlace> finish_place_;  // where the finish was given
  double px_ = 0, py_ = 0, heading_ = 0;
  double speed_ = 0;
  bool speed_set_ = false;
  double pending_transition_ = 0;  // length of the half step between two speeds, 0 when none is due
  Cadence cadence_ = Cadence::none;
  double cadence_every_ = 0;
  double cadence_left_ = 0;  // units or records until the next half step
  std::vector<std::int32_t> half_step_records_;
  double half_share_ = 0.5;
  UpAs up_as_ = UpAs::deg360;
  bool closed_ = false;  // the lead-out is laid: nothing may follow
  // The exact heading and turn of each course record (NaN elsewhere), for settling rotations in build().
  struct CourseRecord {
    double heading;
    int turn_sign;
  };
  std::vector<CourseRecord> course_;
};

}  // namespace reef::authoring

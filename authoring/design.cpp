/*
 * Builds a track record by record from chained pieces, keeping an exact position and heading
 * beside the rounded records it writes. Course pieces plan their step lengths, move the exact
 * state and emit a rounded record per step, while lead-ins and lead-outs repeat a whole step from
 * the last written record. The first fault is stored and later pieces then add nothing, so a chain
 * needs no checks in between. A start must come first and no piece may follow the lead-out. build
 * works on a copy: it settles rotations, applies the finish and tests the pins.
 */
#include "authoring/design.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "authoring/number_text.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
// Slack for comparing headings, lengths and speeds that are sums of doubles and may miss a whole
// value by a hair.
constexpr double kTiny = 1e-9;
double positive_mod_360(double h) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
  double m = std::fmod(h, 360.0);
  if (m < 0) m += 360.0;
  return m;
}

std::string pose_text(std::int32_t x, std::int32_t y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

Direction direction_of(double heading_deg) noexcept {
  // Whole multiples of 90 degrees come out exact, so that straight level or vertical paths never drift.
  const double m = positive_mod_360(heading_deg);
  if (m == 0.0) return {0.0, 1.0};
  if (m == 90.0) return {1.0, 0.0};
  if (m == 180.0) return {0.0, -1.0};
  if (m == 270.0) return {-1.0, 0.0};
  // Headings run clockwise from +y, so the sine gives x and the cosine gives y, the reverse of the
  // usual angle from +x.
  return {std::sin(m * kDegToRad), std::cos(m * kDegToRad)};
}

double heading_of(double dx, double dy) noexcept {
  // Two equal points have no direction; 0 is handed back, so a caller that must tell this from
  // facing up has to test the distance itself.
  if (dx == 0.0 && dy == 0.0) return 0.0;
  // Facing is clockwise from +y: atan2 of (x, y), not (y, x).
  return positive_mod_360(std::atan2(dx, dy) / kDegToRad);
}

Design::Design(SizeClass size, std::int32_t id) : size_(size), id_(id) {}

std::string Design::name() const { return track_name(size_, id_); }

void Design::fail(std::string message) {
  if (error_) return;
  // The fault is tied to the place in force now, because a later placed() would change it. The
  // message is copied here, before the next line moves it away.
  if (place_) placed_error_ = fault_at(place_, message);
  error_ = std::move(message);
}

Design& Design::placed(std::optional<PiecePlace> place) {
  // Holds for the pieces, pins and finish stated after it, until the next call replaces it.
  place_ = std::move(place);
  return *this;
}

Error Design::fault_at(const std::optional<PiecePlace>& place, std::string message) const {
  // Without a place the error carries the track's name in its own field; with one, that field is
  // empty and the piece's location and file are given instead.
  if (!place) return Error{ErrorKind::invalid_value, name(), {}, name() + ": " + std::move(message)};
  // A piece's own fault already starts with its name ("line_to: expected ..."): said once.
  const std::string what = place->what + ": ";
  if (message.compare(0, what.size(), what) != 0) message = what + message;
  return Error{ErrorKind::invalid_value, "", place->at, name() + ": " + std::move(message), place->file};
}

// Takes over a fault that already knows its place. Both members are set, as the pieces test error_
// while build returns placed_error_ first.
void Design::fail(Error error) {
  if (error_) return;
  error_ = error.message;
  placed_error_ = std::move(error);
}

// The gate at the head of each piece that follows a start. True means there is a last record to go
// on from and the track is still open, so callers may use records_.back().
bool Design::ready(const char* piece) {
  if (error_) return false;
  if (records_.empty()) {
    fail(std::string(piece) + ": expected start() first, saw no record");
    return false;
  }
  if (closed_) {
    fail(std::string(piece) + ": expected nothing after the lead-out, saw another piece at record " +
         std::to_string(record_count()));
    return false;
  }
  return true;
}

// ---- opening -----------------------------------------------------------------------------------------------------

Design& Design::start(std::int32_t x, std::int32_t y, std::int32_t rotation_deg) {
  if (error_) return *this;
  if (!records_.empty()) {
    fail("start: expected the first piece, saw it after record " + std::to_string(record_count()));
    return *this;
  }
  records_.push_back({x, y, rotation_deg, kAux});
  // The exact state begins on the whole numbers of the record. From here on only it, and not the
  // rounded record, is carried from one course step to the next.
  px_ = x;
  py_ = y;
  heading_ = rotation_deg;
  return *this;
}

Design& Design::start_with(std::span<const TrackPoint> records) {
  if (error_) return *this;
  if (!records_.empty()) {
    fail("start_with: expected the first piece, saw it after record " + std::to_string(record_count()));
    return *this;
  }
  if (records.empty()) {
    fail("start_with: expected at least one record, saw none");
    return *this;
  }
  // The records are taken as they are, and the exact state picks up from the last one, so the next
  // piece joins on without a jump.
  records_.assign(records.begin(), records.end());
  px_ = records_.back().x;
  py_ = records_.back().y;
  heading_ = records_.back().rotation;
  return *this;
}

Design& Design::go_on_with(std::span<const TrackPoint> records) {
  if (!ready("go_on_with")) return *this;
  if (records.empty()) {
    fail("go_on_with: expected at least one record, saw none");
    return *this;
  }
  // course_ is left alone here; the next emit fills the gap with headings that are not a number,
  // which marks these records as not laid by the course.
  records_.insert(records_.end(), records.begin(), records.end());
  px_ = records_.back().x;
  py_ = records_.back().y;
  heading_ = records_.back().rotation;
  return *this;
}

Design& Design::lead_in(std::int32_t dx, std::int32_t dy, std::int32_t steps) {
  if (!ready("lead_in")) return *this;
  if (steps < 1) {
    fail("lead_in: expected at least one step, saw " + std::to_string(steps));
    return *this;
  }
  // The rotation of the last record is repeated on each step, so a lead-in faces one way
  // throughout, whatever direction (dx, dy) points.
  steps_from(records_.back(), dx, dy, steps);
  return *this;
}

Design& Design::steps(std::int32_t dx, std::int32_t dy, std::int32_t records, std::int32_t rotation_deg) {
  if (!ready("steps")) return *this;
  if (records < 1) {
    fail("steps: expected at least one record, saw " + std::to_string(records));
    return *this;
  }
  TrackPoint from = records_.back();
  // Changes a copy, so the record the steps start from keeps its facing and only the new ones take
  // `rotation_deg`.
  from.rotation = rotation_deg;
  steps_from(from, dx, dy, records);
  heading_ = rotation_deg;
  return *this;
}

void Design::steps_from(TrackPoint p, std::int32_t dx, std::int32_t dy, std::int32_t steps) {
  for (std::int32_t i = 0; i < steps; ++i) {
    p.x += dx;
    p.y += dy;
    records_.push_back(p);
  }
  // Brings the exact position back in line with the written one, so a course piece that follows
  // starts from the last step.
  px_ = p.x;
  py_ = p.y;
}

Design& Design::lead_in_speed(double speed, std::int32_t steps) {
  if (!ready("lead_in_speed")) return *this;
  const Direction d = direction_of(records_.back().rotation);
  // Rounding each axis once gives identical whole steps. Speed 10 facing 37 gives (6, 8) for each
  // step, where rounding an exact path would vary them.
  return lead_in(round_whole(speed * d.dx), round_whole(speed * d.dy), steps);
}

// ---- course settings ---------------------------------------------------------------------------------------------

Design& Design::speed(double units_per_record, Change change) {
  if (error_) return *this;
  // Written as a negated test so that a value that is not a number is refused as well.
  if (!(units_per_record > 0.0)) {
    fail("speed: expected a positive speed, saw " + number_text(units_per_record));
    return *this;
  }
  if (speed_set_ && change == Change::half_step && std::fabs(units_per_record - speed_) > kTiny) {
    // The change gets a step of its own, half as long as the full step of the faster side: from 10
    // to 4, or back, it is 5. It waits until the next course step takes it, and no transition is
    // made for the first speed of a track.
    pending_transition_ = std::max(units_per_record, speed_) / 2.0;
  }
  speed_ = units_per_record;
  speed_set_ = true;
  return *this;
}

Design& Design::half_steps_every(double units, double first_after) {
  if (error_) return *this;
  if (!(units > 0.0)) {
    fail("half_steps_every: expected a positive distance, saw " + number_text(units));
    return *this;
  }
  cadence_ = Cadence::units;
  cadence_every_ = units;
  // A first distance of 0 or less means the first half step comes after the ordinary interval. The
  // counters are shared with the cadence by records, so setting one replaces the other.
  cadence_left_ = first_after > 0.0 ? first_after : units;
  return *this;
}

Design& Design::half_steps_every_records(std::int32_t records, std::int32_t first_after) {
  if (error_) return *this;
  if (records < 1) {
    fail("half_steps_every_records: expected at least 1 record, saw " + std::to_string(records));
    return *this;
  }
  cadence_ = Cadence::records;
  cadence_every_ = records;
  cadence_left_ = first_after > 0 ? first_after : records;
  return *this;
}

Design& Design::half_steps_at(std::span<const std::int32_t> records) {
  if (error_) return *this;
  cadence_ = Cadence::listed;
  half_step_records_.assign(records.begin(), records.end());
  // step_length looks records up with a binary search, which needs them in order.
  std::sort(half_step_records_.begin(), half_step_records_.end());
  return *this;
}

Design& Design::no_half_steps() {
  // Only the cadence stops; a half step still pending from a change of speed is laid all the same.
  cadence_ = Cadence::none;
  return *this;
}

Design& Design::half_step_share(double share) {
  if (error_) return *this;
  // Both ends are refused: a share of 0 would make a record that stands still, and 1 would make no
  // half step at all.
  if (!(share > 0.0 && share < 1.0)) {
    fail("half_step_share: expected a share between 0 and 1, saw " + number_text(share));
    return *this;
  }
  half_share_ = share;
  return *this;
}

Design& Design::up_as(UpAs up) {
  up_as_ = up;
  return *this;
}

Design& Design::face(double heading_deg) {
  // Sets the heading without writing a record, so the change shows in the next one. The value is
  // not brought into 0 to 360, as the heading is a running count of turns.
  heading_ = heading_deg;
  return *this;
}

// ---- course machinery --------------------------------------------------------------------------------------------

double Design::step_length(std::int32_t record_number) {
  // A transition goes before the cadence and is counted in it, so its length or record is not
  // added on top of the interval.
  if (pending_transition_ > 0.0) {
    const double len = pending_transition_;
    pending_transition_ = 0.0;
    if (cadence_ == Cadence::units) cadence_left_ -= len;
    if (cadence_ == Cadence::records) cadence_left_ -= 1;
    return len;
  }
  const double full = speed_;
  switch (cadence_) {
    case Cadence::none:
      return full;
    case Cadence::units:
      // The half step falls where the next full step would overshoot the mark by more than half a step.
      if (cadence_left_ < full * 0.5) {
        // The count restarts from the half step, and what was left over is dropped. With 84 units
        // at speed 10 and a share of 0.5, eight full steps leave 4, which is under 5, so the ninth
        // step is 5 long and 79 units remain to the next mark.
        cadence_left_ = cadence_every_ - full * half_share_;
        return full * half_share_;
      }
      cadence_left_ -= full;
      return full;
    case Cadence::records:
      // The half step is itself one of the counted records: with an interval of 5, four full steps
      // come before each half step.
      cadence_left_ -= 1;
      if (cadence_left_ < 0.5) {
        cadence_left_ = cadence_every_;
        return full * half_share_;
      }
      return full;
    case Cadence::listed:
      return std::binary_search(half_step_records_.begin(), half_step_records_.end(), record_number)
                 ? full * half_share_
                 : full;
  }
  return full;
}

// Planning uses up the pending transition and moves the cadence on, so a plan must either be laid
// or have that state put back, as plan_to_cover does between its rounds. Numbers start after the
// last record, for the cadence that lists records.
std::vector<double> Design::plan_steps(std::int32_t records) {
  std::vector<double> lengths;
  lengths.reserve(static_cast<std::size_t>(records));
  for (std::int32_t i = 1; i <= records; ++i) lengths.push_back(step_length(record_count() + i));
  return lengths;
}

// Up can be written as 0 or 360, and the choice depends on the movement. A held heading takes the
// form set by up_as. A heading that only rounds to up during a turn is left to up_in_turn, and one
// exactly on up becomes 1 when turning clockwise and 359 the other way.
std::int32_t Design::written_rotation(double heading_deg, int turn_sign) const {
  const std::int32_t r = normalize_deg(round_whole(heading_deg));
  if (r != 0) return r;
  if (turn_sign == 0) return up_as_ == UpAs::deg0 ? 0 : 360;
  // A turn through up jumps between 1 and 359 and never writes up itself.
  const double m = positive_mod_360(heading_deg);
  if (m > kTiny && m < 360.0 - kTiny) return up_in_turn(m);
  return turn_sign > 0 ? 1 : 359;
}

void Design::emit(double heading_before, bool piece_end) {
  const double turned = heading_ - heading_before;
  int turn_sign = turned > kTiny ? 1 : (turned < -kTiny ? -1 : 0);
  // A turn that lands exactly on up at the end of its piece holds up from there: write it as held.
  const double m = positive_mod_360(heading_);
  if (piece_end && (m < kTiny || m > 360.0 - kTiny)) turn_sign = 0;
  // Rounding happens only on the way out. px_ and py_ keep their fractions, so the rounding errors
  // of many short steps do not add up.
  records_.push_back({round_whole(px_), round_whole(py_), written_rotation(heading_, turn_sign), kAux});
  // Keeps course_ in step with records_, index for index. Records written by other pieces get a
  // heading that is not a number, which settled() uses to leave them alone.
  course_.resize(records_.size() - 1, {std::nan(""), 0});
  course_.push_back({heading_, turn_sign});
}

void Design::move_along(const std::vector<double>& lengths, double turn_deg) {
  double total = 0.0;
  for (const double l : lengths) total += l;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const double len = lengths[i];
    // The turn is spread over distance, so that each step is the chord of one circular arc.
    const double dh = total > 0.0 ? turn_deg * len / total : 0.0;
    const double before = heading_;
    const double half_rad = dh * 0.5 * kDegToRad;
    // A step along an arc is shorter in a straight line than its path: 10 units turning 90 degrees
    // give a chord of about 9.0. Near a zero turn the formula would divide by almost nothing, so
    // the length is used as it is.
    const double chord = std::fabs(half_rad) > 1e-12 ? len * std::sin(half_rad) / half_rad : len;
    // The chord points along the heading halfway through the step, so a step that turns from 0 to
    // 90 moves at 45.
    const Direction d = direction_of(before + dh * 0.5);
    px_ += chord * d.dx;
    py_ += chord * d.dy;
    heading_ = before + dh;
    emit(before, i + 1 == lengths.size());
  }
}

void Design::course_steps(std::int32_t records, double turn_deg) {
  // Checked before planning, because a plan without a speed has no step length to give out.
  if (!speed_set_) {
    fail("expected speed() before the first course piece, saw none at record " + std::to_string(record_count()));
    return;
  }
  if (records < 1) {
    fail("expected at least one record in a course piece, saw " + std::to_string(records));
    return;
  }
  move_along(plan_steps(records), turn_deg);
}

// ---- course pieces -----------------------------------------------------------------------------------------------

Design& Design::straight(std::int32_t records) {
  if (ready("straight")) course_steps(records, 0.0);
  return *this;
}

Design& Design::turn_by(double deg, std::int32_t records) {
  if (ready("turn_by")) course_steps(records, deg);
  return *this;
}

Design& Design::turn_to(double heading_deg, std::int32_t records) {
  // Takes the short way round, so from 350 to 10 is a turn of 20 and not of -340. Going the long
  // way needs turn_by.
  if (ready("turn_to")) course_steps(records, shortest_turn_deg(heading_, heading_deg));
  return *this;
}

Design& Design::swing(double deg, std::int32_t out_records, std::int32_t back_records) {
  if (!ready("swing")) return *this;
  course_steps(out_records, deg);
  // Left out after a fault in the first half, when there is no swing to take back. Laid in full,
  // both halves cancel and the heading ends as it began.
  if (!error_) course_steps(back_records, -deg);
  return *this;
}

Design& Design::arc(double cx, double cy, Sense sense, double deg_per_record, std::int32_t records) {
  if (!ready("arc")) return *this;
  const double radius = std::hypot(px_ - cx, py_ - cy);
  if (!(radius > kTiny) || !(deg_per_record > 0.0) || records < 1) {
    fail("arc: expected a position off the centre, a positive rate and at least one record, saw radius " +
         number_text(radius) + ", rate " + number_text(deg_per_record) + ", " + std::to_string(records) +
         " records");
    return *this;
  }
  // The arc fixes the speed: the circle's length per record.
  speed_ = radius * deg_per_record * kDegToRad;
  speed_set_ = true;
  // A transition planned for an earlier speed would give the first step a length that does not
  // belong to the rate asked for.
  pending_transition_ = 0.0;
  const std::vector<double> lengths = plan_steps(records);
  const double sign = sense == Sense::clockwise ? 1.0 : -1.0;
  double bearing = heading_of(px_ - cx, py_ - cy);
  // The tangent in the sense of travel, taken on the turn of the current heading nearest to it.
  double tangent = bearing + sign * 90.0;
  // The heading jumps to the tangent at once, and the first record shows it; an arc joined at an
  // angle therefore has a kink there.
  heading_ += shortest_turn_deg(heading_, tangent);
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const double before = heading_;
    // The angle follows the length of the step, so a half step turns by half as much and stays on
    // the same circle.
    const double db = sign * lengths[i] / radius / kDegToRad;
    bearing += db;
    const Direction d = direction_of(bearing);
    // Each position is taken afresh from the centre and the bearing, so the path cannot drift off
    // the circle however many records it has.
    px_ = cx + radius * d.dx;
    py_ = cy + radius * d.dy;
    heading_ += db;
    emit(before, i + 1 == lengths.size());
  }
  return *this;
}

Design& Design::arc_to(std::int32_t record, std::int32_t x, std::int32_t y) {
  if (!ready("arc_to")) return *this;
  const std::int32_t n = record - record_count();
  if (n < 1) {
    fail("arc_to: expected a record after " + std::to_string(record_count()) + ", saw " + std::to_string(record));
    return *this;
  }
  const double cx = x - px_, cy = y - py_;
  const double chord = std::hypot(cx, cy);
  // A circle that leaves along the heading and meets the point turns by twice the angle between
  // heading and chord. That is why `alpha` is doubled when the arc is laid.
  const double alpha = shortest_turn_deg(heading_, heading_of(cx, cy));
  // At 90 degrees or more the point lies beside or behind the fish, and the length formula below
  // grows without bound towards 180.
  if (!(chord > kTiny) || std::fabs(alpha) >= 90.0) {
    fail("arc_to: expected " + pose_text(x, y) + " ahead of the fish at record " + std::to_string(record_count()) +
         ", saw it " + std::to_string(std::lround(std::fabs(alpha))) + " degrees off the heading");
    return *this;
  }
  const double a_rad = alpha * kDegToRad;
  // Turns the straight distance into the length of the arc. With the point 100 units away and 45
  // degrees off, the arc is 100 * 0.785 / 0.707, about 111 units.
  const double length = std::fabs(a_rad) > 1e-12 ? chord * a_rad / std::sin(a_rad) : chord;
  if (!speed_set_) {
    speed_ = length / n;
    speed_set_ = true;
  }
  const std::vector<double> lengths = plan_to_cover(n, length);
  move_along(lengths, 2.0 * alpha);
  // The path ends on the point itself, not a rounding of it.
  px_ = x;
  py_ = y;
  return *this;
}

// Callers must pass at least one record and a length above 0, since both are divided by or scaled
// to. The speed found replaces the one set before and stays for the pieces that follow.
std::vector<double> Design::plan_to_cover(std::int32_t records, double length) {
  if (!speed_set_) {
    speed_ = length / records;
    speed_set_ = true;
  }
  // Find the speed whose plan of full and half steps covers the length: the plan shifts as the speed does, so a
  // few rounds settle it; the last plan is then scaled to the length exactly.
  const double keep_pending = pending_transition_, keep_left = cadence_left_;
  std::vector<double> lengths;
  double v = length / records;
  for (int round = 0; round < 8; ++round) {
    // Each round must plan from the same state as the first; without this the half steps would
    // wander from round to round. Only what the last round uses up is kept.
    pending_transition_ = keep_pending;
    cadence_left_ = keep_left;
    speed_ = v;
    lengths = plan_steps(records);
    double total = 0.0;
    for (const double l : lengths) total += l;
    // For 10 records over 95 units with one half step, the first guess of 9.5 covers only 90.25.
    // Scaling gives 10, and nine steps of 10 and one of 5 make 95.
    v *= length / total;
  }
  double total = 0.0;
  for (const double l : lengths) total += l;
  for (double& l : lengths) l *= length / total;
  speed_ = v;
  return lengths;
}

Design& Design::line_to(std::int32_t record, std::int32_t x, std::int32_t y, bool keep_facing) {
  if (!ready("line_to")) return *this;
  const std::int32_t n = record - record_count();
  const double dx = x - px_, dy = y - py_;
  const double length = std::hypot(dx, dy);
  if (n < 1 || !(length > kTiny)) {
    fail("line_to: expected a later record and another point, saw record " + std::to_string(record) + " at " +
         pose_text(x, y) + " from record " + std::to_string(record_count()));
    return *this;
  }
  const std::vector<double> lengths = plan_to_cover(n, length);
  const double x0 = px_, y0 = py_;
  const double before = heading_;
  // The facing turns to the line at once and not along it. With keep_facing the fish travels one
  // way while looking another.
  if (!keep_facing) heading_ += shortest_turn_deg(heading_, heading_of(dx, dy));
  double done = 0.0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    done += lengths[i];
    // Positions come from the line itself, so the last one is the point exactly.
    const double t = i + 1 == lengths.size() ? 1.0 : done / length;
    px_ = x0 + dx * t;
    py_ = y0 + dy * t;
    // Only the first record sees a change of heading, so only there is up treated as crossed in a
    // turn; along the rest of the line it is held.
    emit(i == 0 ? before : heading_, i + 1 == lengths.size());
  }
  return *this;
}

Design& Design::spin(Sense sense, std::int32_t records, double deg_per_record, double phase) {
  if (!ready("spin")) return *this;
  if (records < 1 || !(deg_per_record > 0.0)) {
    fail("spin: expected at least one record and a positive rate, saw " + std::to_string(records) + " records");
    return *this;
  }
  TrackPoint p = records_.back();
  const bool from_up = p.rotation == 0 || p.rotation == 360;
  const bool ccw = sense == Sense::counter_clockwise;
  // Counting down from 360 or up from 0 lets the rotation run on without a jump.
  const std::int32_t start = from_up ? (ccw ? 360 : 0) : p.rotation;
  std::int32_t turned = 0;
  for (std::int32_t j = 1; j <= records; ++j) {
    // Whole degrees come from the running total, so a fractional rate does not lose its remainder:
    // 2.5 per record gives 2, 5, 7, 10. The tiny addition keeps a product just below a whole
    // number from dropping a degree.
    turned = static_cast<std::int32_t>(std::floor(j * deg_per_record + phase + kTiny));
    std::int32_t r = ccw ? start - turned : start + turned;
    if (ccw) {
      r = normalize_deg(r);
      // Counting down writes up as 360, so the numbers run 2, 1, 360, 359; counting up writes it
      // as 0 after 359.
      if (r == 0) r = 360;
    } else {
      r = normalize_deg(r);
    }
    p.rotation = r;
    records_.push_back(p);
  }
  // Keeps full turns in the heading instead of wrapping them, so the next piece starts from what
  // was actually turned.
  heading_ = ccw ? start - turned : start + turned;
  return *this;
}

Design& Design::stairs(std::initializer_list<double> speeds, double units_each) {
  if (!ready("stairs")) return *this;
  for (const double s : speeds) {
    // An abrupt change adds no transition step, so each stair has one clean step length unless a
    // cadence is running.
    speed(s, Change::abrupt);
    if (error_) break;
    // Each stair covers about the same distance and not the same number of records: 80 units take
    // 7 records at 12 and 20 at 4. At least one is laid even when the speed exceeds the distance.
    course_steps(std::max<std::int32_t>(1, round_whole(units_each / s)), 0.0);
  }
  return *this;
}

Design& Design::then(const std::function<void(Design&)>& piece) {
  // The callback works on this same design, so a fault inside it stops the pieces after it too.
  if (ready("then")) piece(*this);
  return *this;
}

// ---- lead-out ----------------------------------------------------------------------------------------------------

void Design::lead_out_records(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra,
                              std::int32_t rotation) {
  if (steps < 1) {
    fail("lead_out: expected at least one step, saw " + std::to_string(steps));
    return;
  }
  TrackPoint p = records_.back();
  switch (extra.kind) {
    case Extra::Kind::repeat:
      // The repeated record keeps the facing before the lead-out; a new rotation appears only with
      // the first real step.
      records_.push_back(p);
      break;
    case Extra::Kind::split: {
      // The first part goes about halfway and the second record completes the step from the
      // original place. A step of (8, -6) is written as (4, -3) and then (8, -6), both counted
      // from the last course record, so the split covers one step and adds two records.
      const std::int32_t fx = extra.first_dx.value_or(round_whole(dx / 2.0));
      const std::int32_t fy = extra.first_dy.value_or(round_whole(dy / 2.0));
      records_.push_back({p.x + fx, p.y + fy, rotation, kAux});
      p.x += dx;
      p.y += dy;
      p.rotation = rotation;
      records_.push_back(p);
      break;
    }
    case Extra::Kind::none:
      break;
  }
  p.rotation = rotation;
  steps_from(p, dx, dy, steps);
  heading_ = rotation;
  // From here on ready() refuses further pieces, while pins and finish options can still be
  // stated.
  closed_ = true;
}

Design& Design::lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra) {
  // The last rotation is read only after ready() has made sure that a record exists.
  if (ready("lead_out")) lead_out_records(dx, dy, steps, extra, records_.back().rotation);
  return *this;
}

Design& Design::lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, Extra extra,
                         std::int32_t rotation_deg) {
  if (ready("lead_out")) lead_out_records(dx, dy, steps, extra, rotation_deg);
  return *this;
}

Design& Design::lead_out_speed(double speed, std::int32_t steps, Extra extra) {
  if (!ready("lead_out_speed")) return *this;
  // Uses the written facing and not the exact heading, so the steps agree with the rotation that
  // the records show.
  const std::int32_t r = records_.back().rotation;
  const Direction d = direction_of(r);
  lead_out_records(round_whole(speed * d.dx), round_whole(speed * d.dy), steps, extra, r);
  return *this;
}

// ---- pins --------------------------------------------------------------------------------------------------------

Design& Design::pin(std::int32_t record, std::int32_t x, std::int32_t y) {
  // Pins are only stored here and compared in build(), so they may be stated before the record
  // exists. The current place goes with them, so a miss is reported where the pin was written.
  pins_.push_back({record, x, y, std::nullopt, place_});
  return *this;
}

Design& Design::pin(std::int32_t record, std::int32_t x, std::int32_t y, std::int32_t rotation_deg) {
  pins_.push_back({record, x, y, rotation_deg, place_});
  return *this;
}

Design& Design::pin_rotation(std::int32_t record, std::int32_t rotation_deg) {
  pins_.push_back({record, std::nullopt, std::nullopt, rotation_deg, place_});
  return *this;
}

Design& Design::pin_length(std::int32_t records) {
  // A length is kept as a negative record number, which is how build() tells it from a pin on a
  // record.
  pins_.push_back({-records, std::nullopt, std::nullopt, std::nullopt, place_});
  return *this;
}

// Chooses between rounding a fractional heading down or up by the direction in which the written
// positions really move. Only rotations change and only positions are read, so no record's result
// depends on another's.
std::vector<TrackPoint> Design::settled() const {
  std::vector<TrackPoint> out = records_;
  std::vector<CourseRecord> course = course_;
  course.resize(out.size(), {std::nan(""), 0});
  const auto on_course = [&](std::size_t k) { return !std::isnan(course[k].heading); };
  // The window reaches four records to each side, so the first and last four records keep their
  // rotation, as does a whole track shorter than nine.
  for (std::size_t i = 4; i + 4 < out.size(); ++i) {
    // Only where the whole window lies on the course: lead-ins and lead-outs step the rounded facing instead.
    bool inside = true;
    for (std::size_t k = i - 4; k <= i + 4 && inside; ++k) inside = on_course(k);
    if (!inside) continue;
    const double h = course[i].heading;
    const double lo = std::floor(h), hi = std::ceil(h);
    // A whole heading has only one way to be written, so there is nothing to choose.
    if (hi - lo < 0.5) continue;
    const double dx = out[i + 4].x - out[i - 4].x, dy = out[i + 4].y - out[i - 4].y;
    if (dx == 0.0 && dy == 0.0) continue;
    const double seen = heading_of(dx, dy);
    // A heading of 41.3 would round to 41, but if the positions move at 42.0 it is written as 42.
    // A tie goes to the lower one.
    const double pick = std::fabs(shortest_turn_deg(lo, seen)) <= std::fabs(shortest_turn_deg(hi, seen)) ? lo : hi;
    const bool was_up = out[i].rotation == 0 || out[i].rotation == 360;
    if (was_up && normalize_deg(round_whole(pick)) == 0) continue;  // keeps how up was written then
    out[i].rotation = written_rotation(pick, course[i].turn_sign);
  }
  return out;
}

Design& Design::finish(Finish options) {
  // Replaces earlier options as a whole. Nothing is changed in the records yet; the place is kept
  // for a fault that shows up in build().
  finish_ = std::move(options);
  finish_place_ = place_;
  return *this;
}

namespace {

bool same_place(const TrackPoint& a, const TrackPoint& b) { return a.x == b.x && a.y == b.y; }

bool in_any(const std::vector<Records>& stretches, std::int32_t record) {
  return std::any_of(stretches.begin(), stretches.end(), [&](const Records& s) { return s.contains(record); });
}

// Moves the first record of `over` that a unit's move gives the longest step, keeping the next step within the
// rules; false when none does.
bool lengthen_one_step(std::vector<TrackPoint>& r, const Records& over) {
  const auto n = static_cast<std::int32_t>(r.size());
  const auto at = [&](std::int32_t record) -> TrackPoint& { return r[static_cast<std::size_t>(record - 1)]; };
  const auto fits = [](std::int32_t dx, std::int32_t dy) {
    return Step{dx, dy}.squared() <= shape_rules::kMaxStepSquared && std::abs(dx) <= shape_rules::kMaxAxisStep &&
           std::abs(dy) <= shape_rules::kMaxAxisStep;
  };
  const std::int32_t nudges[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Stays clear of the first and last record, since both the step in and the step out have to be
  // measured.
  for (std::int32_t k = std::max(2, over.first); k <= std::min(over.last, n - 1); ++k) {
    for (const auto& o : nudges) {
      const std::int32_t ax = at(k).x + o[0] - at(k - 1).x, ay = at(k).y + o[1] - at(k - 1).y;
      const std::int32_t bx = at(k + 1).x - at(k).x - o[0], by = at(k + 1).y - at(k).y - o[1];
      // Moving one record changes two steps. The step in must come out at exactly the longest
      // length, and the step out must stay within the limits and must not become a standstill.
      if (Step{ax, ay}.squared() == shape_rules::kMaxStepSquared && fits(ax, ay) && fits(bx, by) &&
          (bx != 0 || by != 0)) {
        at(k).x += o[0];
        at(k).y += o[1];
        return true;
      }
    }
  }
  return false;
}

// Moves each record of `over` that stands where the record before it stands to the middle of its neighbours.
void mend_standing(std::vector<TrackPoint>& r, const Records& over) {
  const auto n = static_cast<std::int32_t>(r.size());
  const auto at = [&](std::int32_t record) -> TrackPoint& { return r[static_cast<std::size_t>(record - 1)]; };
  // Goes forwards because a record without room hands its standstill to the next one, which is
  // then mended in its turn.
  for (std::int32_t k = std::max(2, over.first); k <= std::min(over.last, n - 1); ++k) {
    if (!same_place(at(k), at(k - 1))) continue;
    TrackPoint mid = at(k - 1);
    // With neighbours at x = 10 and x = 14 the record lands on 12, so one step of 4 becomes two of
    // 2.
    mid.x += round_whole((at(k + 1).x - at(k - 1).x) / 2.0);
    mid.y += round_whole((at(k + 1).y - at(k - 1).y) / 2.0);
    // With no room between the neighbours the record takes its successor's place, which passes the fault on.
    if (same_place(mid, at(k - 1))) mid = at(k + 1);
    at(k).x = mid.x;
    at(k).y = mid.y;
  }
}

// Turns the rotations of `over` that lie further than the options allow from the direction of their window of four
// records either side towards it.
void agree_rotations(std::vector<TrackPoint>& r, const Finish::Agree& a, const Records& over) {
  const auto n = static_cast<std::int32_t>(r.size());
  const auto at = [&](std::int32_t record) -> TrackPoint& { return r[static_cast<std::size_t>(record - 1)]; };
  for (std::int32_t k = std::max(5, over.first); k <= std::min(over.last, n - 4); ++k) {
    if (in_any(a.kept, k)) continue;
    const TrackPoint &from = at(k - 4), &to = at(k + 4);
    // A window that ends where it began gives no direction to agree with.
    if (same_place(from, to)) continue;
    TrackPoint& p = at(k);
    if (a.slow_only) {
      // Slow means that the step out of the record is at most 3 units long, where rounding to
      // whole units bends the direction most.
      if (std::hypot(at(k + 1).x - p.x, at(k + 1).y - p.y) > 3.0) continue;
      bool kinked = false;  // a deliberate sharp change of facing stays as designed
      // Looks at each change of facing inside the window; a single one above 10 degrees leaves the
      // record alone. Records before this one have already been turned, so their new rotations are
      // the ones compared.
      for (std::int32_t j = k - 3; j <= k + 4; ++j) kinked |= angle_between_deg(at(j).rotation, at(j - 1).rotation) > 10;
      if (kinked) continue;
    }
    const double seen = heading_of(to.x - from.x, to.y - from.y);
    const double off = shortest_turn_deg(p.rotation, seen);
    if (std::fabs(off) <= a.beyond_deg) continue;
    // Turns only part of the way: the error less short_by_deg, rounded, and never more than
    // at_most_deg. With these at 0 and 2, an error of 3.4 degrees is corrected by 2.
    const std::int32_t by = std::clamp(round_whole(off - (off > 0 ? a.short_by_deg : -a.short_by_deg)),
                                       -round_whole(a.at_most_deg), round_whole(a.at_most_deg));
    std::int32_t turned = normalize_deg(p.rotation + by);
    if (turned == 0) {
      // Up is written as the neighbours hold it, or as the side of up the window's direction lies on.
      const TrackPoint &before = at(k - 1), &after = at(k + 1);
      const bool held = before.rotation % 360 == 0 || after.rotation % 360 == 0;
      turned = held ? (before.rotation == 0 || after.rotation == 0 ? 0 : 360) : up_in_turn(seen);
    }
    p.rotation = turned;
  }
}

// Faces the records of a U-turn the tangent of its circle, turning one way only and by at most its turn.
void face_round(std::vector<TrackPoint>& r, const Finish::Round& u) {
  const auto n = static_cast<std::int32_t>(r.size());
  const auto at = [&](std::int32_t record) -> TrackPoint& { return r[static_cast<std::size_t>(record - 1)]; };
  const double sign = u.sense == Sense::clockwise ? 1.0 : -1.0;
  double progress = 0.0, held = 0.0, previous = 0.0;
  for (std::int32_t k = std::max(1, u.records.first); k <= std::min(u.records.last, n); ++k) {
    TrackPoint& p = at(k);
    const double tangent = heading_of(p.x - u.cx, p.y - u.cy) + sign * 90.0;
    // Adds up the turn from record to record, so it runs on past 360. The first record is measured
    // from the facing with which the U-turn begins.
    progress += sign * shortest_turn_deg(k == u.records.first ? u.from_deg : previous, tangent);
    previous = tangent;
    // Positions on whole units make the tangent waver, so the largest turn so far is held: 10,
    // 9.6, 12 becomes 10, 10, 12. The clamp keeps it between no turn and the full one.
    held = std::max(held, std::clamp(progress, 0.0, static_cast<double>(u.turn_deg)));
    p.rotation = normalize_deg(u.from_deg + static_cast<std::int32_t>(sign) * round_whole(held));
    if (p.rotation == 0 && k > 1) p.rotation = up_in_turn(at(k - 1).rotation);
  }
}

}  // namespace

std::optional<std::string> Design::finished(std::vector<TrackPoint>& r) const {
  const Finish& f = finish_;
  const auto n = static_cast<std::int32_t>(r.size());
  const auto at = [&](std::int32_t record) -> TrackPoint& { return r[static_cast<std::size_t>(record - 1)]; };
  // The lead-in and lead-out are found once, before anything is moved, so the steps below work
  // with fixed bounds.
  const TrackShape shape = analyse_track(r);
  const auto in_steps = static_cast<std::int32_t>(shape.lead_in.steps());
  if (f.lead_in_steps > 0 && in_steps != f.lead_in_steps) {
    return "expected a lead-in of " + std::to_string(f.lead_in_steps) + " steps, saw " + std::to_string(in_steps);
  }
  // The course: from the record after the lead-in to the extra record (the repeated record, or the first part of a
  // split step).
  const auto course_first = static_cast<std::int32_t>(shape.lead_in.last) + 1;
  const auto course_last = static_cast<std::int32_t>(shape.lead_out.first) - 1;
  // The default stretch for mending, and also for agreeing when the options do not ask for the
  // window to stay on the course.
  const Records to_extra{course_first, course_last - 2};
  // Comes before the rotations are compared, because agree_rotations takes its directions from the
  // positions changed here.
  if (f.standing == Finish::Standing::mended) mend_standing(r, f.mend.value_or(to_extra));
  if (f.agree) {
    // Four records are left out at each end so that the window of each judged record stays on the
    // course.
    const Records course = f.agree->window_on_course ? Records{course_first + 4, course_last - 4} : to_extra;
    agree_rotations(r, *f.agree, f.agree->over.value_or(course));
  }
  if (f.longest_step && !lengthen_one_step(r, *f.longest_step)) {
    return "expected a course record that a unit's move gives a step of 13.6, saw none";
  }
  // These stated bounds come after the general smoothing and so have the last word over it.
  for (const Finish::Within& w : f.within) {
    for (std::int32_t k = w.records.first; k <= std::min(w.records.last, n); ++k) {
      at(k).rotation = std::clamp(at(k).rotation, w.lo, w.hi);
    }
  }
  for (const Records& s : f.rising) {
    for (std::int32_t k = std::max(2, s.first); k <= std::min(s.last, n); ++k) {
      // Carries the largest value forwards, so 40, 38, 41 becomes 40, 40, 41. It compares plain
      // numbers, so the stretch must not cross from 359 to 1.
      at(k).rotation = std::max(at(k).rotation, at(k - 1).rotation);
    }
  }
  for (const Finish::Reach& reach : f.reached) {
    // Makes the given record the first of its run to get to that rotation. For 90, earlier values
    // of 88, 90, 91 become 88, 89, 89; the walk back stops at the first record already below.
    for (std::int32_t k = reach.record - 1; k >= 1 && at(k).rotation >= reach.rotation; --k) {
      at(k).rotation = reach.rotation - 1;
    }
  }
  if (f.round) face_round(r, *f.round);
  // The transforms run in list order and after the options above, which therefore speak of the
  // track before it is mirrored or turned.
  for (const Transform& t : f.image) r = transformed(r, t);
  if (!f.image.empty()) {
    for (std::size_t k = 1; k + 1 < r.size(); ++k) {
      const bool held = r[k - 1].rotation % 360 == 0 || r[k + 1].rotation % 360 == 0;
      // A transform can put a record on up in the middle of a turn. Unless a neighbour also holds
      // up, it is rewritten from the facing before it.
      if (r[k].rotation % 360 == 0 && !held) r[k].rotation = up_in_turn(r[k - 1].rotation);
    }
  }
  if (f.standing == Finish::Standing::refused) {
    // Analysed afresh, because mending, nudging and transforms may have moved the records since
    // the first look.
    const TrackShape now = analyse_track(r);
    for (std::int32_t k = 2; k <= n; ++k) {
      if (step_into(r, static_cast<std::size_t>(k)).still() && !now.extra_repeat(static_cast<std::size_t>(k))) {
        return "record " + std::to_string(k) + ": expected no standing still but at the extra record, saw it";
      }
    }
  }
  return std::nullopt;
}

// Changes nothing in the design, so it can be called again after more pieces or pins.
Result<std::vector<TrackPoint>> Design::build() const {
  const auto fault = [&](std::string message) { return fault_at(std::nullopt, std::move(message)); };
  // A placed fault sets both members, so this one is asked first or its location would be lost.
  if (placed_error_) return *placed_error_;
  if (error_) return fault(*error_);
  if (records_.empty()) return fault("expected at least one record, saw none");
  std::vector<TrackPoint> records = finish_.settle ? settled() : records_;
  if (auto message = finished(records)) return fault_at(finish_place_, std::move(*message));
  // Pins are held against the finished records, transforms included, so they state what the track
  // finally contains. The first one that fails is returned.
  for (const Pin& pin : pins_) {
    if (pin.record < 0) {
      if (record_count() != -pin.record) {
        return fault_at(pin.place, "expected " + std::to_string(-pin.record) + " records, saw " +
                                       std::to_string(record_count()));
      }
      continue;
    }
    if (pin.record < 1 || pin.record > record_count()) {
      return fault_at(pin.place, "record " + std::to_string(pin.record) + ": pinned, but the track holds " +
                                     std::to_string(record_count()) + " records");
    }
    const TrackPoint& got = records[static_cast<std::size_t>(pin.record - 1)];
    // x and y are set together, so testing x answers for both. A part the pin leaves out matches
    // anything.
    const bool position_ok = !pin.x || (got.x == *pin.x && got.y == *pin.y);
    // Compares the number as written, so a pin on 0 is not met by 360 although both face up.
    const bool rotation_ok = !pin.rotation || got.rotation == *pin.rotation;
    if (position_ok && rotation_ok) continue;
    std::string wanted = pin.x ? pose_text(*pin.x, *pin.y) : std::string();
    if (pin.rotation) wanted += (wanted.empty() ? "facing " : " facing ") + std::to_string(*pin.rotation);
    return fault_at(pin.place, "record " + std::to_string(pin.record) + ": pinned " + wanted + ", got " +
                                   pose_text(got.x, got.y) + " facing " + std::to_string(got.rotation));
  }
  return records;
}

}  // namespace reef::authoring

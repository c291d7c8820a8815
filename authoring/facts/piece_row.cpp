/*
 * Reads numbers out of one track's row of pieces and remembers the first thing that kept a read
 * from succeeding. Readers do not stop on a failure: they record it through the shared fault and
 * hand back an empty value, so a caller can build its facts without testing each read. The final
 * call to said then swaps those facts for a single one reporting the fault, which is why it has to
 * come after all the reads.
 */
#include "authoring/facts/piece_row.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace reef::authoring {
namespace {

std::span<const DataPiece> list_of(const std::optional<DataRow>& row) {
  return row ? row->pieces("pieces") : std::span<const DataPiece>{};
}

// "a reach", "at least 2 reach pieces".
std::string nth_text(std::size_t k, std::string_view kind, std::string_view pieces) {
  // k counts from 0, so k = 1 asks for a second piece and reads "at least 2".
  if (k == 0) return "a " + std::string(kind);
  return "at least " + std::to_string(k + 1) + " " + std::string(pieces);
}

}  // namespace

PieceRow::PieceRow(const Result<DataRow>& row, std::string_view file, SizeClass size) : file_(file), size_(size) {
  if (row) {
    row_ = *row;
  } else {
    fault_ = row.error();
  }
}

void PieceRow::lacks(std::string what) {
  // An earlier fault wins, and the row is dereferenced just below, so it must be present.
  if (fault_ || !row_) return;
  fault_ = Error{ErrorKind::invalid_value, "", row_->at, track_name(size_, row_->id) + ": pieces: expected " + what,
                 file_};
}

pieces::Opening PieceRow::opening() {
  if (row_) {
    Result<pieces::Opening> o = pieces::opening_of(*row_, file_, size_);
    if (o) return *o;
    if (!fault_) fault_ = o.error();
  }
  return {};
}

const DataValues& PieceRow::nth(std::string_view kind, std::size_t k) {
  // Static, because a reference to it is returned and must outlive the call.
  static const DataValues kNone;
  std::size_t seen = 0;
  for (const DataPiece& p : list_of(row_)) {
    // The counter advances only on pieces of the right kind, since the name is tested first.
    if (p.name == kind && seen++ == k) return p.values;
  }
  lacks(nth_text(k, kind, std::string(kind) + " pieces"));
  return kNone;
}

pieces::Goal PieceRow::goal(std::size_t k) {
  std::vector<pieces::Goal> goals;
  for (const DataPiece& p : list_of(row_)) {
    if (const auto g = pieces::goal_of(p)) goals.push_back(*g);
  }
  // A goal without a heading still takes up its number in the count, but asking for it is recorded
  // as a lack.
  if (k < goals.size() && !std::isnan(goals[k].heading)) return goals[k];
  lacks(nth_text(k, "goal", "goals") + " (a reach, corner or ease_onto facing a heading)");
  return {};
}

pieces::Goal PieceRow::last_goal() {
  std::size_t count = 0;
  for (const DataPiece& p : list_of(row_)) count += pieces::goal_of(p) ? 1 : 0;
  // With no goals this asks for the first one, so that the lack gets recorded.
  return goal(count == 0 ? 0 : count - 1);
}

TrackPoint PieceRow::pin(std::int32_t record) {
  for (const DataPiece& p : list_of(row_)) {
    if (p.name == "pin" && p.values.whole("record") == record) {
      return {p.values.whole("x"), p.values.whole("y"), p.values.whole("rotation"), 0};
    }
  }
  lacks("a pin on record " + std::to_string(record));
  return {};
}

std::int32_t PieceRow::length() { return nth("length").whole("records"); }

std::int32_t PieceRow::lead_out_rotation() {
  const std::int32_t own = nth("lead_out").whole("rotation");
  // A negative rotation counts as none stated, and the last goal's heading, rounded to a whole
  // degree, stands in.
  if (own >= 0) return own;
  return static_cast<std::int32_t>(std::lround(last_goal().heading));
}

std::vector<PieceRow::Stretch> PieceRow::stretches() {
  std::vector<Stretch> out;
  // Step n arrives at record n + 1, so 68 steps end on record 69.
  std::int32_t at = opening().steps + 1;  // the last record laid so far
  std::optional<Stretch> open;
  const auto close = [&] {
    // A stretch with no records laid past its first is dropped.
    if (open && at > open->first) out.push_back({open->first, at, open->speed});
  };
  // The pieces that lay no record of their own, or only where the course already is.
  constexpr std::string_view kAside[] = {"start", "lead_in", "half_steps", "no_half_steps", "pin", "faces", "length"};
  for (const DataPiece& p : list_of(row_)) {
    const DataValues& v = p.values;
    if (p.name == "half_step_first") {
      close();
      at += 1;
      open = Stretch{at, 0, v.number("speed")};
    } else if (p.name == "speed") {
      const bool halves = open && !v.flag("abrupt") && v.number("to") != open->speed;
      close();
      // The half step uses up the first record of the pieces that follow: a change at record 69
      // and then 20 records gives 70 to 89, or 69 to 89 if abrupt.
      open = Stretch{at + (halves ? 1 : 0), 0, v.number("to")};
    } else if (p.name == "straight" || p.name == "bend" || p.name == "turn_to") {
      at += v.whole("records");
    } else if (std::find(std::begin(kAside), std::end(kAside), p.name) == std::end(kAside)) {
      // Any other piece ends the count, and the stretch still open is closed with what was laid
      // before it.
      break;
    }
  }
  close();
  if (out.empty()) lacks("a speed after the lead-in and the records laid at it");
  return out;
}

std::span<const DataPiece> PieceRow::pieces() const { return list_of(row_); }

Facts PieceRow::said(Facts facts) const {
  if (!fault_) return facts;
  Facts only(facts.size(), facts.id(), facts.file());
  row_reads(only, *fault_);
  return only;
}

}  // namespace reef::authoring

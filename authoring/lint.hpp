#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef::authoring {

/// One violation of the shape rules, at a record (0 when it concerns the whole track), or the count of a rule's
/// violations beyond those listed.
struct Finding {
  std::int32_t record = 0;
  std::string rule;      ///< short rule name: "range", "step", "turn", "lead-in", "facing", ...
  std::string message;   ///< what was found, with the values
  std::size_t more = 0;  ///< nonzero on the line that counts this many further findings of the rule
};

/// A stretch the lint recognised, for `--verbose`.
struct Stretch {
  std::string kind;  ///< "lead-in", "course", "lead-out", "spin", "ring"
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::string detail;
};

/// What the lint says about one track.
struct LintReport {
  SizeClass size = SizeClass::big;
  std::int32_t id = 0;
  std::int32_t records = 0;
  std::vector<Finding> findings;
  std::vector<Stretch> stretches;

  bool clean() const noexcept { return findings.empty(); }
  /// Every finding, those only counted on a rule's last line included.
  std::size_t finding_count() const noexcept {
    std::size_t count = 0;
    for (const Finding& f : findings) count += f.more != 0 ? f.more : 1;
    return count;
  }
};

/// Which shape rules a lint applies.
enum class LintScope {
  all,      ///< every rule
  runtime,  ///< the rules whose breach a runtime trips over: "range" (a value outside the ranges the game is built
            ///< for, a rotation outside 0 to 360 among them) and "end" (a fish left standing inside the field)
};

/// Checks one track against the shape rules: value ranges and `aux`, step and rotation limits between records,
/// lead-in and lead-out (constant whole-unit step along the rounded facing, constant rotation, at least 17 steps),
/// the rotation following the direction of travel on the course, the extra record at the lead-out, standing still
/// only there or in a turn in place, and starts and ends outside the field (rings and spins start inside). With
/// `LintScope::runtime` the report holds exactly the findings of those rules that the whole lint gives, in the same
/// order, and no stretches; the shape of the track is then not analysed at all.
LintReport lint_track(SizeClass size, std::int32_t id, std::span<const TrackPoint> records,
                      LintScope scope = LintScope::all);

/// Writes a report in the form the `reef lint` command prints: a heading line per track with findings, one line
/// per finding in record order (each rule lists at most 12, then a line counting the rest), and with `verbose`
/// the stretches too.
void print_report(std::ostream& out, const LintReport& report, bool verbose);

}  // namespace reef::authoring

#include "authoring/lint.hpp"

namespace reef::authoring {

LintReport lint_track(SizeClass size, std::int32_t id, std::span<const TrackPoint> records) {
  LintReport report;
  report.size = size;
  report.id = id;
  report.records = static_cast<std::int32_t>(records.size());
  return report;
}

void print_report(std::ostream& out, const LintReport& report, bool verbose) {
  (void)verbose;
  for (const Finding& f : report.findings) out << f.record << ' ' << f.rule << ' ' << f.message << '\n';
}

}  // namespace reef::authoring

// reef lint [--root DIR] [--verbose] [--format json] [big|small [ID...]]: the shape rules over the tracks of a tree,
// one line per finding in the form `file:line:column: rule: message`, the line that of the record.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/lint.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/json_output.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/terminal_style.hpp"
#include "tools/reef/track_source.hpp"
#include "tools/reef/tree_tracks.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {

namespace {

// Checks the tracks of a tree against the shape rules and reports the findings as text or as one
// JSON document. The command settles the root, refuses IDs the tree does not list, and hands the
// tracks one by one to a single Lint, which loads each through its library, lints the points and
// adds to the counts kept here. Text lines are printed track by track, while JSON entries gather
// in two arrays until finish(). That call must come once and last: it moves the arrays out, prints
// the totals and settles the exit status.
struct Tally {
  int linted = 0, clean = 0, findings = 0, missing = 0, unreadable = 0;
};

class Lint {
 public:
  // Record positions are kept so that pos_of() can later give a finding the place of its record in
  // the module.
  Lint(const std::string& root, const TreeTracks& listed, bool verbose, OutputFormat format)
      : loader_(root), library_(loader_, RecordPositions::kept, listed.listing()), verbose_(verbose), json_(format == OutputFormat::json), style_(stdout) {}

  void track(SizeClass size, std::int32_t id) {
    const TrackSource source = load_track_source(library_, size, id);
    // A track that did not load is counted as missing or unreadable and not as linted, so the
    // three counts do not overlap.
    if (!source.found) return not_linted(source);
    const authoring::LintReport report = authoring::lint_track(size, id, source.found->points());
    ++tally_.linted;
    tally_.clean += report.clean() ? 1 : 0;
    tally_.findings += static_cast<int>(report.finding_count());
    // The counts are taken before the two formats part, so text and JSON report the same totals.
    if (json_) return json_track(size, id, source, report);
    for (const authoring::Finding& f : report.findings) {
      // A finding whose more is not zero gets an empty position instead of that of its record;
      // json_track() does the same.
      const SourcePos at = f.more != 0 ? SourcePos{} : source.pos_of(f.record);
      std::cout << style_.bold(place(module_file(source.module), at)) << ' ' << style_.warning(f.rule + ":") << ' ' << f.message
                << '\n';
    }
    if (verbose_) {
      for (const authoring::Stretch& s : report.stretches) {
        // A stretch from 3 to 3 reads "record 3", one from 3 to 7 reads "records 3 to 7".
        const std::string records = s.first == s.last ? "record " + std::to_string(s.first)
                                                      : "records " + std::to_string(s.first) + " to " + std::to_string(s.last);
        std::cout << place(module_file(source.module), source.pos_of(s.first)) << " note: " << s.kind << ' ' << records
                  << ": " << s.detail << '\n';
      }
    }
  }

  void finish() {
    if (json_) {
      print_json(std::cout, {{"tracks", std::move(tracks_)},
                             {"problems", std::move(problems_)},
                             {"linted", tally_.linted},
                             {"clean", tally_.clean},
                             {"findings", tally_.findings},
                             {"missing", tally_.missing},
                             {"unreadable", tally_.unreadable}});
    } else {
      std::cout << counted(tally_.linted, "track") << " linted, " << tally_.clean << " clean, "
                << counted(tally_.findings, "finding");
      if (tally_.missing != 0) std::cout << ", " << tally_.missing << " missing";
      if (tally_.unreadable != 0) std::cout << ", " << tally_.unreadable << " unreadable";
      std::cout << '\n';
    }
    std::cout.flush();
    // One missing or unreadable track is enough for the problem status, even when the tracks that
    // loaded have no findings.
    if (tally_.findings != 0 || tally_.missing != 0 || tally_.unreadable != 0) exit_with(kExitProblems);
  }

 private:
  // `file:line:column:` with unknown parts left out, the form editors and CI annotators jump to.
  static std::string place(const std::string& file, SourcePos at) {
    std::string out = file;
    if (at.line != 0) out += ":" + std::to_string(at.line);
    if (at.line != 0 && at.column != 0) out += ":" + std::to_string(at.column);
    return out + ":";
  }

  void not_linted(const TrackSource& source) {
    const Error e = why_not_found(source.found, source.size, source.id);
    // The conditional yields the counter itself, so the increment reaches the member. Any error
    // kind other than not_found counts as unreadable.
    ++(e.kind == ErrorKind::not_found ? tally_.missing : tally_.unreadable);
    if (json_) {
      problems_.push_back(error_json(e));
    } else {
      std::cout << visible(e.to_string()) << '\n';
    }
  }

  void json_track(SizeClass size, std::int32_t id, const TrackSource& source, const authoring::LintReport& report) {
    nlohmann::json findings = nlohmann::json::array();
    for (const authoring::Finding& f : report.findings) {
      const SourcePos at = f.more != 0 ? SourcePos{} : source.pos_of(f.record);
      findings.push_back({{"line", at.line},
                          {"column", at.column},
                          {"record", f.record},
                          {"rule", f.rule},
                          {"message", f.message},
                          {"more", f.more}});
    }
    nlohmann::json entry = {{"size", std::string(size_class_name(size))},
                            {"id", id},
                            {"module", source.module},
                            {"file", module_file(source.module)},
                            {"records", report.records},
                            {"findings", std::move(findings)}};
    if (verbose_) {
      nlohmann::json stretches = nlohmann::json::array();
      for (const authoring::Stretch& s : report.stretches) {
        stretches.push_back({{"kind", s.kind}, {"first", s.first}, {"last", s.last}, {"detail", s.detail}});
      }
      // The key is there only with --verbose, and then also for a track without stretches, as an
      // empty array.
      entry["stretches"] = std::move(stretches);
    }
    tracks_.push_back(std::move(entry));
  }

  // Must stay declared before library_, which is built from it: members are constructed in order
  // of declaration and destroyed in reverse.
  ModuleLoader loader_;
  TrackLibrary library_;
  bool verbose_;
  bool json_;
  TerminalStyle style_;
  Tally tally_;
  // Started as arrays because a default JSON value is null: a run without entries then prints []
  // here and for the problems.
  nlohmann::json tracks_ = nlohmann::json::array();
  nlohmann::json problems_ = nlohmann::json::array();
};

void add_lint_command(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "lint", "Check tracks against the shape rules; one line per finding: file:line:column: rule: message");
  auto root = add_root_option(*cmd);
  auto format = add_format_option(*cmd);
  // The option values live in shared pointers because the callback runs after this function has
  // returned.
  auto size = std::make_shared<std::string>();
  auto ids = std::make_shared<std::vector<std::int32_t>>();
  auto verbose = std::make_shared<bool>(false);
  cmd->add_flag("--verbose,-v", *verbose, "Also show the stretches found in each track (clean ones too)");
  add_size_argument(*cmd, *size, "Size class: only its tracks");
  add_id_argument(*cmd, "ids", *ids, "Track IDs: only these (needs the size class)");
  set_examples(*cmd,
               "  reef lint                       every track of the app root\n"
               "  reef lint small 101 102 -v      two small-fish tracks, with the stretches found");
  cmd->callback([root, format, size, ids, verbose] {
    const std::string tree = resolve_root(*root, "lint");
    const TreeTracks listed = TreeTracks::of(tree, "lint");
    // All IDs are checked before the first track is linted, so a wrong one ends the command with
    // no partial report. The dereference relies on a size class being present whenever IDs are.
    for (const std::int32_t id : *ids) require_listed(listed, "lint", *parse_size_class(*size), id);
    Lint lint(resolve_track_root(tree, "lint"), listed, *verbose, *format);
    for (const SizeClass sc : sizes_named(*size)) {
      // Named IDs take the place of the listing and keep their order; an ID that stands twice in
      // the list is linted and counted twice.
      if (!ids->empty()) {
        for (const std::int32_t id : *ids) lint.track(sc, id);
        continue;
      }
      for (const std::int32_t id : listed.ids(sc)) lint.track(sc, id);
    }
    lint.finish();
  });
}

}  // namespace

REEF_COMMAND(45, add_lint_command);

}  // namespace reef::cli

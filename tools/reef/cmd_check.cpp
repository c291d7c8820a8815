// reef check [--root DIR] [--format json]: loads every module of the app root, converts each to its type, checks
// every track against the shape rules a runtime would trip over, and prints one line per problem and a short
// summary. The main job of the quick start (`make check`).
#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <reef/channel/plugin_config.hpp>
#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/loader.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_library.hpp>

#include "authoring/lint.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/json_output.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/terminal_style.hpp"
#include "tools/reef/track_source.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {

namespace {

constexpr std::size_t kWidth = 100;  // of the wrapped kind:gold lines

// The counts of one size class. A catalogued ID adds to exactly one of read, missing and
// unreadable; misshapen counts tracks already in read, and stray counts files, not catalogued IDs.
struct FolderTally {
  std::size_t read = 0, missing = 0, unreadable = 0, stray = 0, misshapen = 0;
  std::uint64_t records = 0;
};

// Gathers the problems of one app root instead of stopping at the first. run() comes first and
// only once: it fills the members that print_text() and json() merely read, and a second run would
// add the same problems and counts again.
class Check {
 public:
  explicit Check(const std::string& root) : root_(root), loader_(root) {}

  // The three parts run whatever the others found, so a broken track does not hide a broken fish
  // table. Problems keep this order in both reports.
  int run() {
    check_tracks();
    check_fish();
    check_channel();
    return problems_.empty() ? kExitOk : kExitProblems;
  }

  void print_text(std::ostream& out) const {
    const TerminalStyle style(stdout);
    out << "reef check: " << visible(root_) << "\n\n";
    for (const Error& e : problems_) {
      const std::string line = e.to_string();
      // The message is taken to be the tail of the line, so the difference in length is where the
      // place ends: a line of 40 characters with a message of 25 has its first 15 in bold. Without
      // a message nothing is bold.
      const std::size_t place = e.message.empty() ? 0 : line.size() - e.message.size();
      out << style.bold(visible(line.substr(0, place))) << visible(line.substr(place)) << '\n';
    }
    if (!problems_.empty()) out << '\n';
    summary(out, style);
  }

  nlohmann::json json() const {
    nlohmann::json problems = nlohmann::json::array();
    for (const Error& e : problems_) problems.push_back(error_json(e));
    nlohmann::json tracks = nlohmann::json::object();
    for (const SizeClass size : kSizeClasses) {
      const FolderTally& t = tracks_[static_cast<std::size_t>(size)];
      tracks[std::string(size_class_name(size))] = {
          {"catalogued", catalogue(size).size()}, {"read", t.read},           {"records", t.records},
          {"missing", t.missing},                 {"unreadable", t.unreadable}, {"not_listed", t.stray},
          {"breaking_shape_rules", t.misshapen}};
    }
    // Stays null when the fish table was refused, so a reader can tell "not read" from a table
    // without kinds.
    nlohmann::json fish = nullptr;
    if (fish_) {
      nlohmann::json kinds = nlohmann::json::array();
      for (const FishType& f : fish_->kinds()) {
        kinds.push_back({{"kind", f.kind()}, {"gold", f.life_gold_value()}, {"big", f.is_big_fish()}});
      }
      fish = {{"toll", 1}, {"kinds", std::move(kinds)}};
    }
    return {{"root", root_},
            {"ok", problems_.empty()},
            {"problems", std::move(problems)},
            {"tracks", std::move(tracks)},
            {"fish", std::move(fish)},
            {"login", plugins_ ? nlohmann::json(*plugins_) : nlohmann::json(nullptr)}};
  }

 private:
  // A module that is not there at all says so plainly; the loader's own message would name the root folder.
  void problem(const Error& e, std::string_view missing_what) {
    // A not_found error that carries a line points into a file, so only one without a line is
    // taken to mean that the module itself is absent.
    if (e.kind == ErrorKind::not_found && e.pos.line == 0) {
      add({e.kind, e.module, {}, "missing " + std::string(missing_what), e.file});
    } else {
      add(e);
    }
  }

  // Every problem names the file an editor opens, the ones found on a module's values after reading included.
  void add(Error e) { problems_.push_back(with_module_file(std::move(e))); }

  // Puts each catalogued ID through one shared library and sorts it into read, missing or
  // unreadable, then looks at the folder from the other side for files the catalogue does not
  // list.
  void check_tracks() {
    // The places of records are asked for only where a track has something to report: its module is read once
    // more then, by a library that keeps them.
    TrackLibrary library(loader_);
    for (const SizeClass size : kSizeClasses) {
      FolderTally& tally = tracks_[static_cast<std::size_t>(size)];
      for (const std::int32_t id : catalogue(size)) {
        const TrackSource source = load_track_source(library, size, id);
        if (source.found) {
          ++tally.read;
          tally.records += source.found->size();
          // Adds one per track, however many breaches it has; the breaches themselves become
          // separate problems inside check_shape().
          tally.misshapen += check_shape(size, id, source) ? 0 : 1;
          continue;
        }
        Error e = why_not_found(source.found, size, id);
        if (e.kind == ErrorKind::not_found) {
          ++tally.missing;
          e.message += " (listed in the " + std::string(size_class_name(size)) + " catalogue)";
        } else {
          ++tally.unreadable;
        }
        add(std::move(e));
      }
      report_strays(size);
    }
  }

  // Whether the track keeps the runtime's shape rules; each breach is a problem at its record.
  bool check_shape(SizeClass size, std::int32_t id, const TrackSource& source) {
    // The finer rules (steps, turns, lead-ins, the facing on the course) are the lint's alone.
    const authoring::LintReport report =
        authoring::lint_track(size, id, source.found->points(), authoring::LintScope::runtime);
    if (report.clean()) return true;
    TrackLibrary placed(loader_, RecordPositions::kept);
    const TrackSource placed_source = load_track_source(placed, size, id);
    for (const authoring::Finding& f : report.findings) {
      // A finding with a count in more stands for further records with the same breach. It has no
      // single record to point at, and its text says "above", so the order of the findings must be
      // kept.
      if (f.more != 0) {
        add({ErrorKind::invalid_value, source.module, {},
             "and " + counted(f.more, "more record") + " like the one above"});
      } else {
        add({ErrorKind::invalid_value, source.module, placed_source.pos_of(f.record),
             "record " + std::to_string(f.record) + ": " + f.message});
      }
    }
    return false;
  }

  // A module saved under the wrong folder or ID is never found by any lookup; say so rather than let it lie there.
  void report_strays(SizeClass size) {
    const std::filesystem::path folder = std::filesystem::path(root_) / track_folder(size);
    std::error_code ec;
    std::vector<std::string> strays;  // file names, extension included
    // The error_code forms keep a folder that is absent or cannot be listed from throwing; the
    // loop just ends. The tracks of an absent folder were already counted by the catalogue walk.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      // The name as a string: splitting each path into its parts would cost more than the rest of the look.
      std::string name = it->path().filename().string();
      if (name.size() <= kModuleExtension.size() || !name.ends_with(kModuleExtension)) continue;  // ".cfg" has none
      // A view into name, so name may be moved away only after the last use of stem.
      const std::string_view stem = std::string_view(name).substr(0, name.size() - kModuleExtension.size());
      // The name must be the one way to write its ID: 42.cfg passes, while 042.cfg would parse to
      // 42 and wrongly pass for the listed module. The length test before it guarantees a first
      // character for front().
      const bool canonical = stem.size() <= 9 && stem.front() != '0' &&
                             stem.find_first_not_of("0123456789") == std::string_view::npos;
      // With at most nine digits and nothing else in stem, std::stoll can neither throw nor
      // overflow.
      if (canonical && in_catalogue(size, std::stoll(std::string(stem)))) continue;
      strays.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting makes the report repeatable. The order is that of
    // text: 10.cfg comes before 9.cfg.
    std::sort(strays.begin(), strays.end());
    for (const std::string& name : strays) {
      const std::string file = std::string(track_folder(size)) + "/" + name;
      add({ErrorKind::invalid_value, file.substr(0, file.size() - kModuleExtension.size()), {},
           "not in the " + std::string(size_class_name(size)) + " catalogue, so no lookup ever reads this module",
           file});
      ++tracks_[static_cast<std::size_t>(size)].stray;
    }
  }

  // Goes on in stages: load the module, require a returned table, check its records, convert.
  // fish_ is set only when all of them pass, so a single refused record leaves the whole table out
  // of the report.
  void check_fish() {
    const std::string path = fish_table_module_path(1);
    Result<ModuleResult> module = loader_.load(path);
    if (!module) return problem(module.error(), "fish type table");
    if (!module->returned()) {
      // Let the table's own loader word the refusal.
      return problem(FishTypeTable::load(loader_, 1).error(), "fish type table");
    }
    // Lists every refused record at once; from_table() below can give back only one error.
    const std::vector<Error> record_problems = fish_table_problems(*module->returned());
    for (const Error& e : record_problems) problem(e, "fish type table");
    fish_refused_ = record_problems.size();
    if (!record_problems.empty()) return;
    Result<FishTypeTable> table = FishTypeTable::from_table(*module->returned());
    if (!table) return problem(table.error(), "fish type table");
    fish_ = std::move(table).value();
  }

  // The plugins are asked for only once the configuration has loaded, so a failure gives one
  // problem, not two, and leaves plugins_ empty.
  void check_channel() {
    if (Status loaded = load_channel_config(loader_); !loaded) return problem(loaded.error(), "channel configuration");
    Result<std::vector<std::string>> plugins = session_plugins(loader_);
    if (!plugins) return problem(plugins.error(), "channel configuration");
    plugins_ = std::move(plugins).value();
  }

  void summary(std::ostream& out, const TerminalStyle& style) const {
    for (const SizeClass size : kSizeClasses) {
      const FolderTally& t = tracks_[static_cast<std::size_t>(size)];
      const std::string of = std::to_string(t.read) + " of " + std::to_string(catalogue(size).size()) + " read";
      // Only the big line carries the label; the other is indented by the same nine columns.
      std::string line = size == SizeClass::big ? "tracks   " : "         ";
      // "120 of 120 read" fills its 15 columns exactly, and the gap after it then comes from the
      // left padding of the record count. Longer texts are not cut, they push the rest to the
      // right.
      line += pad(std::string(size_class_name(size)), 9) + pad(of, 15) + pad_left(group_digits(t.records), 9) +
              (t.records == 1 ? " record" : " records");
      if (t.missing != 0) line += ", " + std::to_string(t.missing) + " missing";
      if (t.unreadable != 0) line += ", " + std::to_string(t.unreadable) + " unreadable";
      if (t.stray != 0) line += ", " + std::to_string(t.stray) + " not listed";
      if (t.misshapen != 0) line += ", " + std::to_string(t.misshapen) + " breaking the shape rules";
      out << line << '\n';
    }

    if (fish_) {
      std::size_t big = 0;
      for (const FishType& f : fish_->kinds()) big += f.is_big_fish() ? 1 : 0;
      out << "fish     toll 1   " << counted(fish_->size(), "kind") << ", " << big << " of them big (*), kind:gold\n";
      std::string line = "        ";
      for (const FishType& f : fish_->kinds()) {
        const std::string item =
            " " + std::to_string(f.kind()) + (f.is_big_fish() ? "*" : "") + ":" + std::to_string(f.life_gold_value());
        // Wraps before the item that would pass the limit: at 94 characters an item of 6 still
        // fits, making exactly 100, while " 12*:150" with its 8 starts a new line.
        if (line.size() + item.size() > kWidth) {
          out << line << '\n';
          line = "        ";
        }
        line += item;
      }
      // The loop prints a line only when the next item overflows it, so the last one is still
      // pending here.
      out << line << '\n';
    } else {
      // A refused count of 0 means the table failed as a whole, and the reason is among the
      // problems printed above.
      out << "fish     toll 1   not read"
          << (fish_refused_ != 0 ? ": " + counted(fish_refused_, "record") + " refused" : std::string()) << '\n';
    }

    if (plugins_) {
      std::string names;
      for (const std::string& p : *plugins_) names += (names.empty() ? "" : ", ") + p;
      out << "login    " << visible(names) << '\n';
    } else {
      out << "login    not read\n";
    }

    if (problems_.empty()) {
      out << style.good("ok, no problems") << '\n';
    } else {
      out << style.error(std::to_string(problems_.size()) + (problems_.size() == 1 ? " problem" : " problems"))
          << '\n';
    }
  }

  static std::string pad(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
  }
  static std::string pad_left(std::string s, std::size_t width) {
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
  }

  std::string root_;
  ModuleLoader loader_;
  std::vector<Error> problems_;
  // Indexed by the numeric value of SizeClass, which must therefore stay 0 or 1; a further size
  // class needs a longer array.
  FolderTally tracks_[2];
  std::optional<FishTypeTable> fish_;
  // Kept apart from problems_ so that the summary can say why fish_ is empty.
  std::size_t fish_refused_ = 0;
  std::optional<std::vector<std::string>> plugins_;
};

void add_check_command(CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "check", "Load every module of the app root (tracks, fish types, channel) and report each problem, the shape "
               "rules a runtime would trip over included");
  auto root = add_root_option(*cmd);
  auto format = add_format_option(*cmd);
  set_examples(*cmd,
               "  reef check                      the app root found from the current folder\n"
               "  reef check --root game --format json | jq .problems");
  // The callback runs after this function has returned, so it holds its own shared pointers to the
  // option values.
  cmd->callback([root, format] {
    Check check(resolve_track_root(*root, "check"));
    const int status = check.run();
    print_report(*format, [&check] { return check.json(); }, [&check] { check.print_text(std::cout); });
    // With std::cout set to throw on a bad write, a flush that fails ends the command here, before
    // the status of the check is used.
    std::cout.flush();
    if (status != kExitOk) exit_with(status);
  });
}

}  // namespace

REEF_COMMAND(10, add_check_command);

}  // namespace reef::cli

// reef check [--root DIR]: loads every shipped module, converts each to its type, prints one line per problem and
// a short summary. The main job of the quick start (`make check`).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "channel/plugin_config.hpp"
#include "fish/fish_type_table.hpp"
#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tracks/catalogue.hpp"
#include "tracks/track_library.hpp"

namespace reef::cli {

namespace {

constexpr std::size_t kWidth = 100;  // of the wrapped kind:gold lines

struct FolderTally {
  std::size_t read = 0, missing = 0, unreadable = 0, stray = 0;
  std::uint64_t records = 0;
};

class Check {
 public:
  explicit Check(const std::string& root) : root_(root), loader_(root) {}

  int run(std::ostream& out) {
    check_tracks();
    check_fish();
    check_channel();
    for (const std::string& line : problems_) out << line << '\n';
    if (!problems_.empty()) out << '\n';
    summary(out);
    return problems_.empty() ? 0 : 1;
  }

 private:
  // A module that is not there at all says so plainly; the loader's own message would name the root folder.
  void problem(const Error& e, std::string_view missing_what) {
    if (e.kind == ErrorKind::not_found && e.pos.line == 0) {
      problems_.push_back(e.module + ": missing " + std::string(missing_what));
    } else {
      problems_.push_back(e.to_string());
    }
  }

  void check_tracks() {
    TrackLibrary library(loader_);
    for (const SizeClass size : kSizeClasses) {
      FolderTally& tally = tracks_[static_cast<std::size_t>(size)];
      const std::string listed = "track module (listed in the " + std::string(size_class_name(size)) + " catalogue)";
      for (const std::int32_t id : catalogue(size)) {
        const FoundTrack found = library.find(size, id);
        if (found) {
          ++tally.read;
          tally.records += found->size();
          continue;
        }
        const Error e = found.load_error.value_or(Error{ErrorKind::not_found, track_module_path(size, id), {}, ""});
        (e.kind == ErrorKind::not_found && e.pos.line == 0 ? tally.missing : tally.unreadable) += 1;
        problem(e, listed);
      }
      report_strays(size);
    }
  }

  // A module saved under the wrong folder or ID is never found by any lookup; say so rather than let it lie there.
  void report_strays(SizeClass size) {
    const std::filesystem::path folder = std::filesystem::path(root_) / track_folder(size);
    std::error_code ec;
    std::vector<std::string> strays;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
      const std::filesystem::path& file = it->path();
      if (file.extension() != kModuleExtension) continue;
      const std::string stem = file.stem().string();
      const bool canonical = !stem.empty() && stem.size() <= 9 && stem.front() != '0' &&
                             stem.find_first_not_of("0123456789") == std::string::npos;
      if (canonical && in_catalogue(size, std::stoll(stem))) continue;
      strays.push_back(stem);
    }
    std::sort(strays.begin(), strays.end());
    for (const std::string& stem : strays) {
      problems_.push_back(std::string(track_folder(size)) + "/" + stem + ": not in the " +
                          std::string(size_class_name(size)) + " catalogue, so no lookup ever reads this module");
      ++tracks_[static_cast<std::size_t>(size)].stray;
    }
  }

  void check_fish() {
    const std::string path = fish_table_module_path(1);
    Result<ModuleResult> module = loader_.load(path);
    if (!module) return problem(module.error(), "fish type table");
    if (!module->returned()) {
      // Let the table's own loader word the refusal.
      return problem(FishTypeTable::load(loader_, 1).error(), "fish type table");
    }
    const std::vector<Error> record_problems = fish_table_problems(*module->returned());
    for (const Error& e : record_problems) problem(e, "fish type table");
    fish_refused_ = record_problems.size();
    if (!record_problems.empty()) return;
    Result<FishTypeTable> table = FishTypeTable::from_table(*module->returned());
    if (!table) return problem(table.error(), "fish type table");
    fish_ = std::move(table).value();
  }

  void check_channel() {
    if (Status loaded = load_channel_config(loader_); !loaded) return problem(loaded.error(), "channel configuration");
    Result<std::vector<std::string>> plugins = session_plugins(loader_);
    if (!plugins) return problem(plugins.error(), "channel configuration");
    plugins_ = std::move(plugins).value();
  }

  void summary(std::ostream& out) const {
    for (const SizeClass size : kSizeClasses) {
      const FolderTally& t = tracks_[static_cast<std::size_t>(size)];
      const std::string of = std::to_string(t.read) + " of " + std::to_string(catalogue(size).size()) + " read";
      std::string line = size == SizeClass::big ? "tracks   " : "         ";
      line += pad(std::string(size_class_name(size)), 9) + pad(of, 15) + pad_left(group_digits(t.records), 9) +
              " records";
      if (t.missing != 0) line += ", " + std::to_string(t.missing) + " missing";
      if (t.unreadable != 0) line += ", " + std::to_string(t.unreadable) + " unreadable";
      if (t.stray != 0) line += ", " + std::to_string(t.stray) + " not listed";
      out << line << '\n';
    }

    if (fish_) {
      std::size_t big = 0;
      for (const FishType& f : fish_->kinds()) big += f.is_big_fish() ? 1 : 0;
      out << "fish     toll 1   " << fish_->size() << " kinds, " << big << " of them big (*), kind:gold\n";
      std::string line = "        ";
      for (const FishType& f : fish_->kinds()) {
        const std::string item =
            " " + std::to_string(f.kind()) + (f.is_big_fish() ? "*" : "") + ":" + std::to_string(f.life_gold_value());
        if (line.size() + item.size() > kWidth) {
          out << line << '\n';
          line = "        ";
        }
        line += item;
      }
      out << line << '\n';
    } else {
      out << "fish     toll 1   not read"
          << (fish_refused_ != 0 ? ": " + std::to_string(fish_refused_) + " records refused" : std::string()) << '\n';
    }

    if (plugins_) {
      std::string names;
      for (const std::string& p : *plugins_) names += (names.empty() ? "" : ", ") + p;
      out << "login    " << names << '\n';
    } else {
      out << "login    not read\n";
    }

    if (problems_.empty()) {
      out << "ok, no problems\n";
    } else {
      out << problems_.size() << (problems_.size() == 1 ? " problem\n" : " problems\n");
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
  std::vector<std::string> problems_;
  FolderTally tracks_[2];
  std::optional<FishTypeTable> fish_;
  std::size_t fish_refused_ = 0;
  std::optional<std::vector<std::string>> plugins_;
};

void add_check_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("check",
                                 "Load every shipped module (tracks, fish types, channel) and report each problem");
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([root] {
    std::error_code ec;
    if (!std::filesystem::is_directory(*root, ec)) {
      std::cerr << "reef check: root '" << *root << "' is not a folder\n";
      throw CLI::RuntimeError(2);
    }
    std::cout << "reef check: " << *root << "\n\n";
    Check check(*root);
    if (const int status = check.run(std::cout); status != 0) {
      std::cout.flush();
      throw CLI::RuntimeError(status);
    }
  });
}

}  // namespace

REEF_COMMAND(10, add_check_command);

}  // namespace reef::cli

// reef simulate [--fish N] [--ticks T] [--seed S]: a headless play field over the shipped tracks and the fish of
// toll 1, with a stream of random shots; prints what happened and how fast.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "playfield/play_field.hpp"
#include "playfield/stock.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/interrupt_flag.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/progress_meter.hpp"
#include "tools/reef/strict_number.hpp"

namespace reef::cli {

namespace {

// Runs a play field from a seed, with no display, and reports what happened and how fast. The
// command estimates the cost and refuses a long run without --yes, loads the fish types of toll 1,
// builds a stock of kinds and tracks from them, and ticks a PlayField until the ticks are done or
// an interrupt is seen. The report then comes from the field's tally and digest. This text is the
// help footer; it repeats numbers set in code, such as the 100 entry ticks, so the two must change
// together.
constexpr const char* kRules = R"(Runs a headless play field and prints what happened, then fish-ticks per second.

The runtime's rules of play are not part of the configuration, so the field plays by simple ones:
  - Fish are of the kinds of toll 1's fish type table, every kind equally likely; a kind with
    IF_BIG_FISH 1 swims on a track of the big folder, any other on one of the small folder, every
    track of that folder that loads equally likely.
  - The field has --fish slots. Each slot's first fish enters on a tick drawn at random from the
    first 100 ticks (or all ticks of a shorter run); a fish enters at record 1 of its track and
    advances one record per tick, with a PoseStepper of its own. Its hit circles are placed at every
    pose.
  - A fish whose track is finished leaves the field, and a new fish enters its slot on the same
    tick.
  - Every tick --shots shots are fired, each at a random point of the visible field (0..1136,
    0..640) with a random radius of 10 to 40. A shot catches the first fish (lowest slot) with a
    circle that it overlaps or touches, radius 0 included; the caught fish leaves, pays its kind's
    gold value, and a new fish enters its slot on the next tick.
  - The check: every fish that finished its track ended outside the visible field, or else it is
    still swimming (or was caught). The exit status is 1 when a track ended a fish inside the field.
Everything but the timing line follows from the seed: the same seed prints the same run. A run that
would take more than about a minute asks for --yes; on a terminal a line shows the ticks run so far,
and Ctrl-C stops the run, prints what happened in the ticks run and exits with status 130.)";

// A run longer than this, by the estimate below, is refused without --yes: it is far more likely a slip of the
// keyboard than a wish to wait.
constexpr double kReasonableSeconds = 60;

// What a run costs on a fast build machine: a fixed cost per tick, one per fish stepped and placed, and one per
// shot and per fish each shot is tested against (a shot tests every fish until one is hit). Measured on a release
// build; it errs on the long side, slower machines and debug builds take longer still.
double estimated_seconds(std::uint64_t fish, std::uint64_t ticks, std::uint64_t shots) {
  // For example, 1000000 fish, 1 shot and 20000 ticks make 100 + 1000000 + 1000001 = 2000101 units
  // a tick, about 80 seconds in all, which is refused without --yes; 10000 ticks take about 40
  // seconds and run.
  constexpr double kSecondsPerUnit = 2e-9;
  const double per_tick =
      100.0 + static_cast<double>(fish) + static_cast<double>(shots) * (1.0 + static_cast<double>(fish));
  return static_cast<double>(ticks) * per_tick * kSecondsPerUnit;
}

// Adding 0.5 before the cut to a whole number rounds to the nearest unit. The unit changes at two
// hours and at two days, so 7199 seconds read as 120 minutes and 7200 as 2 hours. Under 30 seconds
// it would say 0 minutes, but its caller asks only above kReasonableSeconds.
std::string about(double seconds) {
  if (seconds < 2 * 3600) return counted(static_cast<std::uint64_t>(seconds / 60 + 0.5), "minute");
  if (seconds < 2 * 86400) return counted(static_cast<std::uint64_t>(seconds / 3600 + 0.5), "hour");
  return counted(static_cast<std::uint64_t>(seconds / 86400 + 0.5), "day");
}

// Loaded tracks against catalogued ones, in the form "118 of 120 small".
std::string folder_line(const playfield::Stock& stock, SizeClass size) {
  return std::to_string(stock.tracks(size).size()) + " of " + std::to_string(catalogue(size).size()) + " " +
         std::string(size_class_name(size));
}

void add_simulate_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("simulate", "Run a headless play field: fish on tracks, hit circles, random shots");
  cmd->footer(kRules);
  auto rules = std::make_shared<playfield::PlayRules>();
  auto ticks = std::make_shared<std::uint32_t>(10000);
  // capture_default_str() copies the current value into the help, so the defaults must stand in
  // the shared objects before the options are added.
  cmd->add_option("--fish", rules->fish, "Fish slots on the field (1 to 1000000)")
      ->capture_default_str()
      ->check(decimal_in(1, 1000000));
  cmd->add_option("--ticks", *ticks, "Ticks to run (0 to 100000000)")
      ->capture_default_str()
      ->check(decimal_in(0, 100000000));
  // The bound is the largest signed 64-bit number, as the help text states; change both together.
  cmd->add_option("--seed", rules->seed, "Seed of every random choice (0 to 9223372036854775807)")
      ->capture_default_str()
      ->check(decimal_in(0, std::numeric_limits<std::int64_t>::max()));
  cmd->add_option("--shots", rules->shots_per_tick, "Shots fired per tick (0 to 10000)")
      ->capture_default_str()
      ->check(decimal_in(0, 10000));
  auto yes = std::make_shared<bool>(false);
  cmd->add_flag("--yes", *yes, "Run even when the run would take more than a minute");
  auto root = add_root_option(*cmd);
  set_examples(*cmd, "  reef simulate --fish 500 --ticks 2000 --seed 7");
  cmd->callback([rules, ticks, yes, root] {
    const double seconds_needed = estimated_seconds(rules->fish, *ticks, rules->shots_per_tick);
    // Tested before any file is read, so a refused run costs nothing. An estimate of exactly 60
    // seconds still runs.
    if (seconds_needed > kReasonableSeconds && !*yes) {
      usage_error("simulate", group_digits(rules->fish) + " fish for " + counted(*ticks, "tick") + " with " +
                                  counted(rules->shots_per_tick, "shot") + " a tick would run for about " +
                                  about(seconds_needed) + "; ask for less, or add --yes to run it anyway");
    }
    // From the start: a Ctrl-C while the tracks load still ends with the report, of no ticks.
    const InterruptFlag interrupt;
    ModuleLoader loader(resolve_track_root(*root, "simulate"));
    Result<FishTypeTable> table = FishTypeTable::load(loader, 1);
    if (!table) exit_problem(table.error().to_string());
    TrackLibrary library(loader);
    // Filled while the stock is built. Tracks that fail to load do not end the command by
    // themselves: they are counted in the report's heading, and only an error from the stock stops
    // the run.
    std::vector<Error> unreadable;
    Result<playfield::Stock> stock = playfield::Stock::from_table(*table, library, unreadable);
    if (!stock) exit_problem("cannot stock the field: " + stock.error().message);
    // Keeps the span of entry ticks between 1 and 100 and within the run: 10000 ticks give 100, 30
    // give 30, and 0 give 1, so the span is never empty. It must be set before the field is built
    // from the rules.
    rules->entry_ticks = std::min<std::uint32_t>(100, std::max<std::uint32_t>(*ticks, 1));

    std::size_t big_kinds = 0;
    // The comparison adds 1 for a big kind and 0 for any other; the small count printed below is
    // the remainder.
    for (const auto& k : stock->kinds()) big_kinds += k.size == SizeClass::big;
    std::cout << "field: " << counted(rules->fish, "fish slot") << ", " << counted(*ticks, "tick") << ", seed "
              << rules->seed << ", " << counted(rules->shots_per_tick, "shot") << " per tick\n"
              << "kinds: " << stock->kinds().size() << " of toll 1 (" << stock->kinds().size() - big_kinds
              << " on small tracks, " << big_kinds << " on big tracks)\n"
              << "tracks: " << folder_line(*stock, SizeClass::big) << ", " << folder_line(*stock, SizeClass::small);
    if (!unreadable.empty()) {
      std::cout << " (" << counted(unreadable.size(), "catalogued track") << (unreadable.size() == 1 ? " does" : " do")
                << " not load: never chosen)";
    }
    std::cout << '\n';
    std::cout.flush();  // what the run is stands above the progress line while it runs

    // Built before the clock starts, so loading and setting up do not count toward the speed.
    playfield::PlayField field(*stock, *rules);
    std::uint32_t ticks_run = 0;
    const auto start = std::chrono::steady_clock::now();
    {
      // The inner block ends the meter's life before the first line of the report is printed.
      ProgressMeter meter("simulate", "ticks", *ticks);
      // The interrupt is looked at only between ticks, so a tick that has begun is completed and
      // ticks_run counts whole ticks.
      for (; ticks_run < *ticks && !interrupt.raised(); ++ticks_run) {
        field.tick();
        meter.update(ticks_run + 1);
      }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A shortfall of ticks is the sign of an interruption here and at the end. A Ctrl-C during the
    // last tick leaves no shortfall, so that run counts as complete.
    if (ticks_run < *ticks) {
      std::cout << "interrupted: after " << group_digits(ticks_run) << " of " << counted(*ticks, "tick")
                << "; what follows is of those\n";
    }

    const playfield::Tally& tally = field.tally();
    // Caught fish are printed twice, as catches and as hits, because a shot that hits catches
    // exactly one fish.
    std::cout << "fish-ticks: " << group_digits(tally.fish_ticks) << "\n"
              << "fish: " << group_digits(tally.entered) << " entered, " << group_digits(tally.finished_outside)
              << " finished outside the visible field, " << group_digits(tally.finished_inside)
              << " finished inside it, " << group_digits(tally.caught) << " caught, " << group_digits(field.swimming())
              << " still swimming\n"
              << "shots: " << group_digits(tally.shots) << ", hits: " << group_digits(tally.caught)
              << ", gold paid: " << group_digits(tally.gold) << '\n';
    char digest[32];
    // Zero-padded to 16 hex digits, so digests of different runs line up and compare as text. The
    // cast matches the type %llx expects.
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(field.digest()));
    std::cout << "digest: " << digest << '\n';
    // Caught fish and those still swimming do not matter to the check; a run of 0 ticks passes it.
    const bool ok = tally.finished_inside == 0;
    if (ok) {
      std::cout << "check: ok, every fish ended outside the visible field or is still swimming\n";
    } else {
      std::cout << "check: FAILED, tracks that ended a fish inside the visible field:";
      for (const auto& t : tally.ended_inside) std::cout << " (" << size_class_name(t.size) << ", " << t.id << ")";
      std::cout << '\n';
    }
    char speed[96];
    // Guards the division when the clock shows no time passed. As an example, 5000000 fish-ticks
    // in 0.25 s print as 20.0 million per second.
    std::snprintf(speed, sizeof speed, "speed: %.1f million fish-ticks per second (%.3f s)",
                  seconds > 0 ? static_cast<double>(tally.fish_ticks) / seconds / 1e6 : 0.0, seconds);
    std::cout << speed << '\n';
    // Comes before the check's own exit, so an interrupted run ends with kExitInterrupted even if
    // the check failed. The flush puts the report out ahead of the note on standard error.
    if (ticks_run < *ticks) {
      std::cout.flush();
      std::cerr << "reef simulate: interrupted after " << group_digits(ticks_run) << " of " << counted(*ticks, "tick")
                << '\n';
      exit_with(kExitInterrupted);
    }
    if (!ok) exit_with(kExitProblems);
  });
}

}  // namespace

REEF_COMMAND(35, add_simulate_command);

}  // namespace reef::cli

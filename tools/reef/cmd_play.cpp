// reef play big|small ID [--format json]: a track's poses tick by tick, as a fish on it would take them. The text
// form is pure tab-separated rows under one header row, for scripts and spreadsheets; the line that says how many
// ticks it took goes to standard error.
#include <iostream>

#include <reef/tracks/pose_stepper.hpp>

#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/json_output.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/track_source.hpp"

namespace reef::cli {

namespace {

void play(const NamedTrack& track, OutputFormat format) {
  const bool json = format == OutputFormat::json;
  nlohmann::json poses = nlohmann::json::array();
  if (!json) std::cout << "tick\trecord\tx\ty\trotation\taux\n";
  PoseStepper stepper(*track.track);
  std::size_t tick = 1;
  for (;;) {
    const TrackPoint& p = stepper.pose();
    const std::size_t record = stepper.progress().record;
    if (json) {
      poses.push_back(
          {{"tick", tick}, {"record", record}, {"x", p.x}, {"y", p.y}, {"rotation", p.rotation}, {"aux", p.aux}});
    } else {
      std::cout << tick << '\t' << record << '\t' << p.x << '\t' << p.y << '\t' << p.rotation << '\t' << p.aux
                << '\n';
    }
    if (stepper.advance() == PoseStepper::Step::finished) break;
    ++tick;
  }
  if (json) {
    print_json(std::cout, {{"size", std::string(size_class_name(track.size))},
                           {"id", track.id},
                           {"module", track.module},
                           {"file", module_file(track.module)},
                           {"ticks", tick},
                           {"poses", std::move(poses)}});
  }
  std::cout.flush();
  std::cerr << "finished after " << counted(tick, "tick") << '\n';
}

const TrackCommandRegistration play_command(
    30, "play", "Print a track's poses tick by tick: tick, record, x, y, rotation, aux",
    "  reef play big 10014 > 10014.tsv\n"
    "  reef play small 101 --format json | jq '.poses[-1]'",
    play);

}  // namespace

}  // namespace reef::cli

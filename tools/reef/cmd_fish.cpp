// reef fish KIND [--at X,Y,ROT] [--format json]: one fish kind's record as written, and its hit circles, placed at
// a pose if asked.
#include <iostream>
#include <string>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/loader.hpp>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/json_output.hpp"
#include "tools/reef/number_format.hpp"
#include "tools/reef/output_format.hpp"
#include "tools/reef/strict_number.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {

namespace {

// "500,300,90" or "-40.5,700,270": a position of two decimal reals and a facing of whole degrees from 0 to 360.
// Says why not in `why`, naming the part that is wrong.
std::optional<FishPose> parse_pose(std::string_view text, std::string& why) {
  // Empty parts are kept, so that the count and the names stay right: "1,,3" has three parts, and
  // the empty one is judged as Y.
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t comma = text.find(',', from);
    // For the last part comma is npos, which as a length makes substr() take all that is left.
    parts.push_back(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
    if (comma == std::string_view::npos) break;
    // After a trailing comma this equals the size of the text. substr() allows that and gives an
    // empty last part.
    from = comma + 1;
  }
  if (parts.size() != 3) {
    why = "expected X,Y,ROT (for example 500,300,90), saw " + std::to_string(parts.size()) + " parts in '" +
          std::string(text) + "'";
    return std::nullopt;
  }
  FishPose p;
  std::int64_t rotation = 0;
  // All three parts are read before any is judged. An empty text from a reader means that the part
  // was good.
  const std::pair<std::string_view, std::string> faults[] = {{"X", read_real(parts[0], p.x)},
                                                              {"Y", read_real(parts[1], p.y)},
                                                              {"ROT", read_decimal(parts[2], 0, 360, rotation)}};
  // Only the first fault is told, in the order X, Y, ROT: with both X and ROT wrong, the message
  // is about X.
  for (const auto& [part, fault] : faults) {
    if (fault.empty()) continue;
    why = std::string(part) + ": " + fault;
    return std::nullopt;
  }
  // The narrowing loses nothing, as the value was limited to 0 to 360 above.
  p.rotation_deg = static_cast<std::int32_t>(rotation);
  return p;
}

// Quotes mark a text, so the number 5 and the text "5" look different. std::get relies on a value
// that is not an integer being a string.
std::string written(const FishValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  return "\"" + std::get<std::string>(v) + "\"";
}

// A null pointer means that the record lacks the field. It becomes a JSON null, so fish_json() can
// list the same keys for every kind.
nlohmann::json value_json(const FishValue* v) {
  if (v == nullptr) return nullptr;
  if (const auto* n = std::get_if<std::int32_t>(v)) return *n;
  return std::get<std::string>(*v);
}

nlohmann::json fish_json(const FishType& fish, std::int64_t toll, const std::string& module,
                         const std::optional<FishPose>& pose) {
  nlohmann::json fields = nlohmann::json::object();
  for (const FishField f : kFishFields) fields[std::string(fish_field_name(f))] = value_json(fish.field(f));
  nlohmann::json circles = nlohmann::json::array();
  for (const HitCircle& c : fish.hit_circles()) circles.push_back({{"x", c.x}, {"y", c.y}, {"radius", c.radius}});
  // "placed" is there from the start as null and is filled in only for a pose, so a reader of the
  // JSON can count on the key.
  nlohmann::json out = {{"kind", fish.kind()},
                        {"toll", toll},
                        {"module", module},
                        {"file", module_file(module)},
                        {"fields", std::move(fields)},
                        {"hit_circles", std::move(circles)},
                        {"placed", nullptr}};
  if (pose) {
    nlohmann::json placed = nlohmann::json::array();
    for (const PlacedCircle& c : place_hit_shape(fish.hit_circles(), *pose)) {
      placed.push_back({{"x", c.x}, {"y", c.y}, {"radius", c.radius}});
    }
    out["placed"] = {{"at", {{"x", pose->x}, {"y", pose->y}, {"rotation", pose->rotation_deg}}},
                     {"circles", std::move(placed)}};
  }
  return out;
}

void print_text(const FishType& fish, std::int64_t toll, const std::string& module,
                const std::optional<FishPose>& pose) {
  std::cout << "kind " << fish.kind() << " of toll " << toll << ": " << module << '\n';
  for (const FishField f : kFishFields) {
    std::string name(fish_field_name(f));
    // Pads the name to a column of 20; a longer name would be cut, not pushed out.
    name.resize(20, ' ');
    const FishValue* v = fish.field(f);
    std::cout << "  " << name << (v != nullptr ? visible(written(*v)) : "absent") << '\n';
  }
  std::cout << "hit circles in the fish's own frame (x to its right, y ahead)\n";
  std::size_t n = 0;
  for (const HitCircle& c : fish.hit_circles()) {
    std::cout << "  " << ++n << "  (" << c.x << ", " << c.y << ") radius " << c.radius << '\n';
  }
  if (!pose) return;
  std::cout << "placed for a fish at (" << format_real(pose->x) << ", " << format_real(pose->y) << ") facing "
            << pose->rotation_deg << '\n';
  n = 0;
  // Placing turns and shifts the circles to the pose, which can give fractions, so these
  // coordinates go through format_real().
  for (const PlacedCircle& c : place_hit_shape(fish.hit_circles(), *pose)) {
    std::cout << "  " << ++n << "  (" << format_real(c.x) << ", " << format_real(c.y) << ") radius " << c.radius
              << '\n';
  }
}

void add_fish_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("fish", "Show a fish kind's record and its hit circles, optionally placed at a pose");
  // These values are shared with the callback, which runs after this function has returned and its
  // locals are gone.
  auto kind = std::make_shared<std::int64_t>();
  auto toll = std::make_shared<std::int64_t>(1);
  auto at = std::make_shared<std::string>();
  cmd->add_option("kind", *kind, "Kind number")->required()->check(decimal_in(0, kMaxId));
  cmd->add_option("--at", *at, "Place the hit circles for a fish at X,Y facing ROT degrees (0 to 360)")
      ->type_name("X,Y,ROT");
  cmd->add_option("--toll", *toll, "Toll whose fish type table to read")->capture_default_str()->check(
      decimal_in(1, kMaxId));
  auto root = add_root_option(*cmd);
  auto format = add_format_option(*cmd);
  set_examples(*cmd,
               "  reef fish 4 --at 500,300,90     kind 4 and its hit circles placed facing right\n"
               "  reef fish 56 --format json | jq .fields");
  cmd->callback([kind, toll, at, root, format] {
    std::optional<FishPose> pose;
    // An empty text stands for no --at, and pose then stays unset. The pose is parsed before the
    // root is looked up, so a bad argument is reported as such whatever state the data is in.
    if (!at->empty()) {
      std::string why;
      pose = parse_pose(*at, why);
      if (!pose) usage_error("fish", "--at " + why);
    }
    ModuleLoader loader(resolve_root(*root, "fish"));
    // The range check on --toll has already held the value to 1 to kMaxId before this narrowing.
    const Result<FishTypeTable> table = FishTypeTable::load(loader, static_cast<std::int32_t>(*toll));
    // The code below uses table and fish without a further test, so it relies on exit_problem()
    // not returning.
    if (!table) exit_problem(table.error().to_string());
    const FishType* fish = table->find(*kind);
    const std::string module(table->module_path());
    if (fish == nullptr) {
      exit_problem(module + ": no kind " + std::to_string(*kind) + " in toll " + std::to_string(*toll));
    }
    // Both forms are handed over as functions: one returns the JSON value, the other writes
    // straight to std::cout. They capture by reference, so they must be called before this
    // callback ends.
    print_report(
        *format, [&] { return fish_json(*fish, *toll, module, pose); }, [&] { print_text(*fish, *toll, module, pose); });
  });
}

}  // namespace

REEF_COMMAND(50, add_fish_command);

}  // namespace reef::cli

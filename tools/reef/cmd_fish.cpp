// reef fish KIND [--at X,Y,ROT]: one fish kind's record as written, and its hit circles, placed at a pose if asked.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "fish/fish_type_table.hpp"
#include "modules/loader.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/number_format.hpp"

namespace reef::cli {

namespace {

// "500,300,90" or "-40.5,700,270": a position and a whole-degree facing.
std::optional<FishPose> parse_pose(std::string_view text) {
  FishPose p;
  const char* it = text.data();
  const char* end = it + text.size();
  const auto number = [&](auto& out, bool last) {
    const auto [next, ec] = std::from_chars(it, end, out);
    if (ec != std::errc() || next == it) return false;
    it = next;
    if (last) return it == end;
    if (it == end || *it != ',') return false;
    ++it;
    return true;
  };
  if (!number(p.x, false) || !number(p.y, false) || !number(p.rotation_deg, true)) return std::nullopt;
  return p;
}

std::string written(const FishValue& v) {
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  return "\"" + std::get<std::string>(v) + "\"";
}

void add_fish_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("fish", "Show a fish kind's record and its hit circles, optionally placed at a pose");
  auto kind = std::make_shared<std::int64_t>();
  auto toll = std::make_shared<std::int32_t>(1);
  auto at = std::make_shared<std::string>();
  auto root = std::make_shared<std::string>(default_root());
  cmd->add_option("kind", *kind, "Kind number")->required();
  cmd->add_option("--at", *at, "Place the hit circles for a fish at X,Y facing ROT degrees, e.g. 500,300,90");
  cmd->add_option("--toll", *toll, "Toll whose fish type table to read")->capture_default_str();
  cmd->add_option("--root", *root, "The app's root folder")->capture_default_str();
  cmd->callback([kind, toll, at, root] {
    std::optional<FishPose> pose;
    if (!at->empty()) {
      pose = parse_pose(*at);
      if (!pose) {
        std::cerr << "reef fish: expected --at X,Y,ROT (for example 500,300,90), saw '" << *at << "'\n";
        throw CLI::RuntimeError(2);
      }
    }
    ModuleLoader loader(*root);
    const Result<FishTypeTable> table = FishTypeTable::load(loader, *toll);
    if (!table) {
      std::cerr << table.error().to_string() << '\n';
      throw CLI::RuntimeError(1);
    }
    const FishType* fish = table->find(*kind);
    if (fish == nullptr) {
      std::cerr << table->module_path() << ": no kind " << *kind << " in toll " << *toll << '\n';
      throw CLI::RuntimeError(1);
    }

    std::cout << "kind " << fish->kind() << " of toll " << *toll << ": " << table->module_path() << '\n';
    for (const FishField f : kFishFields) {
      std::string name(fish_field_name(f));
      name.resize(20, ' ');
      const FishValue* v = fish->field(f);
      std::cout << "  " << name << (v != nullptr ? written(*v) : "absent") << '\n';
    }
    std::cout << "hit circles in the fish's own frame (x to its right, y ahead)\n";
    std::size_t n = 0;
    for (const HitCircle& c : fish->hit_circles()) {
      std::cout << "  " << ++n << "  (" << c.x << ", " << c.y << ") radius " << c.radius << '\n';
    }
    if (pose) {
      std::cout << "placed for a fish at (" << format_real(pose->x) << ", " << format_real(pose->y) << ") facing "
                << pose->rotation_deg << '\n';
      n = 0;
      for (const PlacedCircle& c : place_hit_shape(fish->hit_circles(), *pose)) {
        std::cout << "  " << ++n << "  (" << format_real(c.x) << ", " << format_real(c.y) << ") radius " << c.radius
                  << '\n';
      }
    }
  });
}

}  // namespace

REEF_COMMAND(50, add_fish_command);

}  // namespace reef::cli

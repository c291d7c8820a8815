#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef::authoring {

/// The canonical text of a track module: "local TrackSet = \n{\n", one "    {x,y,rotation,aux},\n" per record,
/// "}\nreturn TrackSet\n".
std::string track_module_text(std::span<const TrackPoint> records);

/// The file of a track under `root`: root/res/GameReefHuntRes/config/track/<size>/<id>.cfg.
std::filesystem::path track_file(const std::filesystem::path& root, SizeClass size, std::int32_t id);

/// Builds the designed track (size, id) and gives the text of its module, for the caller to write whole.
Result<std::string> generated_module(SizeClass size, std::int32_t id);

}  // namespace reef::authoring

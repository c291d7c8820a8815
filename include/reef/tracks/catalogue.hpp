#pragma once

/// \file
/// The two folders of tracks and the track IDs each one lists: what a (size class, track ID) pair may name. Every
/// function here reads constant tables alone, so any number of threads call them at once.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reef {

/// The two folders of tracks. A closed set: a size class from outside (text) goes through `parse_size_class`.
enum class SizeClass { big, small };

/// Both size classes, big first, for loops.
inline constexpr SizeClass kSizeClasses[] = {SizeClass::big, SizeClass::small};

/// "big" or "small", also the folder name.
std::string_view size_class_name(SizeClass size) noexcept;
/// How a track is named in messages and pictures: the size class, a blank and the ID, "big 10014".
std::string track_name(SizeClass size, std::int64_t id);
/// The size class named by `text`, or nothing for any other word.
std::optional<SizeClass> parse_size_class(std::string_view text) noexcept;

/// Module path of the folder of a size class, `res/GameReefHuntRes/config/track/big` or `.../small`.
std::string_view track_folder(SizeClass size) noexcept;
/// Module path of a track: the folder, "/" and the ID's decimal digits, formed whether the catalogue lists the ID or
/// not. A track ID is a positive whole number: zero or a negative number names no track, and so no path.
std::optional<std::string> track_module_path(SizeClass size, std::int64_t id);

/// The track IDs of a size class in ascending order, as the track manifest (designs/tracks.toml) lists them.
std::span<const std::int32_t> catalogue(SizeClass size) noexcept;
/// Whether the folder of `size` holds a track of `id`; the other folder is never consulted.
bool in_catalogue(SizeClass size, std::int64_t id) noexcept;

}  // namespace reef

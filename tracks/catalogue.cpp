/*
 * Answers which track IDs each size folder lists, and turns a size and an ID into a name or a
 * module path. Listing and path are separate questions: a path is formed for an unlisted ID too,
 * so a caller that wants only listed tracks must ask in_catalogue as well.
 */
#include <reef/tracks/catalogue.hpp>

#include <algorithm>

namespace reef {
namespace {

// The catalogue of each folder, generated from the track manifest when the build is configured: ascending IDs.
#include "tracks/catalogue_ids.inc"

std::span<const std::int32_t> ids_of(SizeClass size) noexcept {
  return size == SizeClass::big ? std::span<const std::int32_t>(k_big_ids) : std::span<const std::int32_t>(k_small_ids);
}

}  // namespace

std::string_view size_class_name(SizeClass size) noexcept { return size == SizeClass::big ? "big" : "small"; }

std::string track_name(SizeClass size, std::int64_t id) {
  return std::string(size_class_name(size)) + ' ' + std::to_string(id);
}

std::optional<SizeClass> parse_size_class(std::string_view text) noexcept {
  if (text == "big") return SizeClass::big;
  if (text == "small") return SizeClass::small;
  return std::nullopt;
}

std::string_view track_folder(SizeClass size) noexcept {
  return size == SizeClass::big ? "res/GameReefHuntRes/config/track/big" : "res/GameReefHuntRes/config/track/small";
}

std::optional<std::string> track_module_path(SizeClass size, std::int64_t id) {
  // Refusing zero and below keeps a minus sign out of the path.
  if (id <= 0) return std::nullopt;
  std::string path(track_folder(size));
  path += '/';
  path += std::to_string(id);
  return path;
}

std::span<const std::int32_t> catalogue(SizeClass size) noexcept { return ids_of(size); }

bool in_catalogue(SizeClass size, std::int64_t id) noexcept {
  const auto ids = ids_of(size);
  // The ID is compared in 64 bits: cut to 32, 4294977297 (2^32 + 10001) would match 10001.
  return std::binary_search(ids.begin(), ids.end(), id);
}

}  // namespace reef

#include <reef/tracks/catalogue.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace reef {
namespace {

struct Run {
  std::int32_t first, last;
};

// The catalogue as its runs of consecutive IDs, both ends included.
constexpr Run kBigRuns[] = {{10001, 10005}, {10011, 10016}, {10110, 10110}, {20000, 20000}, {30008, 30023},
                            {30050, 30056}, {40000, 40000}, {50001, 50005}, {50011, 50016}, {50027, 50027},
                            {50110, 50110}, {51001, 51001}};
constexpr Run kSmallRuns[] = {{101, 115},     {1001, 1030},   {2001, 2011},   {3001, 3010},   {4001, 4007},
                              {10000, 10029}, {10101, 10102}, {10104, 10105}, {11101, 11106}, {11108, 11115},
                              {20001, 20002}, {30000, 30007}, {30017, 30017}, {30023, 30023}, {30054, 30054},
                              {30056, 30067}, {40001, 40004}, {40100, 40101}};

template <std::size_t N>
std::vector<std::int32_t> expand(const Run (&runs)[N]) {
  std::vector<std::int32_t> ids;
  for (const Run& r : runs) {
    for (std::int32_t id = r.first; id <= r.last; ++id) ids.push_back(id);
  }
  return ids;
}

const std::vector<std::int32_t>& ids_of(SizeClass size) {
  static const std::vector<std::int32_t> big = expand(kBigRuns);
  static const std::vector<std::int32_t> small = expand(kSmallRuns);
  return size == SizeClass::big ? big : small;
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
  if (id <= 0) return std::nullopt;
  std::string path(track_folder(size));
  path += '/';
  path += std::to_string(id);
  return path;
}

std::span<const std::int32_t> catalogue(SizeClass size) noexcept { return ids_of(size); }

bool in_catalogue(SizeClass size, std::int64_t id) noexcept {
  const auto& ids = ids_of(size);
  return std::binary_search(ids.begin(), ids.end(), id);
}

}  // namespace reef

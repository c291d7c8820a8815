// The named relations between small tracks: pairs and sets whose openings map one onto another, kept as rows that
// the facts check on the shipped modules and the pictures offer side by side. A map or a span the family tables
// already hold (the rings' mirrors, the crossings' images, the school's opening) is read from their rows of data
// while the tool runs (`resolved`).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/designs/small/crossings.hpp"
#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/designs/small/rings.hpp"
#include "authoring/track_families.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring::relations {

/// One named relation. Over records 1 to `records` each member after the first lies on the first member's record
/// under `map`, then moved by (dx, dy), facing `turn` degrees off that image (up written as `up` says): exactly
/// where `units` and `degrees` are 0, else within `units` of position and `degrees` of rotation. The school keeps
/// instead the offsets of its members' starts (`in_step`).
struct Relation {
  std::string_view kind;  // "mirror pair", "near mirror pair", "the school", "the diagonal four", ...
  std::string_view says;  // what holds, as a designer says it
  std::span<const std::int32_t> ids;
  std::int32_t records;
  Transform map = Transform::shift(0, 0);
  std::int32_t dx = 0, dy = 0;
  std::int32_t turn = 0;
  double units = 0.0;
  std::int32_t degrees = 0;
  UpAs up = UpAs::deg360;
  bool in_step = false;
  /// Where the map stands: here, or in the rows of data of the rings or the crossings, read while the tool runs
  /// (`says` is then only a note after what the map says).
  /// The school's members are the manifest's part "the school", read with it (`school_part`).
  enum class From { here, ring_rows, crossing_rows, diagonal_rows, school_part } from = From::here;
};

/// A pair of rings, the second the mirror image of the first as the rings' rows have it: its kind, what it says,
/// its span and map are read from them while the tool runs.
constexpr Relation ring_mirror(const std::int32_t (&ids)[2]) {
  return {.kind = "mirror pair", .says = {}, .ids = ids, .records = 0, .from = Relation::From::ring_rows};
}

/// A pair of crossings, the second's opening taken from the first as the crossings' rows have it, over `records`:
/// the map and what it says are read from them while the tool runs; `note` is said after it.
constexpr Relation crossing_image(std::string_view kind, const std::int32_t (&ids)[2], std::int32_t records,
                                  std::int32_t turn = 0, std::string_view note = {}) {
  return {.kind = kind,
          .says = note,
          .ids = ids,
          .records = records,
          .turn = turn,
          .from = Relation::From::crossing_rows};
}

/// One of the diagonal four, 10005 under the map its row gives and moved as it says: within a unit and 6 degrees
/// over 89 records; the map and what it says are read from the four's rows while the tool runs.
constexpr Relation diagonal_image(const std::int32_t (&ids)[2]) {
  return {.kind = "the diagonal four",
          .says = {},
          .ids = ids,
          .records = 89,
          .units = 1.0,
          .degrees = 6,
          .from = Relation::From::diagonal_rows};
}

inline constexpr std::int32_t k10023[] = {10023, 10027};
inline constexpr std::int32_t k10024[] = {10024, 10028};
inline constexpr std::int32_t k10026[] = {10026, 10029};
inline constexpr std::int32_t k40001[] = {40001, 40002};
inline constexpr std::int32_t k40003[] = {40003, 40004};
inline constexpr std::int32_t k10000[] = {10000, 10001};
inline constexpr std::int32_t k10015[] = {10015, 10016};
inline constexpr std::int32_t k10021[] = {10021, 10022};
inline constexpr std::int32_t k40100[] = {40100, 40101};
inline constexpr std::int32_t k10017[] = {10017, 10018};
inline constexpr std::int32_t k30003[] = {30003, 30004};
inline constexpr std::int32_t k20001[] = {20001, 20002};
inline constexpr std::int32_t k4004[] = {4004, 4007};
inline constexpr std::int32_t kDiagonalMirrorX[] = {10005, 10006};
inline constexpr std::int32_t kDiagonalMirrorY[] = {10005, 10012};
inline constexpr std::int32_t kDiagonalHalfTurn[] = {10005, 10007};
inline constexpr std::int32_t kParallel[] = {30060, 30061};

/// Every named relation, in the order a designer looks them up.
inline constexpr Relation kRelations[] = {
    ring_mirror(k10023),
    ring_mirror(k10024),
    ring_mirror(k10026),
    ring_mirror(k40001),
    ring_mirror(k40003),
    crossing_image("mirror pair", k10000, 93),
    crossing_image("mirror pair", k10015, 89),
    crossing_image("mirror pair", k10021, 89),
    ring_mirror(k40100),
    // 10018's lead-in faces 159, 5 degrees counter-clockwise of the image's 164; 4007's 55, 5 clockwise of 50.
    crossing_image("near mirror pair", k10017, 85, -5),
    {.kind = "near mirror pair",
     .says = "mirror about x = 568, start moved by (-12, 7)",
     .ids = k30003,
     .records = 150,
     .map = Transform::mirror_x(568),
     .dx = -12,
     .dy = 7},
    crossing_image("near mirror pair", k20001, 85),
    crossing_image("near mirror pair", k4004, 85, 5),
    {.kind = "the school",
     .says = "move in step by (0, -2) at rotation 180",
     .ids = {},
     .records = school::kInStep,
     .in_step = true,
     .from = Relation::From::school_part},
    diagonal_image(kDiagonalMirrorX),
    diagonal_image(kDiagonalMirrorY),
    diagonal_image(kDiagonalHalfTurn),
    crossing_image("parallel opening", kParallel, 85, 0, "the same x, rotation and step"),
};

/// Every named relation as it holds, in the order of `kRelations`: a pair of rings or crossings with what it says
/// and its map (and a ring pair's span) read from their rows, or the fault that keeps them from being read. Read once per root of the data
/// tree and kept for the run, so that views of its texts stay good.
const std::vector<Result<Relation>>& resolved();

/// A member of a relation that the relation maps the first member onto: a row for that member's facts.
struct Mapped {
  std::int32_t id;
  std::size_t relation;  // index in kRelations
  std::size_t member;    // index in its ids, from 1
};

namespace detail {

consteval std::size_t mapped_count() {
  std::size_t n = 0;
  for (const Relation& r : kRelations) n += r.ids.empty() ? 0 : r.ids.size() - 1;
  return n;
}

}  // namespace detail

/// Every member each relation maps onto, relation by relation; the school's, read with the manifest, are not here.
inline constexpr auto kMapped = [] {
  std::array<Mapped, detail::mapped_count()> all{};
  std::size_t k = 0;
  for (std::size_t r = 0; r < std::size(kRelations); ++r) {
    for (std::size_t m = 1; m < kRelations[r].ids.size(); ++m) all[k++] = {kRelations[r].ids[m], r, m};
  }
  return all;
}();

}  // namespace reef::authoring::relations

// The families the tracks fall into, as their designers sort them: one list per family and per named part of one,
// each read from the track manifest while compiling, so that a track's family stands in the manifest alone. The
// facts check the lists against the shipped modules. Header only and free of link dependencies.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "authoring/track_manifest.hpp"

namespace reef::authoring::families {

namespace detail {

template <class List>
struct count_of;
template <std::size_t N>
struct count_of<std::int32_t[N]> {
  static constexpr std::size_t value = N;
};
template <std::size_t N>
struct count_of<std::array<std::int32_t, N>> {
  static constexpr std::size_t value = N;
};

}  // namespace detail

/// The parts one after another, in ascending order: a family as the union of its parts.
template <class... Lists>
consteval auto join(const Lists&... parts) {
  std::array<std::int32_t, (detail::count_of<Lists>::value + ...)> all{};
  std::size_t k = 0;
  ((std::copy(std::begin(parts), std::end(parts), all.begin() + k), k += std::size(parts)), ...);
  std::sort(all.begin(), all.end());
  return all;
}

/// A family's key or a part's name as a template argument: `family<SizeClass::big, "level-left">()`.
template <std::size_t N>
struct Name {
  char text[N]{};
  consteval Name(const char (&s)[N]) { std::copy_n(s, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

namespace detail {

// Not constexpr: a family or part the manifest does not hold stops the compile here.
inline void the_manifest_has_no_such_family_or_part() {}

constexpr bool picks(const manifest::Track& t, SizeClass size, std::string_view family, std::string_view part,
                     bool whole_family) {
  return t.size == size && t.family == family && (whole_family || t.part == part);
}

template <SizeClass kSize, Name kFamily, Name kPart, bool kWholeFamily>
consteval auto members() {
  constexpr std::size_t n = [] {
    std::size_t count = 0;
    for (const manifest::Track& t : manifest::kTracks) count += picks(t, kSize, kFamily.view(), kPart.view(), kWholeFamily);
    return count;
  }();
  if constexpr (n == 0) the_manifest_has_no_such_family_or_part();
  std::array<std::int32_t, n> ids{};
  std::size_t k = 0;
  for (const manifest::Track& t : manifest::kTracks) {
    if (picks(t, kSize, kFamily.view(), kPart.view(), kWholeFamily)) ids[k++] = t.id;
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace detail

/// The IDs of a family as the manifest has it, all its parts together, in ascending order.
template <SizeClass kSize, Name kFamily>
consteval auto family() {
  return detail::members<kSize, kFamily, "", true>();
}

/// The IDs of one part of a family as the manifest has it, in ascending order.
template <SizeClass kSize, Name kFamily, Name kPart>
consteval auto part() {
  return detail::members<kSize, kFamily, kPart, false>();
}

// ---- big: by where they enter, which way they face and how fast they open -----------------------------------------

inline constexpr auto kLevelLeft = family<SizeClass::big, "level-left">();
inline constexpr auto kRisingLowerLeft = family<SizeClass::big, "rising-lower-left">();
inline constexpr auto kFallingUpperLeft = family<SizeClass::big, "falling-upper-left">();
inline constexpr auto kBriskLeft = family<SizeClass::big, "brisk-left">();
inline constexpr auto kSlowCrossings = family<SizeClass::big, "slow">();
inline constexpr auto kLevelRight = family<SizeClass::big, "level-right">();
inline constexpr auto kRisingLowerRight = family<SizeClass::big, "rising-lower-right">();
inline constexpr auto kRisingBelowRight = family<SizeClass::big, "rising-below-right">();
inline constexpr auto kFallingAboveRight = family<SizeClass::big, "falling-above-right">();
inline constexpr auto kShortCrossings = family<SizeClass::big, "short">();

// ---- small: six families by their opening, and the parts their designers keep together -----------------------------

// The crossings: straight at one speed through the opening.
inline constexpr auto kSchool = part<SizeClass::small, "crossing", "the school">();
inline constexpr auto kWholeCrossings = part<SizeClass::small, "crossing", "whole crossings">();
inline constexpr auto kFarOutCrossings = part<SizeClass::small, "crossing", "far out">();
inline constexpr auto kSpeedOneCrossings = part<SizeClass::small, "crossing", "at speed 1">();
inline constexpr auto kOtherCrossings = part<SizeClass::small, "crossing", "other crossings">();
inline constexpr auto kCrossings = family<SizeClass::small, "crossing">();

// The cruises: in at 2 to 6, then the course bends or swings.
inline constexpr auto kWholeCruises = part<SizeClass::small, "cruise", "whole cruises">();
inline constexpr auto kDiagonalFour = part<SizeClass::small, "cruise", "the diagonal four">();
inline constexpr auto kOtherCruises = part<SizeClass::small, "cruise", "other cruises">();
inline constexpr auto kCruises = family<SizeClass::small, "cruise">();

// The dashes: in fast, slowing to about 2 in mid-field.
inline constexpr auto kWholeDashes = part<SizeClass::small, "dash", "whole dashes">();
inline constexpr auto kOtherDashes = part<SizeClass::small, "dash", "other dashes">();
inline constexpr auto kDashes = family<SizeClass::small, "dash">();

// The U-turns: in from a side edge, half a turn one way, out across the same edge. Two are given whole.
inline constexpr auto kWholeUTurns = part<SizeClass::small, "u-turn", "whole U-turns">();
inline constexpr auto kUTurns = family<SizeClass::small, "u-turn">();

// The rings: on their circle inside the field from record 1.
inline constexpr auto kSlowRings = part<SizeClass::small, "ring", "slow, about the centre">();
inline constexpr auto kFastRings = part<SizeClass::small, "ring", "fast, about the centre">();
inline constexpr auto kSideRings = part<SizeClass::small, "ring", "side rings">();
inline constexpr auto kRings = family<SizeClass::small, "ring">();

// The spins: turning in place at the centre.
inline constexpr auto kSpins = family<SizeClass::small, "spin">();

/// The small tracks whose whole course and length the text gives.
inline constexpr auto kWhole = join(kWholeCrossings, kWholeCruises, kWholeDashes, kWholeUTurns);

/// Whether `id` is on the list.
template <class List>
constexpr bool among(const List& ids, std::int32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace reef::authoring::families

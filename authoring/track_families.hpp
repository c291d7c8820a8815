// The families the tracks fall into, as their designers sort them: one list per family and per named part of one,
// each read from the track manifest of the data tree while the tool runs, so that a track's family stands in the
// manifest alone and a new row joins its family's list without a rebuild. The facts check the lists against the
// modules.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/track_manifest.hpp"

namespace reef::authoring::families {

/// The IDs the current manifest (manifest::current()) files under some families or parts of one size class,
/// ascending: a range of `std::int32_t` that follows the manifest, so that `among(kSchool, id)`,
/// `std::size(kCrossings)` and `for (id : kWhole)` read the tree's rows. None when the manifest cannot be read.
/// Used by one thread at a time, as the facts are.
class Members {
 public:
  /// One pick: a family's key, and one of its parts or empty for the whole family.
  using Pick = std::pair<std::string_view, std::string_view>;

  Members(SizeClass size, std::initializer_list<Pick> picks) : size_(size), picks_(picks) {}

  const std::int32_t* begin() const { return ids().data(); }
  const std::int32_t* end() const { return ids().data() + ids().size(); }
  const std::int32_t* data() const { return ids().data(); }
  std::size_t size() const { return ids().size(); }
  bool empty() const { return ids().empty(); }
  /// The IDs less the additions: the members the folder's description counts.
  std::vector<std::int32_t> shipped() const;

 private:
  const std::vector<std::int32_t>& ids() const;

  SizeClass size_;
  std::vector<Pick> picks_;
  mutable std::vector<std::int32_t> ids_;
  mutable std::uint64_t serial_ = 0;
};

/// A family as the manifest has it, all its parts together.
inline Members family(SizeClass size, std::string_view key) { return Members(size, {{key, {}}}); }
/// One part of a family as the manifest has it.
inline Members part(SizeClass size, std::string_view key, std::string_view part) {
  return Members(size, {{key, part}});
}

// ---- big: by where they enter, which way they face and how fast they open -----------------------------------------

inline const Members kLevelLeft = family(SizeClass::big, "level-left");
inline const Members kRisingLowerLeft = family(SizeClass::big, "rising-lower-left");
inline const Members kFallingUpperLeft = family(SizeClass::big, "falling-upper-left");
inline const Members kBriskLeft = family(SizeClass::big, "brisk-left");
inline const Members kSlowCrossings = family(SizeClass::big, "slow");
inline const Members kLevelRight = family(SizeClass::big, "level-right");
inline const Members kRisingLowerRight = family(SizeClass::big, "rising-lower-right");
inline const Members kRisingBelowRight = family(SizeClass::big, "rising-below-right");
inline const Members kFallingAboveRight = family(SizeClass::big, "falling-above-right");
inline const Members kShortCrossings = family(SizeClass::big, "short");

// ---- small: six families by their opening, and the parts their designers keep together -----------------------------

// The crossings: straight at one speed through the opening.
inline const Members kSchool = part(SizeClass::small, "crossing", "the school");
inline const Members kWholeCrossings = part(SizeClass::small, "crossing", "whole crossings");
inline const Members kFarOutCrossings = part(SizeClass::small, "crossing", "far out");
inline const Members kSpeedOneCrossings = part(SizeClass::small, "crossing", "at speed 1");
inline const Members kOtherCrossings = part(SizeClass::small, "crossing", "other crossings");
inline const Members kCrossings = family(SizeClass::small, "crossing");

// The cruises: in at 2 to 6, then the course bends or swings.
inline const Members kWholeCruises = part(SizeClass::small, "cruise", "whole cruises");
inline const Members kDiagonalFour = part(SizeClass::small, "cruise", "the diagonal four");
inline const Members kOtherCruises = part(SizeClass::small, "cruise", "other cruises");
inline const Members kCruises = family(SizeClass::small, "cruise");

// The dashes: in fast, slowing to about 2 in mid-field.
inline const Members kWholeDashes = part(SizeClass::small, "dash", "whole dashes");
inline const Members kOtherDashes = part(SizeClass::small, "dash", "other dashes");
inline const Members kDashes = family(SizeClass::small, "dash");

// The U-turns: in from a side edge, half a turn one way, out across the same edge. Two are given whole.
inline const Members kWholeUTurns = part(SizeClass::small, "u-turn", "whole U-turns");
inline const Members kUTurns = family(SizeClass::small, "u-turn");

// The rings: on their circle inside the field from record 1.
inline const Members kSlowRings = part(SizeClass::small, "ring", "slow, about the centre");
inline const Members kFastRings = part(SizeClass::small, "ring", "fast, about the centre");
inline const Members kSideRings = part(SizeClass::small, "ring", "side rings");
inline const Members kRings = family(SizeClass::small, "ring");

// The spins: turning in place at the centre.
inline const Members kSpins = family(SizeClass::small, "spin");

/// The small tracks whose whole course and length the text gives.
inline const Members kWhole(SizeClass::small, {{"crossing", "whole crossings"},
                                                {"cruise", "whole cruises"},
                                                {"dash", "whole dashes"},
                                                {"u-turn", "whole U-turns"}});

/// Whether `id` is on the list.
template <class List>
constexpr bool among(const List& ids, std::int32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace reef::authoring::families

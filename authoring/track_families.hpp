// The families the tracks fall into, as their designers sort them: one list per family and per named part of one.
// The facts check the lists against the shipped modules and the pictures group the tracks by them, so the lists
// stand here once. Header only and free of link dependencies: the viewer reads it without the authoring library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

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

// ---- big: by where they enter, which way they face and how fast they open -----------------------------------------

inline constexpr std::int32_t kLevelLeft[] = {10001, 10002, 10003, 20000, 30011, 30020, 30056};
inline constexpr std::int32_t kRisingLowerLeft[] = {10110, 30009, 30010, 30012, 30014,
                                                    30015, 30019, 30021, 30023, 30055};
inline constexpr std::int32_t kFallingUpperLeft[] = {10004, 10005, 10016, 30008, 30013, 30016, 30022, 30052};
inline constexpr std::int32_t kBriskLeft[] = {10011, 10012, 10013, 10015};
inline constexpr std::int32_t kSlowCrossings[] = {30017, 30050, 30051, 30053, 40000, 51001};
inline constexpr std::int32_t kLevelRight[] = {50001, 50002, 50027};
inline constexpr std::int32_t kRisingLowerRight[] = {50003, 50004, 50005};
inline constexpr std::int32_t kRisingBelowRight[] = {50011, 50014, 50015};
inline constexpr std::int32_t kFallingAboveRight[] = {50012, 50013, 50016, 50110};
inline constexpr std::int32_t kShortCrossings[] = {10014, 30018, 30054};

// ---- small: six families by their opening, and the parts their designers keep together -----------------------------

// The crossings: straight at one speed through the opening.
inline constexpr std::int32_t kSchool[] = {11101, 11102, 11103, 11104, 11105, 11106, 11108,
                                           11109, 11110, 11111, 11112, 11113, 11114, 11115};
inline constexpr std::int32_t kWholeCrossings[] = {30003, 30004, 30054};
inline constexpr std::int32_t kFarOutCrossings[] = {10017, 10018, 10019, 10020, 10021, 10022};
inline constexpr std::int32_t kSpeedOneCrossings[] = {4001, 4002, 4003, 4004, 4005, 4006, 4007, 30002};
inline constexpr std::int32_t kOtherCrossings[] = {
    101,  102,  104,  105,  106,  107,  108,   112,   113,   114,   1002,  1007,  1029,  3001,
    3002, 3003, 3004, 3005, 3006, 3007, 3008,  3009,  3010,  10000, 10001, 10003, 10004, 10014,
    10015, 10016, 10025, 20001, 20002, 30056, 30060, 30061, 30062, 30064, 30065, 30066};
inline constexpr auto kCrossings =
    join(kSchool, kWholeCrossings, kFarOutCrossings, kSpeedOneCrossings, kOtherCrossings);

// The cruises: in at 2 to 6, then the course bends or swings.
inline constexpr std::int32_t kWholeCruises[] = {103, 109, 2003, 2010, 30000, 30058, 30059};
inline constexpr std::int32_t kDiagonalFour[] = {10005, 10006, 10007, 10012};
inline constexpr std::int32_t kOtherCruises[] = {110,  111,  115,  1008, 1011,  1021,  1025,  2001,  2002,
                                                 2004, 2005, 2006, 2007, 2008,  2009,  2011,  10002, 10013,
                                                 30001, 30005, 30006, 30007, 30017, 30023, 30057};
inline constexpr auto kCruises = join(kWholeCruises, kDiagonalFour, kOtherCruises);

// The dashes: in fast, slowing to about 2 in mid-field.
inline constexpr std::int32_t kWholeDashes[] = {1022, 1026, 1027, 1028, 1030};
inline constexpr std::int32_t kOtherDashes[] = {1001, 1003, 1004, 1005, 1006, 1009, 1010, 1012, 1013,  1014,
                                                1015, 1016, 1017, 1018, 1019, 1020, 1023, 1024, 30063, 30067};
inline constexpr auto kDashes = join(kWholeDashes, kOtherDashes);

// The U-turns: in from a side edge, half a turn one way, out across the same edge. Two are given whole.
inline constexpr std::int32_t kWholeUTurns[] = {10008, 10010};
inline constexpr std::int32_t kUTurns[] = {10008, 10009, 10010, 10011};

// The rings: on their circle inside the field from record 1.
inline constexpr std::int32_t kSlowRings[] = {10023, 10024, 10026, 10027, 10028, 10029, 10105};
inline constexpr std::int32_t kFastRings[] = {40001, 40002, 40003, 40004};
inline constexpr std::int32_t kSideRings[] = {40100, 40101};
inline constexpr auto kRings = join(kSlowRings, kFastRings, kSideRings);

// The spins: turning in place at the centre.
inline constexpr std::int32_t kSpins[] = {10101, 10102, 10104};

/// The small tracks whose whole course and length the text gives.
inline constexpr auto kWhole = join(kWholeCrossings, kWholeCruises, kWholeDashes, kWholeUTurns);

/// Whether `id` is on the list.
template <class List>
constexpr bool among(const List& ids, std::int32_t id) {
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace reef::authoring::families

#pragma once

#include <cstdint>

// The numbers of the shape every shipped track keeps: what a record may hold, how far one step may go and turn,
// how long a straight lead-in or lead-out runs, how closely the course's rotation follows its travel, and where a
// track ends. The lint checks them, the designs are laid out to them and the pictures mark them; each stands here
// once.
namespace reef::shape_rules {

/// The values a record may hold.
inline constexpr std::int32_t kMinX = -504;
inline constexpr std::int32_t kMaxX = 1664;
inline constexpr std::int32_t kMinY = -472;
inline constexpr std::int32_t kMaxY = 1114;
inline constexpr std::int32_t kMinRotation = 0;
inline constexpr std::int32_t kMaxRotation = 360;
inline constexpr std::int32_t kAux = -2;

/// The longest step is 13.6 units, stated to one decimal: it is (8, 11) or a turn or mirror of it, whose length
/// squared is 185 (13.601 units). Whole-unit steps are compared by their squares, so no rounding decides.
inline constexpr double kMaxStep = 13.6;
inline constexpr std::int32_t kMaxStepSquared = 185;
/// No step moves more than 13 units along either axis.
inline constexpr std::int32_t kMaxAxisStep = 13;
/// No rotation changes by more than 25 degrees between two records.
inline constexpr std::int32_t kMaxTurnDeg = 25;

/// Lead-ins and lead-outs run for at least 17 steps.
inline constexpr std::int32_t kMinLeadSteps = 17;

/// On the course the direction from the record `kFacingReach` back to the one as many ahead agrees with the
/// record's rotation within kCloseDeg in kCloseShare of the records and within kLooseDeg in more than
/// kLooseShare of them.
inline constexpr std::int32_t kFacingReach = 4;
inline constexpr double kCloseDeg = 2.0;
inline constexpr double kLooseDeg = 5.0;
inline constexpr std::int32_t kCloseShare = 90;  ///< percent, at least
inline constexpr std::int32_t kLooseShare = 98;  ///< percent, more than

/// Tracks end 178 to 428 units beyond an edge line (stated for the twenty tracks of known length).
inline constexpr std::int32_t kEndBeyondMin = 178;
inline constexpr std::int32_t kEndBeyondMax = 428;

/// A track that starts at the centre turns in place there for at least this many records.
inline constexpr std::int32_t kMinCentreTurn = 93;

}  // namespace reef::shape_rules

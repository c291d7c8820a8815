#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <reef/tracks/pose_stepper.hpp>

#include "playfield/placing.hpp"

namespace reef::playfield::detail {

/// Steps every fish of one school one record and places the `circles` circles of each one that moved, fish `i`'s
/// at `placed[i * circles]` onward. Writes the place of each fish whose track is finished to `finished`, which has
/// room for every fish, highest first, and returns how many there are; those keep the circles of their last pose.
/// Uses AVX where the processor has it, with the same results.
std::size_t step_school(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets, std::size_t circles,
                        std::span<const Turn> turns, Centre* placed, std::uint32_t* finished) noexcept;

/// As step_school, never with AVX: what a processor without it runs, for comparing the two.
std::size_t step_school_plain(std::span<PoseStepper> steppers, std::span<const OffsetPair> offsets, std::size_t circles,
                              std::span<const Turn> turns, Centre* placed, std::uint32_t* finished) noexcept;

}  // namespace reef::playfield::detail

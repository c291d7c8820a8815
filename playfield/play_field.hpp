#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <reef/fish/hit_circle.hpp>
#include <reef/tracks/pose_stepper.hpp>
#include <reef/tracks/track_point.hpp>

#include "playfield/placing.hpp"
#include "playfield/random.hpp"
#include "playfield/stock.hpp"
#include "tracks/track_shape.hpp"

namespace reef::playfield {

/// The rules of a headless run. The runtime's own rules (which fish appears when, what a hit does) are not
/// given, so these are deliberately simple:
/// - the field has `fish` slots; each slot's first fish enters on a tick drawn at random from the first
///   `entry_ticks` ticks, and whenever a slot empties a new fish enters it in the next entry phase;
/// - a new fish is of a kind drawn at random from the stock, on a track drawn at random from the tracks of that
///   kind's size class, starting at record 1;
/// - a fish whose track is finished leaves the field; its last pose must lie outside the visible field;
/// - every tick `shots_per_tick` shots are fired, each at a point drawn at random inside the visible field with a
///   whole radius drawn from `shot_radius_min` to `shot_radius_max`; a shot catches the first fish (lowest slot)
///   one of whose placed circles it overlaps (centres no farther apart than the sum of the radii, so a circle of
///   radius 0 can be caught too); a caught fish leaves the field and pays its kind's gold value.
struct PlayRules {
  std::size_t fish = 200;
  std::uint64_t seed = 1;
  std::uint32_t entry_ticks = 100;
  std::uint32_t shots_per_tick = 2;
  std::int32_t shot_radius_min = 10;
  std::int32_t shot_radius_max = 40;
};

/// A shot: a point in the design space and a radius.
struct Shot {
  double x = 0;
  double y = 0;
  double radius = 0;
};

/// Whether a shot overlaps a placed circle; touching counts.
inline bool overlaps(const Shot& shot, const PlacedCircle& c) noexcept {
  const double dx = shot.x - c.x, dy = shot.y - c.y, reach = shot.radius + c.radius;
  return dx * dx + dy * dy <= reach * reach;
}

/// Whether a position lies inside the visible field, edges included.
constexpr bool in_visible_field(std::int32_t x, std::int32_t y) noexcept { return inside_field({x, y, 0, 0}); }

/// What a run has counted so far.
struct Tally {
  std::uint64_t ticks = 0;
  std::uint64_t fish_ticks = 0;  ///< poses given: fish on the field, summed over ticks
  std::uint64_t entered = 0;
  std::uint64_t finished_outside = 0;  ///< fish whose track ended outside the visible field, as it should
  std::uint64_t finished_inside = 0;   ///< fish whose track ended inside it: a fault of that track
  std::uint64_t caught = 0;
  std::uint64_t shots = 0;
  std::uint64_t gold = 0;
  std::vector<StockTrack> ended_inside;  ///< each track that ended a fish inside the field, once

  bool operator==(const Tally& other) const noexcept;
};

/// A headless play field: fish on tracks, one record per tick, their hit circles placed at every pose and shots
/// tested against them. The fish of each kind are kept side by side, so that a tick runs through memory in order
/// with the kind's hit shape at hand.
class PlayField {
 public:
  /// A field with no fish yet; the stock must outlive it.
  PlayField(const Stock& stock, const PlayRules& rules);

  /// One tick: every fish on the field advances one record, new fish enter, circles are placed, shots are fired.
  void tick();
  /// The first three phases of a tick, without shots: what the runtime pays for every tick.
  void step_and_place();

  const Tally& tally() const noexcept { return tally_; }
  /// Fish on the field now.
  std::size_t swimming() const noexcept { return swimming_; }
  std::size_t slots() const noexcept { return on_field_.size(); }

  /// One fish as the field sees it.
  struct FishView {
    std::int32_t kind;
    const StockTrack* track;
    PoseStepper::Progress progress;
    TrackPoint pose;
    std::vector<PlacedCircle> circles;  ///< as placed on the latest tick, one per hit circle of the kind
  };
  /// The fish in `slot`, or nothing while the slot is empty.
  std::optional<FishView> fish(std::size_t slot) const;

  /// A digest of every slot's kind, track and progress: equal runs give equal digests.
  std::uint64_t digest() const noexcept;

 private:
  // The fish of one kind on the field, in no particular order.
  struct School {
    std::size_t circles = 0;                  // the kind's count
    std::vector<detail::OffsetPair> offsets;  // the kind's circles, ready for placing
    std::vector<std::int32_t> radii;
    std::vector<PoseStepper> steppers;
    std::vector<detail::Centre> placed;  // `circles` per fish
    std::vector<std::uint32_t> slots;    // the slot of each fish

    // Circle `k` of the fish at `i`, as placed on the latest tick.
    PlacedCircle circle(std::size_t i, std::size_t k) const noexcept {
      const detail::Centre& at = placed[i * circles + k];
      return {at.x, at.y, radii[k]};
    }
  };
  struct FirstEntry {
    std::uint32_t tick;
    std::uint32_t slot;
  };

  void step();
  void finish(std::size_t slot);
  void enter();
  void shoot();
  void put_on(std::size_t slot);
  void take_off(std::size_t slot);
  // The stepper of the fish in `slot`, which is on the field.
  const PoseStepper& stepper(std::size_t slot) const noexcept;

  const Stock& stock_;
  PlayRules rules_;
  SeededRandom random_;
  std::uint32_t tick_ = 0;
  std::vector<detail::Turn> turns_;      // for every whole degree from 0 to 360
  std::vector<School> schools_;          // by kind
  std::vector<std::uint32_t> finished_;  // where in its school each fish whose track ends this tick stands

  // One entry per slot.
  std::vector<std::uint8_t> on_field_;
  std::vector<std::uint16_t> kind_;
  std::vector<std::uint32_t> track_;
  std::vector<std::uint32_t> place_;  // where the slot's fish stands in its school

  std::vector<FirstEntry> first_entries_;  // by tick
  std::size_t next_first_entry_ = 0;
  std::vector<std::uint32_t> refill_;  // slots emptied since the last entry phase
  std::size_t swimming_ = 0;
  Tally tally_;
};

}  // namespace reef::playfield

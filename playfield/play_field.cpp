#include "playfield/play_field.hpp"

#include <algorithm>

namespace reef::playfield {

bool Tally::operator==(const Tally& other) const noexcept {
  const auto same_track = [](const StockTrack& a, const StockTrack& b) { return a.size == b.size && a.id == b.id; };
  return ticks == other.ticks && fish_ticks == other.fish_ticks && entered == other.entered &&
         finished_outside == other.finished_outside && finished_inside == other.finished_inside &&
         caught == other.caught && shots == other.shots && gold == other.gold &&
         std::equal(ended_inside.begin(), ended_inside.end(), other.ended_inside.begin(), other.ended_inside.end(),
                    same_track);
}

PlayField::PlayField(const Stock& stock, const PlayRules& rules)
    : stock_(stock), rules_(rules), random_(rules.seed), circles_per_slot_(stock.max_circles()) {
  // Every kind places the same number of circles, so that the placing loop has one trip count for all fish; the
  // padding repeats a real circle, which a shot can only hit where it hits that circle.
  for (const StockKind& k : stock.kinds()) {
    for (std::size_t c = 0; c < circles_per_slot_; ++c) {
      const HitCircle& h = k.circles[c < k.circles.size() ? c : 0];
      const auto x = static_cast<double>(h.x), y = static_cast<double>(h.y);
      offsets_.push_back({Pair{x, x}, Pair{y, y}});
      radii_.push_back(h.radius);
    }
    circle_counts_.push_back(static_cast<std::uint8_t>(k.circles.size()));
  }
  for (const detail::SinCos& t : detail::kSinCos) turns_.push_back({Pair{t.cos, -t.sin}, Pair{t.sin, t.cos}});
  const std::size_t n = rules.fish;
  const StockKind& any_kind = stock.kinds().front();
  const TrackSet& placeholder = *stock.tracks(any_kind.size).front().track;  // replaced before the slot is used
  steppers_.assign(n, PoseStepper(placeholder));
  on_field_.assign(n, 0);
  kind_.assign(n, 0);
  track_.assign(n, 0);
  placed_.assign(n * circles_per_slot_, PlacedCircle{});

  const std::uint32_t spread = std::max<std::uint32_t>(rules.entry_ticks, 1);
  first_entries_.reserve(n);
  for (std::size_t slot = 0; slot < n; ++slot) {
    first_entries_.push_back({random_.below(spread), static_cast<std::uint32_t>(slot)});
  }
  std::stable_sort(first_entries_.begin(), first_entries_.end(),
                   [](const FirstEntry& a, const FirstEntry& b) { return a.tick < b.tick; });
  refill_.reserve(n);
}

void PlayField::tick() {
  step_and_place();
  shoot();
}

void PlayField::step_and_place() {
  step();
  enter();
  tally_.fish_ticks += swimming_;
  ++tally_.ticks;
  ++tick_;
}

void PlayField::step() {
  // One loop for every count of circles the stock has, so that placing is unrolled for it.
  switch (circles_per_slot_) {
    case 1:
      return step<1>();
    case 2:
      return step<2>();
    case 3:
      return step<3>();
    case 4:
      return step<4>();
    default:
      return step<0>();
  }
}

template <std::size_t M>
void PlayField::step() {
  // The arrays' starts in locals: the stores of placing cannot be taken to change them.
  const std::size_t n = steppers_.size();
  const std::size_t m = M != 0 ? M : circles_per_slot_;
  PoseStepper* const steppers = steppers_.data();
  const std::uint8_t* const on_field = on_field_.data();
  const std::uint16_t* const kinds = kind_.data();
  const Offset* const offsets = offsets_.data();
  const Turn* const turns = turns_.data();
  PlacedCircle* const placed = placed_.data();
  for (std::size_t slot = 0; slot < n; ++slot) {
    if (!on_field[slot]) continue;
    if (steppers[slot].advance() == PoseStepper::Step::moved) [[likely]] {
      place<M>(steppers[slot].pose(), turns, offsets + kinds[slot] * m, m, placed + slot * m);
      continue;
    }
    finish(slot);
  }
}

void PlayField::finish(std::size_t slot) {
  // The track is finished: the fish has shown its last record and leaves.
  const TrackPoint& last = steppers_[slot].pose();
  if (in_visible_field(last.x, last.y)) {
    ++tally_.finished_inside;
    const StockTrack& t = stock_.tracks(stock_.kinds()[kind_[slot]].size)[track_[slot]];
    const bool known = std::any_of(tally_.ended_inside.begin(), tally_.ended_inside.end(),
                                   [&t](const StockTrack& e) { return e.size == t.size && e.id == t.id; });
    if (!known) tally_.ended_inside.push_back(t);
  } else {
    ++tally_.finished_outside;
  }
  take_off(slot);
}

void PlayField::enter() {
  while (next_first_entry_ < first_entries_.size() && first_entries_[next_first_entry_].tick <= tick_) {
    put_on(first_entries_[next_first_entry_++].slot);
  }
  for (const std::uint32_t slot : refill_) put_on(slot);
  refill_.clear();
}

void PlayField::put_on(std::size_t slot) {
  const auto kind = random_.below(static_cast<std::uint32_t>(stock_.kinds().size()));
  const std::span<const StockTrack> tracks = stock_.tracks(stock_.kinds()[kind].size);
  const auto track = random_.below(static_cast<std::uint32_t>(tracks.size()));
  steppers_[slot] = PoseStepper(*tracks[track].track);
  kind_[slot] = static_cast<std::uint16_t>(kind);
  track_[slot] = track;
  on_field_[slot] = 1;
  ++swimming_;
  ++tally_.entered;
  // A radius stays as long as the fish: it is written once, here, and the positions at every pose.
  const std::size_t m = circles_per_slot_;
  for (std::size_t i = 0; i < m; ++i) placed_[slot * m + i].radius = radii_[kind * m + i];
  place<0>(steppers_[slot].pose(), turns_.data(), offsets_.data() + kind * m, m, placed_.data() + slot * m);
}

void PlayField::take_off(std::size_t slot) {
  on_field_[slot] = 0;
  --swimming_;
  refill_.push_back(static_cast<std::uint32_t>(slot));
}

template <std::size_t M>
inline void PlayField::place(const TrackPoint& pose, const Turn* turns, const Offset* in, std::size_t m,
                             PlacedCircle* out) noexcept {
  // As place_hit_shape does, term by term in the same order, so that the circles are the same to the last bit:
  // x + ox cos + oy sin and y - ox sin + oy cos, with x and y side by side.
  if constexpr (M != 0) m = M;
  const Turn& t = turns[detail::sin_cos_index(pose.rotation)];
  const Pair at = {static_cast<double>(pose.x), static_cast<double>(pose.y)};
  for (std::size_t i = 0; i < m; ++i) {
    const Pair xy = at + in[i].across * t.cos_minus_sin + in[i].along * t.sin_cos;
    out[i].x = xy[0];
    out[i].y = xy[1];
  }
}

void PlayField::shoot() {
  const std::size_t m = circles_per_slot_;
  const std::int32_t spread = std::max(rules_.shot_radius_max - rules_.shot_radius_min, 0) + 1;
  for (std::uint32_t s = 0; s < rules_.shots_per_tick; ++s) {
    Shot shot;
    shot.x = random_.unit() * kFieldWidth;
    shot.y = random_.unit() * kFieldHeight;
    shot.radius = rules_.shot_radius_min + static_cast<std::int32_t>(random_.below(static_cast<std::uint32_t>(spread)));
    ++tally_.shots;
    for (std::size_t slot = 0; slot < steppers_.size(); ++slot) {
      if (!on_field_[slot]) continue;
      const PlacedCircle* c = placed_.data() + slot * m;
      const std::size_t count = circle_counts_[kind_[slot]];
      if (!std::any_of(c, c + count, [&shot](const PlacedCircle& pc) { return overlaps(shot, pc); })) continue;
      ++tally_.caught;
      tally_.gold += static_cast<std::uint64_t>(std::max(stock_.kinds()[kind_[slot]].gold, 0));
      take_off(slot);
      break;
    }
  }
}

std::optional<PlayField::FishView> PlayField::fish(std::size_t slot) const {
  if (slot >= slots() || !on_field_[slot]) return std::nullopt;
  const StockKind& k = stock_.kinds()[kind_[slot]];
  const PoseStepper& s = steppers_[slot];
  return FishView{k.kind, &stock_.tracks(k.size)[track_[slot]], s.progress(), s.pose(),
                  {placed_.data() + slot * circles_per_slot_, k.circles.size()}};
}

std::uint64_t PlayField::digest() const noexcept {
  // FNV-1a over what identifies each slot's state.
  std::uint64_t h = 0xCBF29CE484222325ULL;
  const auto mix = [&h](std::uint64_t v) {
    for (int b = 0; b < 8; ++b) {
      h ^= (v >> (8 * b)) & 0xFF;
      h *= 0x100000001B3ULL;
    }
  };
  for (std::size_t slot = 0; slot < slots(); ++slot) {
    mix(on_field_[slot]);
    if (!on_field_[slot]) continue;
    mix(kind_[slot]);
    mix(track_[slot]);
    mix(steppers_[slot].progress().record);
  }
  mix(tally_.caught);
  mix(tally_.gold);
  return h;
}

}  // namespace reef::playfield

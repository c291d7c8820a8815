/*
 * Runs a field of fish slots tick by tick: tracks advance, finished fish leave, new ones enter,
 * and shots are tested against the placed circles. A slot's fish is found through `kind_` and
 * `place_`, and a school's `slots` leads back, so for a fish on the field
 * `schools_[kind_[slot]].slots[place_[slot]] == slot`. `put_on` and `take_off` keep that link, the
 * parallel arrays of the school and the swimming count in step. All draws come from one seeded
 * generator, so changing the order of draws changes the whole run.
 */
#include "playfield/play_field.hpp"

#include <algorithm>

#include "playfield/stepping.hpp"

namespace reef::playfield {

// Tracks that ended inside are compared by size and id, not by their `track` member, and in the
// order they were first met. The four-iterator `std::equal` also makes lists of different lengths
// unequal.
bool Tally::operator==(const Tally& other) const noexcept {
  const auto same_track = [](const StockTrack& a, const StockTrack& b) { return a.size == b.size && a.id == b.id; };
  return ticks == other.ticks && fish_ticks == other.fish_ticks && entered == other.entered &&
         finished_outside == other.finished_outside && finished_inside == other.finished_inside &&
         caught == other.caught && shots == other.shots && gold == other.gold &&
         std::equal(ended_inside.begin(), ended_inside.end(), other.ended_inside.begin(), other.ended_inside.end(),
                    same_track);
}

PlayField::PlayField(const Stock& stock, const PlayRules& rules) : stock_(stock), rules_(rules), random_(rules.seed) {
  turns_ = detail::make_turns();
  schools_.resize(stock.kinds().size());
  for (std::size_t k = 0; k < schools_.size(); ++k) {
    const std::span<const HitCircle> circles = stock.kinds()[k].circles;
    schools_[k].circles = circles.size();
    schools_[k].offsets = detail::make_offsets(circles);
    // Radii keep the order of the offsets, so one circle index serves both.
    for (const HitCircle& h : circles) schools_[k].radii.push_back(h.radius);
  }
  const std::size_t n = rules.fish;
  on_field_.assign(n, 0);
  kind_.assign(n, 0);
  track_.assign(n, 0);
  place_.assign(n, 0);

  const std::uint32_t spread = std::max<std::uint32_t>(rules.entry_ticks, 1);
  first_entries_.reserve(n);
  for (std::size_t slot = 0; slot < n; ++slot) {
    first_entries_.push_back({random_.below(spread), static_cast<std::uint32_t>(slot)});
  }
  // A stable sort keeps slots with equal ticks in slot order. They enter in this order and each
  // entry draws a kind and a track, so another order among equals would give fish different draws.
  std::stable_sort(first_entries_.begin(), first_entries_.end(),
                   [](const FirstEntry& a, const FirstEntry& b) { return a.tick < b.tick; });
  refill_.reserve(n);
  finished_.resize(n);  // room for every fish of the largest school
}

void PlayField::tick() {
  step_and_place();
  shoot();
}

void PlayField::step_and_place() {
  step();
  // Entering after stepping lets a slot whose track just finished be refilled in the same tick,
  // and shows a new fish at its starting pose before it first advances. Newcomers are therefore
  // counted in `fish_ticks` too.
  enter();
  tally_.fish_ticks += swimming_;
  ++tally_.ticks;
  ++tick_;
}

void PlayField::step() {
  for (School& school : schools_) {
    const std::size_t n = detail::step_school(school.steppers, school.offsets, school.circles, turns_,
                                              school.placed.data(), finished_.data());
    // Highest place first: each leaving fish is replaced by the school's last one, which is still swimming.
    for (std::size_t k = 0; k < n; ++k) finish(school.slots[finished_[k]]);
  }
}

void PlayField::finish(std::size_t slot) {
  // The track is finished: the fish has shown its last record and leaves.
  const TrackPoint& last = stepper(slot).pose();
  if (in_visible_field(last.x, last.y)) {
    ++tally_.finished_inside;
    const StockTrack& t = stock_.tracks(stock_.kinds()[kind_[slot]].size)[track_[slot]];
    // `finished_inside` counts every such fish, while the list takes each track once.
    const bool known = std::any_of(tally_.ended_inside.begin(), tally_.ended_inside.end(),
                                   [&t](const StockTrack& e) { return e.size == t.size && e.id == t.id; });
    if (!known) tally_.ended_inside.push_back(t);
  } else {
    ++tally_.finished_outside;
  }
  take_off(slot);
}

void PlayField::enter() {
  // `tick_` is raised only after this phase, so entries drawn for tick 0 come on in the first
  // tick. The list is sorted by tick, so the loop can stop at the first entry still to come.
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
  kind_[slot] = static_cast<std::uint16_t>(kind);
  track_[slot] = track;
  on_field_[slot] = 1;
  ++swimming_;
  ++tally_.entered;

  School& school = schools_[kind];
  const std::size_t c = school.circles;
  // Read before the push, the school's size is the new fish's place.
  place_[slot] = static_cast<std::uint32_t>(school.slots.size());
  school.slots.push_back(static_cast<std::uint32_t>(slot));
  school.steppers.emplace_back(*tracks[track].track);
  school.placed.resize(school.placed.size() + c);
  // A fish's circles fill one block starting at place times `c`: with 3 circles, place 4 owns
  // centres 12 to 14. A `C` of 0 makes `place` use the runtime count.
  detail::place<0, false>(school.steppers.back().pose(), turns_.data(), school.offsets.data(), c,
                          school.placed.data() + place_[slot] * c);
}

void PlayField::take_off(std::size_t slot) {
  // The school's last fish takes the leaving one's place.
  School& school = schools_[kind_[slot]];
  const std::size_t c = school.circles;
  const std::size_t at = place_[slot], last = school.slots.size() - 1;
  // When the leaving fish is itself the last, there is nothing to move and the pops below are
  // enough.
  if (at != last) {
    school.steppers[at] = school.steppers[last];
    std::copy_n(school.placed.begin() + static_cast<std::ptrdiff_t>(last * c), c,
                school.placed.begin() + static_cast<std::ptrdiff_t>(at * c));
    school.slots[at] = school.slots[last];
    // The moved fish keeps its slot but has a new place; without this, later lookups by its slot
    // would reach past the school's end or another fish.
    place_[school.slots[at]] = static_cast<std::uint32_t>(at);
  }
  school.steppers.pop_back();
  school.placed.resize(last * c);
  school.slots.pop_back();
  on_field_[slot] = 0;
  --swimming_;
  refill_.push_back(static_cast<std::uint32_t>(slot));
}

void PlayField::shoot() {
  // Both ends count: radii 10 to 40 give 31 choices. A maximum below the minimum is treated as
  // equal to it.
  const std::int32_t spread = std::max(rules_.shot_radius_max - rules_.shot_radius_min, 0) + 1;
  for (std::uint32_t s = 0; s < rules_.shots_per_tick; ++s) {
    Shot shot;
    shot.x = random_.unit() * kFieldWidth;
    shot.y = random_.unit() * kFieldHeight;
    shot.radius = rules_.shot_radius_min + static_cast<std::int32_t>(random_.below(static_cast<std::uint32_t>(spread)));
    ++tally_.shots;
    // The lowest slot among the fish the shot overlaps, school by school.
    std::size_t caught = slots();
    for (const School& school : schools_) {
      for (std::size_t i = 0; i < school.slots.size(); ++i) {
        // `caught` starts at `slots()`, meaning none, and only goes down. Schools are not ordered
        // by slot, so a hit does not end the search; it only rules out fish with higher slots.
        if (school.slots[i] >= caught) continue;
        for (std::size_t k = 0; k < school.circles; ++k) {
          if (overlaps(shot, school.circle(i, k))) {
            caught = school.slots[i];
            break;
          }
        }
      }
    }
    if (caught == slots()) continue;
    ++tally_.caught;
    tally_.gold += static_cast<std::uint64_t>(std::max(stock_.kinds()[kind_[caught]].gold, 0));
    // Taken off at once, so a later shot of this tick cannot catch the same fish; the slot stays
    // empty until the next entry phase.
    take_off(caught);
  }
}

std::optional<PlayField::FishView> PlayField::fish(std::size_t slot) const {
  if (slot >= slots() || !on_field_[slot]) return std::nullopt;
  const StockKind& k = stock_.kinds()[kind_[slot]];
  const School& school = schools_[kind_[slot]];
  const PoseStepper& s = stepper(slot);
  std::vector<PlacedCircle> circles;
  circles.reserve(school.circles);
  // The circles are copied out because the school's own storage moves as fish come and go.
  for (std::size_t c = 0; c < school.circles; ++c) circles.push_back(school.circle(place_[slot], c));
  return FishView{k.kind, &stock_.tracks(k.size)[track_[slot]], s.progress(), s.pose(), std::move(circles)};
}

const PoseStepper& PlayField::stepper(std::size_t slot) const noexcept {
  return schools_[kind_[slot]].steppers[place_[slot]];
}

std::uint64_t PlayField::digest() const noexcept {
  // FNV-1a over what identifies each slot's state.
  std::uint64_t h = 0xCBF29CE484222325ULL;
  const auto mix = [&h](std::uint64_t v) {
    // Bytes are taken by shifting, lowest first, so the digest does not depend on the machine's
    // byte order.
    for (int b = 0; b < 8; ++b) {
      h ^= (v >> (8 * b)) & 0xFF;
      h *= 0x100000001B3ULL;
    }
  };
  for (std::size_t slot = 0; slot < slots(); ++slot) {
    mix(on_field_[slot]);
    // An empty slot still holds the kind and track of its last fish, so only its 0 flag is mixed
    // in.
    if (!on_field_[slot]) continue;
    mix(kind_[slot]);
    mix(track_[slot]);
    mix(stepper(slot).progress().record);
  }
  mix(tally_.caught);
  mix(tally_.gold);
  return h;
}

}  // namespace reef::playfield

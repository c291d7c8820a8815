/*
 * Lists the IDs of the tracks that match a set of picks by filtering the current manifest's rows,
 * in the manifest's order. The full list is cached and refilled when the manifest's serial
 * changes; the list without added tracks is filtered afresh on each call. Both are empty when the
 * manifest cannot be read.
 */
#include "authoring/track_families.hpp"

namespace reef::authoring::families {
namespace {

bool picked(const manifest::Track& t, SizeClass size, const std::vector<Members::Pick>& picks) {
  if (t.size != size) return false;
  return std::any_of(picks.begin(), picks.end(), [&t](const Members::Pick& p) {
    return t.family == p.first && (p.second.empty() || t.part == p.second);
  });
}

}  // namespace

const std::vector<std::int32_t>& Members::ids() const {
  // Made again whenever another manifest is read: a tool run reads one tree, a test may read several.
  if (serial_ != manifest::current_serial()) {
    // Stored before the read is known to succeed, so after a failed one the list stays empty until
    // the serial changes again.
    serial_ = manifest::current_serial();
    ids_.clear();
    if (const Result<manifest::Manifest>& m = manifest::current()) {
      for (const manifest::Track& t : m->tracks)
        if (picked(t, size_, picks_)) ids_.push_back(t.id);
    }
  }
  return ids_;
}

std::vector<std::int32_t> Members::shipped() const {
  std::vector<std::int32_t> some;
  if (const Result<manifest::Manifest>& m = manifest::current()) {
    for (const manifest::Track& t : m->tracks)
      if (!t.added && picked(t, size_, picks_)) some.push_back(t.id);
  }
  return some;
}

}  // namespace reef::authoring::families

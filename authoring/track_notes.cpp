/*
 * Lints one track and checks the stated facts about it, giving each fact the record it concerns.
 * That number is pulled out of plain text by record_named_in, first from the fact's own words,
 * then from what a failed check reports.
 */
#include "authoring/track_notes.hpp"

#include <cctype>
#include <optional>
#include <utility>

namespace reef::authoring {

std::int32_t record_named_in(std::string_view text) noexcept {
  constexpr std::string_view kWord = "record ";
  for (std::size_t at = text.find(kWord); at != std::string_view::npos; at = text.find(kWord, at + 1)) {
    std::int64_t n = 0;
    std::size_t i = at + kWord.size();
    // A whole word only: "records 5" names no one record.
    if (at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
    // The bound ends the loop before `n` can overflow; a number of ten or more digits leaves it at
    // 1000000000 or above and is rejected below.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1'000'000'000; ++i) n = n * 10 + (text[i] - '0');
    if (i > at + kWord.size() && n > 0 && n < 1'000'000'000) return static_cast<std::int32_t>(n);
  }
  return 0;
}

TrackNotes track_notes(SizeClass size, std::int32_t id, std::span<const TrackPoint> records,
                       std::span<const Facts> facts, const TrackSource& others) {
  TrackNotes notes;
  notes.findings = lint_track(size, id, records).findings;
  for (const Facts& set : facts) {
    if (set.scope() != Facts::Scope::track || set.size() != size || set.id() != id) continue;
    for (const Facts::Fact& fact : set.facts()) {
      FactOutcome outcome{fact.says, true, {}, record_named_in(fact.says), set.file()};
      if (const std::optional<std::string> found = fact.check(records, others)) {
        outcome.held = false;
        outcome.found = *found;
        // A message that names no record leaves the one from the fact's own words in place.
        if (const std::int32_t at = record_named_in(*found); at != 0) outcome.record = at;
      }
      notes.facts.push_back(std::move(outcome));
    }
  }
  return notes;
}

}  // namespace reef::authoring

#include "tools/reef/nearest_word.hpp"

#include <algorithm>

namespace reef::cli {
namespace {

// Edits from a to b, a swap of two neighbouring letters counting as one.
std::size_t edits(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> nearest_word(std::string_view typed, const std::vector<std::string>& known) {
  // A third of the word may be wrong, at least one letter and at most three: "chek" is check, "plo" plot, but
  // "frobnicate" is nothing.
  const std::size_t allowed = std::clamp<std::size_t>(typed.size() / 3, 1, 3);
  std::optional<std::string> best;
  std::size_t best_edits = allowed + 1;
  bool tied = false;
  for (const std::string& word : known) {
    const std::size_t e = edits(typed, word);
    if (e < best_edits) {
      best = word;
      best_edits = e;
      tied = false;
    } else if (e == best_edits && best && *best != word) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return best;
}

}  // namespace reef::cli

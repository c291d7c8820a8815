#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reef::cli {

/// The word of `known` that `typed` most likely meant, for "did you mean 'check'?": the nearest by edits (a
/// letter added, dropped, changed, or two neighbours swapped), when it is near enough to be a slip rather than
/// another word; none when two are equally near.
std::optional<std::string> nearest_word(std::string_view typed, const std::vector<std::string>& known);

}  // namespace reef::cli

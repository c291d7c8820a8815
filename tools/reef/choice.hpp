#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace reef::cli {

/// A check for a CLI11 option or positional that lets only one of `choices` through, and says otherwise what it
/// expected and what it saw, with the nearest choice: "expected big or small, saw 'smal'; did you mean 'small'?".
CLI::Validator one_of(std::vector<std::string> choices);

}  // namespace reef::cli

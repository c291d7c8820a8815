#pragma once

// The table of refused inputs that the tests of every reader and consumer share: each case a text, the place its
// error stands and words of its message, and the one loop that holds each outcome to it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include <reef/modules/result.hpp>

namespace reef::tests {

/// One input and what becomes of it: refused with an error at `at` whose message holds `says`, or accepted when
/// `says` is empty.
struct ErrorCase {
  std::string_view text;
  SourcePos at;
  std::string_view says;
};

/// Whether `error` stands at `at`, its message holds `says` and, when `module` is given, it names that module.
inline ::testing::AssertionResult error_is(const Error& error, SourcePos at, std::string_view says,
                                           std::string_view module = {}) {
  if (error.pos == at && error.message.find(says) != std::string::npos && (module.empty() || error.module == module)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the error " << error.to_string() << " (module " << error.module
                                       << ") is not at " << at.line << ":" << at.column << " saying '" << says << "'"
                                       << (module.empty() ? "" : " of module " + std::string(module));
}

/// Whether `outcome`, a Result or a Status, is refused as error_is above takes it.
template <class Outcome>
::testing::AssertionResult refused(const Outcome& outcome, SourcePos at, std::string_view says,
                                   std::string_view module = {}) {
  if (outcome) return ::testing::AssertionFailure() << "accepted, expected an error saying '" << says << "'";
  return error_is(outcome.error(), at, says, module);
}

/// Runs `attempt` on each case's text and holds what it gives, a Result or a Status, to the case: accepted when
/// the case says nothing, refused as `refused` above takes it otherwise.
template <class Attempt>
void expect_error_cases(std::span<const ErrorCase> cases, Attempt&& attempt, std::string_view module = {}) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    const auto outcome = attempt(c.text);
    if (c.says.empty()) {
      EXPECT_TRUE(outcome) << outcome.error().to_string();
    } else {
      EXPECT_TRUE(refused(outcome, c.at, c.says, module));
    }
  }
}

}  // namespace reef::tests

/*
 * Builds a CLI11 check that compares the text exactly with a fixed list and turns a miss into a
 * full error sentence.
 */
#include "tools/reef/choice.hpp"

#include "tools/reef/nearest_word.hpp"

namespace reef::cli {

CLI::Validator one_of(std::vector<std::string> choices) {
  return CLI::Validator(
      [choices](std::string& text) -> std::string {
        for (const std::string& c : choices) {
          if (text == c) return "";
        }
        std::string expected;
        for (std::size_t i = 0; i < choices.size(); ++i) {
          // The last separator differs: a, b, c reads "a, b or c", and two choices read "a or b".
          expected += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
        }
        std::string why = "expected " + expected + ", saw '" + text + "'";
        if (const auto near = nearest_word(text, choices)) why += "; did you mean '" + *near + "'?";
        return why;
      },
      "", "one of");
}

}  // namespace reef::cli

#include "modules/fast_path/structure_count.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "modules/fast_path/kernel_set.hpp"

namespace reef {
namespace {

StructureCount count_one_by_one(std::string_view text) {
  StructureCount count;
  for (const char c : text) {
    count.open_braces += c == '{';
    count.separators += c == ',' || c == '}';
    count.line_feeds += c == '\n';
  }
  return count;
}

void expect_same(const StructureCount& got, const StructureCount& want, std::size_t size) {
  EXPECT_EQ(got.open_braces, want.open_braces) << "text of " << size << " bytes";
  EXPECT_EQ(got.separators, want.separators) << "text of " << size << " bytes";
  EXPECT_EQ(got.line_feeds, want.line_feeds) << "text of " << size << " bytes";
}

// The arena is sized by these counts: one too few and a module overruns it. Every kernel set this processor runs,
// the portable one among them, at every length around their block sizes, and texts long enough for the byte lanes to
// fill up many times.
TEST(StructureCount, CountsEveryBoundingCharacterAtAnyLength) {
  std::mt19937 random(7);
  const std::string alphabet = "{},\n 0-a\"";
  for (std::size_t size : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 2040, 2041, 4064, 4095, 4096, 8160,
                           8192, 70000}) {
    std::string text(size, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const StructureCount want = count_one_by_one(text);
    expect_same(count_structure(text), want, size);
    expect_same(count_structure(text, false), want, size);
    for (const detail::KernelSet* set : detail::kernel_sets()) {
      if (set->runs_here()) expect_same(set->count_structure(text), want, size);
    }
  }
  // Every byte one of them, so that every byte lane fills as fast as it can.
  for (const char c : {'{', '}', ',', '\n'}) {
    const std::string all_the_same(100000, c);
    const StructureCount want = count_one_by_one(all_the_same);
    for (const detail::KernelSet* set : detail::kernel_sets()) {
      if (set->runs_here()) expect_same(set->count_structure(all_the_same), want, all_the_same.size());
    }
  }
}

}  // namespace
}  // namespace reef

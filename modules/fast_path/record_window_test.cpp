// Every kernel set this processor runs, the portable one among them on every processor, against a byte-by-byte
// reading of the same rules: every length of record in the window, every byte of it changed to each character that
// matters, and every way to the next record; four integers of every length and sign converted at once as one by
// one.
#include "modules/fast_path/kernel_set.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <reef/modules/value.hpp>

#include "modules/fast_path/words.hpp"

namespace reef::detail {
namespace {

// The sets this processor runs; the portable set runs everywhere.
std::vector<const KernelSet*> sets_here() {
  std::vector<const KernelSet*> here;
  for (const KernelSet* set : kernel_sets()) {
    if (set->runs_here()) here.push_back(set);
  }
  return here;
}

TEST(KernelSets, ThePortableSetIsListedLastAndChosenOnlyWhereNoOtherRuns) {
  const auto sets = kernel_sets();
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back(), &portable_kernels());
  EXPECT_EQ(&chosen_kernels(), sets_here().front());
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The shape of the record in the window at `p`, one byte at a time.
RecordShape shape_one_by_one(const char* p, std::size_t window_bytes) {
  const int bytes = static_cast<int>(window_bytes);
  RecordShape none, out;
  int close = 0;
  while (close < bytes && p[close] != '}') ++close;
  if (close == 0 || close == bytes) return none;
  for (int i = 0, start = 0; i <= close; ++i) {
    if (i < close && p[i] != ',') continue;
    // An integer from `start` to `i`, or the comma before the '}', after which the '}' ends nothing.
    if (i == close && start == close && p[close - 1] == ',') {
      out.ends |= 1u << close;
      break;
    }
    const int first = start + (p[start] == '-');
    if (first == i || i - first > 7 || (p[first] == '0' && i - first > 1)) return none;
    for (int k = first; k < i; ++k) {
      if (!digit(p[k])) return none;
    }
    out.starts |= 1u << start;
    out.ends |= 1u << i;
    start = i + 1;
  }
  out.close = close;
  // The track layout's way to the next record is seen in one look even beyond a window of 16 bytes.
  if (close + 9 <= static_cast<int>(kRecordWindowBytes) && std::memcmp(p + close + 1, ",\n    {", 7) == 0) {
    out.next = close + 7;
    out.line_feeds = 1u << (close + 2);
  } else if (close + 1 < bytes && p[close + 1] == ',') {
    int next = close + 2;
    std::uint32_t line_feeds = 0;
    while (next < bytes && (p[next] == ' ' || p[next] == '\n')) {
      if (p[next] == '\n') line_feeds |= 1u << next;
      ++next;
    }
    if (next < bytes && p[next] == '{') {
      out.next = next;
      out.line_feeds = line_feeds;
    }
  }
  return out;
}

void expect_same_shape(const KernelSet& set, const std::string& window) {
  ASSERT_GE(window.size(), kRecordWindowReach);
  const RecordShape want = shape_one_by_one(window.data(), set.window_bytes);
  const RecordShape got = set.record_shape(window.data());
  const std::string shown = std::string(set.name) + ": " + window.substr(0, kRecordWindowBytes);
  EXPECT_EQ(got.close, want.close) << shown;
  if (want.close == 0) return;
  EXPECT_EQ(got.starts, want.starts) << shown;
  EXPECT_EQ(got.ends, want.ends) << shown;
  EXPECT_EQ(got.next, want.next) << shown;
  if (want.next != 0) {
    EXPECT_EQ(got.line_feeds, want.line_feeds) << shown;
  }
}

std::string random_record(std::mt19937& random, int fields) {
  std::string out;
  for (int f = 0; f < fields; ++f) {
    if (random() % 2) out += '-';
    const int digits = 1 + static_cast<int>(random() % 7);
    for (int d = 0; d < digits; ++d) out += static_cast<char>('0' + (d == 0 ? 1 + random() % 9 : random() % 10));
    if (f + 1 < fields) out += ',';
  }
  return out;
}

TEST(RecordWindow, EveryLengthAndEveryChangedByteShapesAsOneByOne) {
  const std::string gaps[] = {",\n    {", ",{", ", {", ",\n\n {", ",\n", ",", "", ", \n  \n{", ",\t{", ",\n    -"};
  const char changes[] = {'0', '1', '9', '-', ',', '}', '{', ' ', '\n', '\t', 'a', '\0', '\x80', '\xB9', '/', ':'};
  for (const KernelSet* set : sets_here()) {
    std::mt19937 random(3);
    for (int length = 0; length < static_cast<int>(kRecordWindowBytes); ++length) {
      for (int trial = 0; trial < 40; ++trial) {
        std::string body = random_record(random, 1 + static_cast<int>(random() % 16));
        body.resize(static_cast<std::size_t>(length), '7');
        if (trial % 5 == 0 && length > 0) body.back() = ',';
        std::string window = body + "}" + gaps[trial % std::size(gaps)];
        window.resize(kRecordWindowReach + 8, ' ');
        if (trial % 3 == 0) window[std::min<std::size_t>(window.size() - 1, body.size() + 12)] = '{';
        expect_same_shape(*set, window);
        for (std::size_t at = 0; at < kRecordWindowBytes; ++at) {
          std::string changed = window;
          changed[at] = changes[random() % std::size(changes)];
          expect_same_shape(*set, changed);
        }
        if (HasFailure()) return;
      }
    }
  }
}

TEST(RecordWindow, FourIntegersOfEveryLengthAndSignReadAsOneByOne) {
  for (const KernelSet* set : sets_here()) {
    std::mt19937 random(5);
    for (int lengths = 0; lengths < 7 * 7 * 7 * 7; ++lengths) {
      for (int signs = 0; signs < 16; signs += 1 + static_cast<int>(random() % 4)) {
        std::string fields[4];
        std::string record;
        for (int k = 0, l = lengths; k < 4; ++k, l /= 7) {
          if ((signs >> k) & 1) fields[k] = "-";
          for (int d = 0; d <= l % 7; ++d) {
            fields[k] += static_cast<char>('0' + (d == 0 ? 1 + random() % 9 : random() % 10));
          }
          record += fields[k] + (k < 3 ? "," : "}");
        }
        if (record.size() > set->window_bytes) continue;  // its '}' beyond the window
        const std::string text = "ab,\n    {" + record + std::string(kRecordWindowReach, ' ');
        const char* const window = text.data() + 9;
        const RecordShape shape = set->record_shape(window);
        ASSERT_EQ(std::popcount(shape.starts), 4) << set->name << ": " << record;
        RawValue got[4];
        set->read_four_integers(window, shape, 9, got);
        std::uint32_t start = 9;
        for (int k = 0; k < 4; ++k) {
          EXPECT_EQ(got[k].offset_kind, start) << set->name << ": " << record << " integer " << k;
          EXPECT_EQ(got[k].payload, std::atoi(fields[k].c_str())) << set->name << ": " << record << " integer " << k;
          start += static_cast<std::uint32_t>(fields[k].size()) + 1;
        }
        if (HasFailure()) return;
      }
    }
  }
}

// The portable reading of an integer's digits from one word: any number of digits, then every byte value as the
// first that is none (the carries of bytes from 0x80 up must not hide it), then anything at all.
TEST(RecordWords, LeadingDigitsOfEveryLengthBeforeEveryByteReadAsOneByOne) {
  if constexpr (std::endian::native == std::endian::little) {
    std::mt19937 random(16);
    for (int n = 0; n <= 8; ++n) {
      for (int stop = 0; stop < 256; ++stop) {
        if (n < 8 && stop >= '0' && stop <= '9') continue;
        char bytes[8];
        std::uint32_t want = 0;
        for (int i = 0; i < 8; ++i) {
          bytes[i] = i < n    ? static_cast<char>('0' + random() % 10)
                     : i == n ? static_cast<char>(stop)
                              : static_cast<char>(random() % 256);
          if (i < n && n < 8) want = want * 10 + static_cast<std::uint32_t>(bytes[i] - '0');
        }
        std::uint64_t w, values;
        std::memcpy(&w, bytes, 8);
        const int bit = leading_digits(w, values);
        // Eight digits read as seven and a byte that is none, seven before a byte from 0xB0 to 0xB9 as eight:
        // neither ends an integer of a record.
        const bool as_eight = n == 7 && stop >= 0xB0 && stop <= 0xB9;
        ASSERT_EQ(bit, n == 8 ? 63 : as_eight ? 64 : 8 * n + 7) << n << " digits before byte " << stop;
        if (n < 8 && !as_eight) {
          EXPECT_EQ(leading_digits_value(values, bit), want) << n << " digits before byte " << stop;
        }
      }
    }
  }
}

}  // namespace
}  // namespace reef::detail

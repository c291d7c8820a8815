#pragma once

// The kernels for any processor, in portable C++: the record window as words of the processor's size whose bytes
// are compared all at once (a byte's top bit says whether it matched, and a word's top bits are gathered with one
// multiplication), short integers converted two to a word (one on a 32-bit processor), and the structure count
// eight bytes at a time. Other kernel sets take parts of these where their processor has nothing better.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "modules/fast_path/kernel_set.hpp"
#include "modules/fast_path/structure_count.hpp"
#include "modules/fast_path/words.hpp"

namespace reef::detail::portable {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
inline constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;

// The top bits of the eight bytes of a little-endian word, byte i's as bit i: the multiplication moves byte i's
// top bit to bit 56 + i, and no two of the shifted copies meet or carry.
[[gnu::always_inline]] inline std::uint32_t gather_top_bits(std::uint64_t top) noexcept {
  return static_cast<std::uint32_t>(((top & kTopBits) * 0x0002040810204081ULL) >> 56);
}

/// The word the record window is looked at in: the processor's own, eight bytes on a 64-bit processor and four on a
/// 32-bit one, where a product of eight-byte words takes many instructions.
using WindowWord = std::conditional_t<(sizeof(std::size_t) >= 8), std::uint64_t, std::uint32_t>;

// A byte repeated over a window word.
[[gnu::always_inline]] constexpr WindowWord every_byte(unsigned char b) noexcept {
  return static_cast<WindowWord>(kEveryByte * b);
}

// gather_top_bits for a window word: of four bytes, the multiplication moves byte i's top bit to bit 28 + i.
[[gnu::always_inline]] inline std::uint32_t gather_window_top_bits(WindowWord top) noexcept {
  if constexpr (sizeof(WindowWord) == 8) {
    return gather_top_bits(top);
  } else {
    return ((top & 0x80808080u) * 0x00204081u) >> 28;
  }
}

/// The first 24 of the 32 bytes after a record's '{', looked at in one piece, a processor's word at a time: bit i of
/// a mask stands for byte i, and bits 24 to 31 are always clear. Twenty-four bytes hold every track record and the
/// way to the next, whatever its indentation; a longer record is read the general way.
class RecordWindow {
 public:
  static constexpr std::size_t kBytes = 24;

  [[gnu::always_inline]] explicit RecordWindow(const char* p) noexcept : p_(p) {
    std::memcpy(words_, p, kBytes);
    for (std::size_t k = 0; k < kWords; ++k) low_[k] = words_[k] & every_byte(0x7F);
  }

  /// The bytes equal to `c`.
  [[gnu::always_inline]] std::uint32_t equal(char c) const noexcept {
    if constexpr (std::endian::native != std::endian::little) {
      return one_by_one([c](char b) { return b == c; });
    } else {
      // A byte equals c when its low seven bits do and its top bit is clear (c is ASCII): the low bits differ
      // when adding 127 to their difference reaches the top bit, which marks the bytes that are not c.
      const WindowWord low_c = every_byte(static_cast<unsigned char>(c));
      return gather_none([low_c](WindowWord w, WindowWord low) { return ((low ^ low_c) + every_byte(0x7F)) | w; });
    }
  }
  /// The bytes '0' to '9'.
  [[gnu::always_inline]] std::uint32_t digits() const noexcept {
    if constexpr (std::endian::native != std::endian::little) {
      return one_by_one([](char b) { return b >= '0' && b <= '9'; });
    } else {
      // A byte less '0' is a digit when it is below 10: adding 118 to its low seven bits reaches the top bit
      // exactly from 10 on, and a byte whose own top bit is set is none either; the top bits mark those that are not.
      return gather_none(
          [](WindowWord w, WindowWord low) { return ((low ^ every_byte('0')) + every_byte(0x76)) | w; });
    }
  }

 private:
  static constexpr std::size_t kWords = kBytes / sizeof(WindowWord);

  // The bytes whose top bit `other` leaves clear: the mask of those it sets, turned over once for all the words.
  template <class Other>
  [[gnu::always_inline]] std::uint32_t gather_none(Other other) const noexcept {
    std::uint32_t others = 0;
    for (std::size_t k = 0; k < kWords; ++k) {
      others |= gather_window_top_bits(other(words_[k], low_[k])) << (k * sizeof(WindowWord));
    }
    return others ^ ((1u << kBytes) - 1);
  }
  template <class Is>
  std::uint32_t one_by_one(Is is) const noexcept {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < kBytes; ++i) mask |= static_cast<std::uint32_t>(is(p_[i])) << i;
    return mask;
  }

  const char* p_;
  WindowWord words_[kWords];
  WindowWord low_[kWords];  // each byte's low seven bits
};

// The values of two integers of one to four digits at once: `pair` holds the first integer's digit bytes in its low
// four bytes and the second's in its high four, each ending at the top of its half with zeros before it. Digits
// combine pairwise, then the pairs, each half apart (no sum reaches the other half); gives both values, the first
// in the low 32 bits.
[[gnu::always_inline]] inline std::uint64_t two_short_values(std::uint64_t pair) noexcept {
  pair = ((pair * 2561) >> 8) & 0x00FF00FF00FF00FFULL;
  return ((pair * 6553601) >> 16) & 0x0000FFFF0000FFFFULL;
}

// The value of an integer of one to four digits alone in a 32-bit word, as `two_short_values` reads each half.
[[gnu::always_inline]] inline std::uint32_t short_value(std::uint32_t digits) noexcept {
  digits = ((digits * 2561u) >> 8) & 0x00FF00FFu;
  return (digits * 6553601u) >> 16;
}

// The digit bytes' low halves of the `n` (1 to 4) digits that end just before `end`, in the top n bytes of a
// little-endian 32-bit word, the bytes before them cleared; the four bytes before `end` must be readable.
[[gnu::always_inline]] inline std::uint32_t short_digits_before(const char* end, int n) noexcept {
  static constexpr std::uint32_t kKeep[5] = {0, 0x0F000000u, 0x0F0F0000u, 0x0F0F0F00u, 0x0F0F0F0Fu};
  std::uint32_t w;
  std::memcpy(&w, end - 4, 4);
  return w & kKeep[n];
}

/// Reads four integers: writes to `out` four pairs of 32-bit words, each the integer's offset (`at` plus its
/// start) and its value, in order. Integer k ends just before `p + ends[k]`, and the eight bytes before each end
/// must be readable; each begins just after the byte that ends the one before it, the first at `p`. Four integers
/// of at most four digits each, as the track records hold, are converted two to a word.
[[gnu::always_inline]] inline void read_four_integers(const char* p, const int (&ends)[4], std::uint32_t at,
                                                      void* out) noexcept {
  const int starts[4] = {0, ends[0] + 1, ends[1] + 1, ends[2] + 1};
  std::uint32_t negative[4];
  int digits[4];
  for (int k = 0; k < 4; ++k) {
    negative[k] = p[starts[k]] == '-';
    digits[k] = ends[k] - starts[k] - static_cast<int>(negative[k]);
  }
  std::uint32_t magnitudes[4];
  const bool short_ones = ((digits[0] - 1) | (digits[1] - 1) | (digits[2] - 1) | (digits[3] - 1)) < 4;
  if (std::endian::native == std::endian::little && short_ones && sizeof(std::size_t) >= 8) {
    const auto pair = [&](int k) {
      return std::uint64_t{short_digits_before(p + ends[k], digits[k])} |
             std::uint64_t{short_digits_before(p + ends[k + 1], digits[k + 1])} << 32;
    };
    const std::uint64_t low = two_short_values(pair(0));
    const std::uint64_t high = two_short_values(pair(2));
    magnitudes[0] = static_cast<std::uint32_t>(low);
    magnitudes[1] = static_cast<std::uint32_t>(low >> 32);
    magnitudes[2] = static_cast<std::uint32_t>(high);
    magnitudes[3] = static_cast<std::uint32_t>(high >> 32);
  } else if (std::endian::native == std::endian::little && short_ones) {
    // A 32-bit processor: one integer to a word of its own.
    for (int k = 0; k < 4; ++k) magnitudes[k] = short_value(short_digits_before(p + ends[k], digits[k]));
  } else {
    for (int k = 0; k < 4; ++k) {
      if constexpr (std::endian::native == std::endian::little) {
        magnitudes[k] = digits_value_before(p + ends[k], digits[k]);
      } else {
        magnitudes[k] = 0;
        for (int i = ends[k] - digits[k]; i < ends[k]; ++i) {
          magnitudes[k] = magnitudes[k] * 10 + static_cast<std::uint32_t>(p[i] - '0');
        }
      }
    }
  }
  std::uint32_t words[8];
  for (int k = 0; k < 4; ++k) {
    words[2 * k] = at + static_cast<std::uint32_t>(starts[k]);
    words[2 * k + 1] = (magnitudes[k] ^ (0u - negative[k])) + negative[k];  // -magnitude for a '-': seven digits fit
  }
  std::memcpy(out, words, sizeof words);
}

/// Counts the whole words of eight bytes from the start of `s`, each byte of three words counting the bytes of a
/// word that are not of one class of character (fewer steps than counting those that are), up to 255 words before
/// the bytes are summed and taken from the bytes counted. Gives the bytes it counted.
[[gnu::always_inline]] inline std::size_t count_blocks(const char* s, std::size_t n, StructureCount& count) noexcept {
  const auto sum_bytes = [](std::uint64_t w) {
    const std::uint64_t pairs = (w & 0x00FF00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FF00FFULL);
    return static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
  };
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t other_opens = 0, other_separators = 0, other_lines = 0;
    const std::size_t words = std::min<std::size_t>((n - i) / 8, 255);
    for (std::size_t k = 0; k < words; ++k, i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      // The top bit set in each byte not equal to c, exactly (no carry crosses a byte; c is ASCII), with each
      // byte's low seven bits taken once for all three.
      const std::uint64_t low = w & 0x7F7F7F7F7F7F7F7FULL;
      const auto other = [w, low](char c) {
        return ((low ^ (kEveryByte * static_cast<unsigned char>(c))) + 0x7F7F7F7F7F7F7F7FULL) | w;
      };
      other_opens += (other('{') >> 7) & kEveryByte;
      other_separators += ((other('}') & other(',')) >> 7) & kEveryByte;
      other_lines += (other('\n') >> 7) & kEveryByte;
    }
    count.open_braces += 8 * words - sum_bytes(other_opens);
    count.separators += 8 * words - sum_bytes(other_separators);
    count.line_feeds += 8 * words - sum_bytes(other_lines);
  }
  return i;
}

/// `values` holds four values of the tree. When all four are integers (kind 0), copies their payloads to `out`
/// and gives true.
[[gnu::always_inline]] inline bool four_integers(const RawValue* values, std::int32_t* out) noexcept {
  std::uint32_t kinds = 0;  // integer is kind 0: any other kind leaves bits above the offsets
  for (int k = 0; k < 4; ++k) {
    kinds |= values[k].offset_kind;
    out[k] = values[k].payload;
  }
  return kinds >> kOffsetBits == 0;
}

/// The set as the record logic takes it.
struct Kernels {
  static constexpr std::string_view kName = "portable";
  static constexpr bool kWideDoubles = false;
  static bool runs_here() noexcept { return true; }
  using RecordWindow = portable::RecordWindow;
  [[gnu::always_inline]] static void read_four_integers(const char* p, const int (&ends)[4], std::uint32_t at,
                                                        void* out) noexcept {
    portable::read_four_integers(p, ends, at, out);
  }
  [[gnu::always_inline]] static std::size_t count_blocks(const char* s, std::size_t n, StructureCount& count) noexcept {
    return portable::count_blocks(s, n, count);
  }
  [[gnu::always_inline]] static bool four_integers(const RawValue* values, std::int32_t* out) noexcept {
    return portable::four_integers(values, out);
  }
  /// The bits set in `v`, counted in pairs, fours and bytes, then the bytes summed by one multiplication.
  [[gnu::always_inline]] static int count_bits(std::uint32_t v) noexcept {
    v -= (v >> 1) & 0x55555555u;
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((v * 0x01010101u) >> 24);
  }
};

}  // namespace reef::detail::portable

#pragma once

// The record window: the bytes after a compact record's '{' looked at in one piece with the processor's vector
// instructions. The shape of the record is found here once for every processor; the kernels in x86/ and arm/ only
// load the window, compare its bytes and convert four integers at once.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modules/cpu_features.hpp"

#if REEF_X86_VECTOR_CODE
#include "modules/fast_path/x86/record_window.hpp"
#define REEF_RECORD_KERNELS 1
// The code that inlines the kernels is compiled for them, and runs only when has_record_kernels() says so.
#define REEF_RECORD_KERNEL REEF_AVX2
namespace reef::detail {
namespace kernels = x86;
inline bool has_record_kernels() noexcept { return has_avx2(); }
}  // namespace reef::detail
#elif defined(__aarch64__)
#include "modules/fast_path/arm/record_window.hpp"
#define REEF_RECORD_KERNELS 1
#define REEF_RECORD_KERNEL
namespace reef::detail {
namespace kernels = arm;
inline bool has_record_kernels() noexcept { return true; }  // NEON is part of every 64-bit ARM processor
}  // namespace reef::detail
#else
#define REEF_RECORD_KERNELS 0
#define REEF_RECORD_KERNEL
namespace reef::detail {
inline bool has_record_kernels() noexcept { return false; }
}  // namespace reef::detail
#endif

namespace reef::detail {

/// Where the parts of one compact record stand in the window of bytes that follows its '{': bit i of a mask stands
/// for byte i of the window. A compact record is what the record layout of the track modules writes,
/// "{-336,47,90,-2}": integers of one to seven digits without a leading zero, each with an optional '-', separated
/// by single commas, with an optional comma before the '}' and nothing else between the braces.
struct RecordShape {
  std::uint32_t starts = 0;  ///< the first byte of each integer, its '-' where it has one
  std::uint32_t ends = 0;    ///< the ',' or '}' after each integer (and a comma before '}', which ends none)
  int close = 0;             ///< the '}'; 0 when the window holds no compact record
  int next = 0;              ///< the next record's '{' after ",", blanks and line feeds; 0 when the window holds none
  std::uint32_t line_feeds = 0;  ///< the line feeds before `next`
};

/// Bytes of a window, and bytes that must be readable from its start: an integer beginning near the window's end is
/// read as one eight-byte word.
inline constexpr std::size_t kRecordWindowBytes = 32;
inline constexpr std::size_t kRecordWindowReach = kRecordWindowBytes + 8;

#if REEF_RECORD_KERNELS
/// Reads the window at `p` (just after a '{') and gives the shape of the compact record it holds, or a shape with
/// `close` 0 when it holds none: a record this does not take is one the reader reads the general way, which also
/// finds every error. Whole masks at once, so the cost does not grow with the digits and no branch depends on them.
[[gnu::always_inline]] REEF_RECORD_KERNEL inline RecordShape record_shape(const char* p) noexcept {
  RecordShape out;
  const kernels::RecordWindow window(p);

  const std::uint32_t closes = window.equal('}');
  if (closes == 0) return out;
  const int close = std::countr_zero(closes);
  if (close == 0) return out;  // "{}": the general way says why a table may not be empty
  const std::uint32_t body = (1u << close) - 1;

  const std::uint32_t digits = window.digits();
  const std::uint32_t commas = window.equal(',');
  const std::uint32_t signs = window.equal('-') & body;
  if (((digits | commas | signs) & body) != body) return out;

  const std::uint32_t starts = ((commas << 1) | 1) & body;
  const std::uint32_t first_digits = (starts & ~signs) | (signs << 1);
  std::uint32_t run = digits & body;  // eight digits in a row: too long here
  run &= run >> 1;
  run &= run >> 2;
  run &= run >> 4;
  if ((signs & ~starts) != 0                                        // a '-' inside an integer
      || (first_digits & ~digits) != 0                              // an empty field, or a '-' without digits
      || (first_digits & window.equal('0') & (digits >> 1)) != 0  // a leading zero
      || run != 0) {
    return out;
  }

  out.starts = starts;
  out.ends = (commas & body) | (1u << close);
  out.close = close;
  // What follows: a comma, blanks and line feeds, and the next record's '{', all inside the window. First the way
  // the track layout writes it, a record to a line indented by four, in one look at seven bytes.
  if (close + 9 <= static_cast<int>(kRecordWindowBytes)) {
    std::uint64_t w;
    std::memcpy(&w, p + close + 1, 8);
    constexpr std::uint64_t kNextLine = 0x7B202020200A2CULL;  // ",\n    {" read as a little-endian word
    if constexpr (std::endian::native == std::endian::little) {
      if ((w & 0x00FFFFFFFFFFFFFFULL) == kNextLine) {
        out.next = close + 7;
        out.line_feeds = 1u << (close + 2);
        return out;
      }
    }
  }
  if (close + 2 < static_cast<int>(kRecordWindowBytes) && ((commas >> (close + 1)) & 1) != 0) {
    const std::uint32_t line_feeds = window.equal('\n');
    const std::uint32_t gap = window.equal(' ') | line_feeds;
    const std::uint32_t beyond = ~gap & (~0u << (close + 2));
    if (beyond != 0) {
      const int next = std::countr_zero(beyond);
      if (p[next] == '{') {
        out.next = next;
        out.line_feeds = line_feeds & ((1u << next) - 1);  // none stands before the comma
      }
    }
  }
  return out;
}

/// Reads the four integers of a record whose shape holds exactly four, all at once: writes to `out` four pairs of
/// 32-bit words, each the integer's offset (`at` plus its start in the window) and its value, in order. `p` is the
/// window's start, and the eight bytes before each integer's end must be readable.
[[gnu::always_inline]] REEF_RECORD_KERNEL inline void read_four_integers(const char* p, const RecordShape& shape,
                                                                         std::uint32_t at, void* out) noexcept {
  std::uint32_t e = shape.ends;
  int ends[4];
  for (int& end : ends) {
    end = std::countr_zero(e);
    e &= e - 1;
  }
  kernels::read_four_integers(p, ends, at, out);
}
#endif

}  // namespace reef::detail

// Modules generated from the notation's grammar, driven by the input's bytes: valid ones, and near-misses where a
// byte says so (a reserved word where a name stands, a token left out or doubled, a number out of range). The
// reader must read each exactly as the small reference reader says, in every way it reads records, and point any
// error into the text.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include <reef/modules/reader.hpp>

#include "fuzz/fuzz_target.hpp"
#include "fuzz/reference_reader.hpp"

namespace {

// Hands out the input's bytes one choice at a time; an exhausted input chooses 0 from then on.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned below(unsigned n) { return n == 0 ? 0 : (i_ < size_ ? data_[i_++] : 0u) % n; }
  bool one_in(unsigned n) { return !done() && below(n) == 0; }
  bool done() const { return i_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t i_ = 0;
};

constexpr std::string_view kNames[] = {"TrackSet", "toll1_fish", "PluginConfig", "t", "A_b9", "ending", "nilly",
                                       "x", "SCALE", "returned", "local_", "do1"};
constexpr std::string_view kReserved[] = {"and",  "break", "do",  "else", "elseif", "end", "false", "for",
                                          "function", "goto", "if", "in", "local", "nil", "not", "or",
                                          "repeat", "return", "then", "true", "until", "while"};
constexpr std::string_view kSpaces[] = {"", " ", "\t", "\n", "  \n\t", " -- a comment, \"quoted\", 1,2\n", "\n\n"};
constexpr std::string_view kTexts[] = {"", "SessionGuest", "a, b", "--x", "{", "}", "56", "x y\tz", "end"};
constexpr std::string_view kIntegers[] = {"0", "-1", "7", "-336", "2147483647", "-2147483648", "2147483648",
                                          "01", "-0", "1664", "-", "1.5", "+1"};
constexpr std::string_view kNoise[] = {",", "}", "{", "=", "[", "]", ";", "\"", "--[[", "'a'", "\\", "\r", "nil"};

class ModuleWriter {
 public:
  explicit ModuleWriter(Choices& c) : c_(c) {}

  std::string module() {
    space();
    const bool global = c_.one_in(4);
    if (!global) out_ += "local ";
    const std::string name(name_word());
    out_ += name;
    space();
    out_ += "=";
    space();
    table(1);
    space();
    if (!global) {
      out_ += "return ";
      out_ += c_.one_in(8) ? name_word() : std::string_view(name);
    }
    space();
    return out_;
  }

 private:
  // Mostly a plain name; now and then a reserved word where the name stands.
  std::string_view name_word() {
    if (c_.one_in(6)) return kReserved[c_.below(std::size(kReserved))];
    return kNames[c_.below(std::size(kNames))];
  }
  void space() { out_ += kSpaces[c_.below(std::size(kSpaces))]; }
  void noise() {
    if (c_.one_in(24)) out_ += kNoise[c_.below(std::size(kNoise))];
  }

  void value(int depth) {
    switch (c_.below(depth < 4 ? 4 : 3)) {
      case 0:
        out_ += kIntegers[c_.below(std::size(kIntegers))];
        break;
      case 1:
        out_ += "\"";
        out_ += kTexts[c_.below(std::size(kTexts))];
        out_ += "\"";
        break;
      case 2: {
        // A compact record, the layout of the tracks, for the fast paths.
        const unsigned n = 1 + c_.below(5);
        out_ += "{";
        for (unsigned k = 0; k < n; ++k) {
          if (k != 0) out_ += ",";
          out_ += kIntegers[c_.below(std::size(kIntegers))];
        }
        out_ += c_.one_in(3) ? ",}" : "}";
        break;
      }
      default:
        table(depth + 1);
    }
  }

  void table(int depth) {
    out_ += "{";
    space();
    const unsigned fields = c_.one_in(16) ? 0 : 1 + c_.below(6);
    for (unsigned k = 0; k < fields && !c_.done(); ++k) {
      noise();
      switch (c_.below(3)) {
        case 0:
          out_ += name_word();
          space();
          out_ += "=";
          space();
          break;
        case 1:
          out_ += "[\"";
          out_ += c_.one_in(3) ? kReserved[c_.below(std::size(kReserved))] : kNames[c_.below(std::size(kNames))];
          out_ += "\"]";
          space();
          out_ += "=";
          space();
          break;
        default:
          break;
      }
      value(depth);
      space();
      if (k + 1 < fields || c_.one_in(2)) out_ += ",";
      space();
    }
    noise();
    out_ += "}";
  }

  Choices& c_;
  std::string out_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Choices choices(data, size);
  const std::string text = ModuleWriter(choices).module();
  const std::optional<std::string> expected = reef::testing_support::ReferenceReader(text).read();
  const auto lines = static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const reef::RecordPath path : {reef::RecordPath::grammar, reef::RecordPath::plain, reef::RecordPath::vector}) {
    reef::ReaderLimits limits;
    limits.records = path;
    const auto read = reef::read_module("m", text, limits);
    if (read.has_value() != expected.has_value()) std::abort();
    if (read) {
      if (reef::testing_support::canonical(*read) != *expected) std::abort();
    } else {
      const reef::SourcePos pos = read.error().pos;
      if (pos.line < 1 || pos.line > lines || pos.column < 1) std::abort();
      if (read.error().message.size() > 400) std::abort();
    }
  }
  return 0;
}

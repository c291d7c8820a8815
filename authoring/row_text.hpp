// A design row as text: where a track's row and each of its fields stand in the text of its design file, and that
// text with some of the fields given other values, every other byte of the file left as it was. What the row editor
// reads a row's form from and writes a changed row back with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"

namespace reef::authoring {

/// A value of a field as a form gives it: a number (whole numbers too), true or false, a text (a word, a name, or
/// the unknown a fitted number names), points (a point field's value is one point), or a list of whole numbers.
struct FieldValue {
  enum class Kind { number, flag, word, points, numbers };
  Kind kind = Kind::number;
  double number = 0;
  bool flag = false;
  std::string word = {};
  std::vector<DataPoint> points = {};
  std::vector<double> numbers = {};
};

/// Where some text stands in a file: its bytes, from `begin` up to `end`, and the line and column it starts at as
/// the design reader counts them (columns in characters).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  SourcePos at;
};

/// One field of a row as it stands in its file.
struct RowField {
  std::string path;                 ///< "x", "mirror.of", or a piece's field "pieces[2].by" (pieces from 0)
  std::string piece;                ///< the kind of the piece a piece's field belongs to ("bend"), else empty
  const FieldSpec* spec = nullptr;  ///< its kind, range, unit and default, as its family lists it
  bool present = false;             ///< written in the row; when not, its default stands
  FieldValue value;                 ///< as written, or the default (no points for a points field left out)
  TextSpan span;                    ///< the value's text, where it is written
  TextSpan key;                     ///< the key's text, where it is written
};

/// A track's row as it stands in the text of its design file.
struct RowText {
  std::int32_t id = 0;
  TextSpan span;  ///< the row: `{id = ..., ...}`, or from its `[[rows]]` line to the end of its last value
  std::vector<RowField> fields;
};

/// The fields to change, by path, and their new values.
using FieldChanges = std::map<std::string, FieldValue, std::less<>>;

/// An error about a row, and the field it is at (its path), or none when it is about the row or the file.
struct FieldError {
  std::string field;
  Error error;
};

/// Either a `T` or a `FieldError`.
template <class T>
class [[nodiscard]] FieldResult {
 public:
  FieldResult(T value) : v_(std::in_place_index<0>, std::move(value)) {}          // NOLINT(google-explicit-constructor)
  FieldResult(FieldError error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT(google-explicit-constructor)
  explicit operator bool() const noexcept { return v_.index() == 0; }
  T& operator*() & { return std::get<0>(v_); }
  const T& operator*() const& { return std::get<0>(v_); }
  T* operator->() { return &std::get<0>(v_); }
  const T* operator->() const { return &std::get<0>(v_); }
  const FieldError& error() const& { return std::get<1>(v_); }

 private:
  std::variant<T, FieldError> v_;
};

/// Finds the row of track `id` in `text`, the design file `file` whose rows stand under `rows_key`, with each of the
/// fields its family lists (`fields`; a pieces field gives the fields of each of its pieces). An error when the text
/// is no TOML or holds no such row.
Result<RowText> locate_row(std::string_view text, std::string_view file, std::string_view rows_key,
                           std::span<const FieldSpec> fields, std::int32_t id);

/// `text` with the fields `changes` names given their new values in the row of track `id`, and no other byte
/// changed: a value written is replaced, a field left out is written after the last value of its table (a table
/// left out is written whole). Whether the values read is the design reader's to say; refused here are only a
/// path the row has no field of and a number that is not finite.
FieldResult<std::string> with_changes(std::string_view text, std::string_view file, std::string_view rows_key,
                                      std::span<const FieldSpec> fields, std::int32_t id, const FieldChanges& changes);

/// The field of `row` whose value (or key) starts at `at`, for a reader's error said there; empty when none does.
std::string field_at(const RowText& row, SourcePos at);

/// A value as TOML writes it for a field of kind `spec`: `12`, `-0.5`, `true`, `"clockwise"`, `[180, 70]`.
std::string toml_literal(const FieldSpec& spec, const FieldValue& value);

}  // namespace reef::authoring

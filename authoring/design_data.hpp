// Designs as data: a family's rows read from a TOML file of the data tree (designs/...), each row a track with
// named fields, so that a designer changes a track without a compiler. The reader checks every field against the
// family's list of fields and says what is wrong where: `designs/small/school.toml:5:58: small 11103: straight:
// expected 1 to 400, saw 0`. A row with a fault fails only its own track.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>

namespace reef::authoring {

/// The root of the data tree the design files are read under; the current folder until set. The tool sets it to
/// its app root.
void set_design_root(std::filesystem::path root);
const std::filesystem::path& design_root();

/// Reads the design file `file` (from the root) from `text` instead of the disk, until the texts are cleared: a
/// row tried out in memory. What was read of the file before is forgotten.
void set_design_text(std::string_view file, std::string text);
/// Reads every design file from the disk again, as it stands now.
void clear_design_texts();
/// Forgets every reading kept, so that the next one reads the files as they stand (after they change on disk).
void forget_design_reads();

struct PieceSpec;

/// One field a family's rows may hold: whole numbers or numbers between `lo` and `hi` (in `unit`), true and false,
/// or one of a few words. A name with a dot, "mirror.of", is the field `of` of the table `mirror` in the row: when
/// that table stands, its required fields must stand in it; when it does not, all of them are what they otherwise
/// are.
struct FieldSpec {
  enum class Kind { whole, number, flag, word, point, points, pieces, wholes, name };
  std::string_view name;
  Kind kind;
  double lo = 0, hi = 0;
  bool required = true;
  double otherwise = 0;  ///< the value of a field that may be left out, when it is
  std::string_view unit = {};                     ///< said after the range: "records", "degrees"
  std::span<const std::string_view> words = {};  ///< a word field's words; its value is the word's place among them
  std::size_t most = 0;                          ///< a points field: how many points it may hold
  const PieceSpec* kinds = nullptr;              ///< a pieces field: the kinds of piece, `most` of them
  /// A pieces field whose pieces' number fields may each name an unknown of the piece it stands in instead of a
  /// value, `centre = "centre"` or `by = "55 - turn"` (the rest of 55 after the unknown `turn`): a fit's pieces.
  bool unknowns = false;
};

/// One kind of piece of a pieces field: its name, said as `piece = "turn"`, and its own fields.
struct PieceSpec {
  std::string_view name;
  std::span<const FieldSpec> fields;
};

/// A whole number from `lo` to `hi` in `unit`.
constexpr FieldSpec whole(std::string_view name, double lo, double hi, std::string_view unit = {}) {
  return {.name = name, .kind = FieldSpec::Kind::whole, .lo = lo, .hi = hi, .unit = unit};
}
/// A number, decimals allowed, from `lo` to `hi` in `unit`.
constexpr FieldSpec number(std::string_view name, double lo, double hi, std::string_view unit = {}) {
  return {.name = name, .kind = FieldSpec::Kind::number, .lo = lo, .hi = hi, .unit = unit};
}
/// True or false, false when left out.
constexpr FieldSpec flag(std::string_view name) {
  return {.name = name, .kind = FieldSpec::Kind::flag, .required = false};
}
/// One of `words`; its value is the word's place among them.
constexpr FieldSpec word(std::string_view name, std::span<const std::string_view> words) {
  return {.name = name, .kind = FieldSpec::Kind::word, .words = words};
}
/// The ranges every design shares: the field, widened by the room tracks start and end in, runs from -504 to 1664
/// across (x) and from -472 to 1114 up (y); a facing is 0 to 360 degrees; a lead-in step moves at most 20 units
/// along either axis; a track holds 17 to 10,000 records.
constexpr FieldSpec field_x(std::string_view name) { return whole(name, -504, 1664, "units"); }
constexpr FieldSpec field_y(std::string_view name) { return whole(name, -472, 1114, "units"); }
constexpr FieldSpec facing(std::string_view name) { return whole(name, 0, 360, "degrees"); }
constexpr FieldSpec step(std::string_view name) { return whole(name, -20, 20, "units"); }
constexpr FieldSpec track_length(std::string_view name) { return whole(name, 17, 10000, "records"); }

/// The fields of the opening most families' rows hold: record 1 at (x, y) facing `rotation`, and a lead-in of
/// `lead_steps` steps of (dx, dy).
inline constexpr FieldSpec kOpeningFields[] = {field_x("x"), field_y("y"), facing("rotation"),
                                               step("dx"),   step("dy"),   whole("lead_steps", 1, 10000, "steps")};

/// The fields of each list in turn, as one list.
template <std::size_t... N>
constexpr std::array<FieldSpec, (N + ...)> joined(const FieldSpec (&... lists)[N]) {
  std::array<FieldSpec, (N + ...)> all{};
  std::size_t k = 0;
  const auto put = [&](const auto& list) {
    for (const FieldSpec& f : list) all[k++] = f;
  };
  (put(lists), ...);
  return all;
}

/// A point, `[x, y]`, each coordinate from `lo` to `hi` in `unit`.
constexpr FieldSpec point(std::string_view name, double lo, double hi, std::string_view unit = {}) {
  return {.name = name, .kind = FieldSpec::Kind::point, .lo = lo, .hi = hi, .unit = unit};
}
/// A list of one to `most` points, `[[x, y], ...]`, each coordinate from `lo` to `hi` in `unit`.
constexpr FieldSpec points(std::string_view name, std::size_t most, double lo, double hi,
                           std::string_view unit = {}) {
  return {.name = name, .kind = FieldSpec::Kind::points, .lo = lo, .hi = hi, .unit = unit, .most = most};
}
/// A list of pieces, `[{piece = "turn", by = 6, records = 40}, ...]`, each of one of `kinds` and read against its
/// fields, in order. Where there is one kind only, a piece need not say `piece = ...`: a list of tables with named
/// fields, `[{from = 24, speed = 10}, ...]`.
constexpr FieldSpec piece_list(std::string_view name, std::span<const PieceSpec> kinds) {
  return {.name = name, .kind = FieldSpec::Kind::pieces, .most = kinds.size(), .kinds = kinds.data()};
}
/// A list of one to `most` whole numbers, `[31, 39, 48]`, each from `lo` to `hi` in `unit`.
constexpr FieldSpec wholes(std::string_view name, std::size_t most, double lo, double hi, std::string_view unit = {}) {
  return {.name = name, .kind = FieldSpec::Kind::wholes, .lo = lo, .hi = hi, .unit = unit, .most = most};
}
/// A name a designer gives, `"centre"`: a lower-case letter, then lower-case letters, digits and `_`.
constexpr FieldSpec given_name(std::string_view name) { return {.name = name, .kind = FieldSpec::Kind::name}; }
/// `f`, a list of pieces whose number fields may name the unknowns of the piece it stands in.
constexpr FieldSpec with_unknowns(FieldSpec f) {
  f.unknowns = true;
  return f;
}
/// `f`, which may be left out and is then `otherwise` (a point, points or pieces field: none).
constexpr FieldSpec optional(FieldSpec f, double otherwise) {
  f.required = false;
  f.otherwise = otherwise;
  return f;
}

/// A row as read: its track ID and the value of every field the family lists.
/// A point of a point or points field.
struct DataPoint {
  double x = 0, y = 0;
};

struct DataPiece;

/// A number field that names an unknown instead of a value: the unknown, or with `rest_of` the rest of that number
/// after it (`"55 - turn"`), and where it stands.
struct DataUnknown {
  std::string name;
  std::optional<double> rest_of;
  SourcePos at;
};

/// The values of a table as read: numbers (whole numbers, flags and words among them), points and pieces, by field
/// name.
struct DataValues {
  std::map<std::string, double, std::less<>> numbers;
  std::map<std::string, std::vector<DataPoint>, std::less<>> points;
  std::map<std::string, std::vector<DataPiece>, std::less<>> pieces;
  std::map<std::string, std::vector<double>, std::less<>> lists;    ///< wholes fields
  std::map<std::string, std::string, std::less<>> names;            ///< name fields
  std::map<std::string, DataUnknown, std::less<>> unknowns;         ///< number fields that name an unknown
  std::set<std::string, std::less<>> tables;  ///< the tables that stand ("mirror"), whose fields are given
  std::map<std::string, SourcePos, std::less<>> where;  ///< where each field that is given stands

  /// Where field `name` stands, or `otherwise` where it is left out: a fault of a value is said at it.
  SourcePos at(std::string_view name, SourcePos otherwise) const {
    const auto it = where.find(name);
    return it == where.end() ? otherwise : it->second;
  }

  double number(std::string_view name) const;
  bool has(std::string_view table) const { return tables.count(table) > 0; }
  std::int32_t whole(std::string_view name) const { return static_cast<std::int32_t>(number(name)); }
  bool flag(std::string_view name) const { return number(name) != 0.0; }
  /// A wholes field's numbers, none where it is left out.
  std::span<const double> list(std::string_view name) const;
  /// A name field's name, empty where it is left out.
  std::string_view text(std::string_view name) const;
};

/// A piece of a pieces field as read: its kind's place among the kinds, its values and where it stands.
struct DataPiece {
  std::size_t kind = 0;
  std::string_view name;
  DataValues values;
  SourcePos at;
};

struct DataRow {
  std::int32_t id = 0;
  DataValues values;
  SourcePos at;  ///< where the row stands in its file

  double number(std::string_view name) const;
  std::int32_t whole(std::string_view name) const { return static_cast<std::int32_t>(number(name)); }
  bool flag(std::string_view name) const { return number(name) != 0.0; }
  /// The points of a points field (one for a point field), none where it is left out.
  std::span<const DataPoint> points(std::string_view name) const;
  /// The pieces of a pieces field, in order, none where it is left out.
  std::span<const DataPiece> pieces(std::string_view name) const;
};

/// The opening most families' rows hold, as `kOpeningFields` lists it: record 1 at (x, y) facing `rotation`, and a
/// lead-in of `lead_steps` steps of (dx, dy). A family's row derives from it, so its layout and its facts read
/// `c.x` and `c.lead_steps` as they are written in the row.
struct Opening {
  std::int32_t x = 0, y = 0, rotation = 0;
  std::int32_t dx = 0, dy = 0, lead_steps = 0;
};

/// The opening of `row`, a row read against `kOpeningFields`.
Opening opening_of(const DataRow& row);

/// The rows of a family file: those that read clean, and the faults of those that did not (or of the file).
struct DataRows {
  std::string file;                                   ///< from the root of the tree
  std::vector<DataRow> rows;                          ///< the rows that read clean, in the file's order
  std::vector<std::int32_t> ids;                      ///< the ID of every row, faulty ones too, in the file's order
  DataValues header;                                  ///< the fields above the rows, read as the rows' are
  std::optional<Error> file_error;                    ///< the file cannot be read, or is no TOML
  std::map<std::int32_t, Error> row_errors;           ///< the first fault of each faulty row
  std::span<const FieldSpec> fields;                  ///< the fields of a row, as the family lists them
  std::span<const FieldSpec> header_fields;           ///< the fields above the rows
  std::string rows_key;                               ///< the array of tables the rows stand in

  /// The row of track `id`, or the error that keeps it from being read.
  Result<DataRow> row(std::int32_t id) const;
  /// The first fault found, or nothing.
  std::optional<Error> first_error() const;
  /// A fault of row `r` that its fields alone do not show (two fields that go only together), said at the row.
  Error fault(const DataRow& r, SizeClass size, const std::string& what) const;
};

/// Reads `file` (from the design root) of size class `size`: the fields `header` at the top and the array of tables
/// `rows_key`, each of the fields `fields` beside its `id`. Read once per root and kept.
const DataRows& read_rows(std::string_view file, SizeClass size, std::span<const FieldSpec> header,
                          std::string_view rows_key, std::span<const FieldSpec> fields);

/// The rows of `file` as read_rows last read them (its field lists are the family's, which live for the whole
/// run), or null when no design has read it since the root was set or the file was forgotten.
const DataRows* kept_rows(std::string_view file);

/// Drops what was kept of `file` (from the design root), so that the next read_rows of it reads the file again:
/// for a tool that stays running while a designer changes the file. References read_rows gave for it end here.
void forget_design_file(std::string_view file);

/// Reads the same from the text of such a file, as though it stood at `file`.
DataRows parse_rows(std::string_view text, std::string_view file, SizeClass size, std::span<const FieldSpec> header,
                    std::string_view rows_key, std::span<const FieldSpec> fields);

}  // namespace reef::authoring

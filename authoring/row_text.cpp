/*
 * Finds a track's row in the text of a TOML design file and gives its fields new values by
 * splicing bytes, never by writing the parsed document out again, which would lose comments and
 * layout. Both entry points parse with RowReader, pick the row by id and gather its fields as
 * Found entries, while ByteMap turns the parser's lines and columns into byte offsets. locate_row
 * hands those fields out; with_changes makes Edits from them, all measured in the original text,
 * and applies them from the back. The reader owns the parsed nodes, so it must outlive the Found
 * entries.
 */
#include "authoring/row_text.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace reef::authoring {
namespace {

// Bytes of the text from the reader's line and column, which counts characters: a comment's "é" is one column
// and two bytes.
class ByteMap {
 public:
  // Keeps a view of the text, which must outlive the map, and the byte each line starts at:
  // "a\nbc" gives 0 and 2.
  explicit ByteMap(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '\n') starts_.push_back(k + 1);
    }
  }

  std::size_t byte(const toml::source_position& p) const {
    if (p.line == 0 || p.line > starts_.size()) return text_.size();
    std::size_t at = starts_[p.line - 1];
    // Steps one character per column and passes over UTF-8 continuation bytes (10xxxxxx). For a
    // line "é = 1", column 2 is byte 2: one step onto the second byte of the "é", one more past
    // it. Stops at the end of the text.
    for (std::uint32_t column = 1; column < p.column && at < text_.size(); ++column) {
      ++at;
      while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }

  TextSpan span(const toml::source_region& r) const {
    return {byte(r.begin), byte(r.end), {r.begin.line, r.begin.column}};
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

// Where the text of a table ends: its closing brace, or, for a table under a `[[rows]]` line, the end of its last
// value.
std::size_t table_end(const toml::table& table, const ByteMap& bytes) {
  if (table.is_inline()) return bytes.byte(table.source().end);
  std::size_t end = bytes.byte(table.source().end);
  // The largest end is sought because a table is walked in the order of its keys, not of the text,
  // so the last one visited need not be the last one written.
  for (const auto& [key, node] : table) end = std::max(end, bytes.byte(node.source().end));
  return end;
}

// The table a dotted field name stands in ("mirror.of": `mirror`), and its key there.
std::pair<std::string_view, std::string_view> split_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {{}, name};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

FieldValue value_of(const toml::node& node, const FieldSpec& f) {
  FieldValue v;
  // Tested before the other arrays: a list of wholes would else fall to the points branch below,
  // where [3, 4] would become one point.
  if (const toml::array* numbers = node.as_array(); numbers != nullptr && f.kind == FieldSpec::Kind::wholes) {
    v.kind = FieldValue::Kind::numbers;
    for (const toml::node& n : *numbers) v.numbers.push_back(n.value_or(0.0));
  } else if (const auto b = node.value_exact<bool>()) {
    v.kind = FieldValue::Kind::flag;
    v.flag = *b;
  } else if (const auto s = node.value_exact<std::string_view>()) {
    v.kind = FieldValue::Kind::word;
    v.word = std::string(*s);
  } else if (const toml::array* list = node.as_array()) {
    v.kind = FieldValue::Kind::points;
    const auto point = [&v](const toml::array& xy) {
      if (xy.size() == 2) v.points.push_back({xy[0].value_or(0.0), xy[1].value_or(0.0)});
    };
    // The first element tells a list of points, [[180, 70], [200, 90]], from a bare point, [180,
    // 70]. An empty list takes the second way and adds nothing, as a point needs exactly two
    // numbers.
    if (!list->empty() && list->front().is_array()) {
      for (const toml::node& p : *list) {
        if (const toml::array* xy = p.as_array()) point(*xy);
      }
    } else {
      point(*list);
    }
  } else {
    v.number = node.value_or(0.0);
  }
  return v;
}

FieldValue default_of(const FieldSpec& f) {
  FieldValue v;
  switch (f.kind) {
    case FieldSpec::Kind::flag:
      v.kind = FieldValue::Kind::flag;
      v.flag = f.otherwise != 0.0;
      break;
    case FieldSpec::Kind::word:
      v.kind = FieldValue::Kind::word;
      // A word's default is an index into its list of words; one outside the list leaves the word
      // empty.
      if (f.otherwise >= 0 && f.otherwise < static_cast<double>(f.words.size()))
        v.word = std::string(f.words[static_cast<std::size_t>(f.otherwise)]);
      break;
    case FieldSpec::Kind::point:
    case FieldSpec::Kind::points:
    case FieldSpec::Kind::pieces:
      v.kind = FieldValue::Kind::points;
      break;
    case FieldSpec::Kind::wholes:
      v.kind = FieldValue::Kind::numbers;
      break;
    case FieldSpec::Kind::name:
      v.kind = FieldValue::Kind::word;
      break;
    case FieldSpec::Kind::whole:
    case FieldSpec::Kind::number:
      v.number = f.otherwise;
      break;
  }
  return v;
}

// One field of a table (the row, or a piece of it) found in the parsed text, with the tables it stands in.
struct Found {
  RowField field;
  const toml::table* owner = nullptr;   // the row or the piece
  const toml::table* holder = nullptr;  // the table its key stands in, when that stands
  std::string_view table;               // the name of that table within the owner ("mirror"), or empty
  std::string_view key;
};

class RowReader {
 public:
  // The text given here must be the one later given to parse, since the offsets are worked out
  // from the first and the positions come from the second. Both views must outlive the reader.
  RowReader(std::string_view text, std::string_view file) : bytes_(text), file_(file) {}

  // Has to succeed before row or find is called, as both look into the parsed document. A syntax
  // error comes back with the parser's line and column.
  Result<std::string_view> parse(std::string_view text) {
    parsed_ = toml::parse(text, file_);
    if (!parsed_) {
      const auto& e = parsed_.error();
      return Error{ErrorKind::syntax, "", {e.source().begin.line, e.source().begin.column},
                   std::string(e.description()), std::string(file_)};
    }
    return text;
  }

  const toml::table* row(std::string_view rows_key, std::int32_t id) const {
    const toml::array* rows = parsed_.table()[rows_key].as_array();
    if (rows == nullptr) return nullptr;
    for (const toml::node& node : *rows) {
      const toml::table* t = node.as_table();
      // The id must be written as a whole number to match; the first row that matches wins. The
      // pointer given back belongs to the parsed document.
      if (t != nullptr && t->get("id") != nullptr && t->get("id")->value_exact<std::int64_t>() == id) return t;
    }
    return nullptr;
  }

  // Every field of `owner` that `fields` lists, a piece's fields under `prefix` ("pieces[2].").
  void find(const toml::table& owner, std::span<const FieldSpec> fields, const std::string& prefix,
            const std::string& piece, std::vector<Found>& out) const {
    for (const FieldSpec& f : fields) {
      // A pieces field gives no entry of its own, just those of the fields inside its pieces.
      if (f.kind == FieldSpec::Kind::pieces) {
        find_pieces(owner, f, prefix, out);
        continue;
      }
      Found found;
      found.owner = &owner;
      std::tie(found.table, found.key) = split_name(f.name);
      // Stays null when a dotted name's table is left out or is no table; with_changes then writes
      // the whole table into the owner.
      found.holder = found.table.empty() ? &owner : nullptr;
      if (!found.table.empty()) {
        if (const toml::node* sub = owner.at_path(found.table).node()) found.holder = sub->as_table();
      }
      RowField& field = found.field;
      field.path = prefix + std::string(f.name);
      field.piece = piece;
      field.spec = &f;
      // The default goes in first and is replaced when the key is found, so a field left out still
      // has a value, with present false and empty spans.
      field.value = default_of(f);
      if (found.holder != nullptr) {
        if (const auto it = found.holder->find(found.key); it != found.holder->end()) {
          field.present = true;
          field.value = value_of(it->second, f);
          field.span = bytes_.span(it->second.source());
          field.key = bytes_.span(it->first.source());
        }
      }
      out.push_back(std::move(found));
    }
  }

  const ByteMap& bytes() const { return bytes_; }

 private:
  void find_pieces(const toml::table& owner, const FieldSpec& f, const std::string& prefix,
                   std::vector<Found>& out) const {
    const toml::array* list = owner[f.name].as_array();
    if (list == nullptr) return;
    const std::span<const PieceSpec> kinds(f.kinds, f.most);
    // The index counts skipped pieces too, so a path such as "pieces[2].by" keeps naming the third
    // element of the list even when the second is of an unknown kind.
    for (std::size_t k = 0; k < list->size(); ++k) {
      const toml::table* piece = (*list)[k].as_table();
      const toml::node* name = piece ? piece->get("piece") : nullptr;
      const auto kind = name ? name->value_exact<std::string_view>() : std::nullopt;
      // A piece without a name leaves kind empty, which equals no name in the list, so it is
      // passed over like an unknown one.
      const auto spec = std::find_if(kinds.begin(), kinds.end(), [&](const PieceSpec& p) { return p.name == kind; });
      if (spec == kinds.end()) continue;  // the reader says what is wrong with it
      find(*piece, spec->fields, prefix + std::string(f.name) + "[" + std::to_string(k) + "].",
           std::string(spec->name), out);
    }
  }

  ByteMap bytes_;
  std::string_view file_;
  toml::parse_result parsed_;
};

Error no_row(std::string_view file, std::string_view rows_key, std::int32_t id) {
  return Error{ErrorKind::not_found, "", {}, std::string(rows_key) + ": expected a row with id = " +
                                                 std::to_string(id) + ", saw none", std::string(file)};
}

std::string number_text(double v) {
  // Whole values are written without a point, so that whole number fields can read them: 520.0
  // gives "520". Below 1e15 a double holds whole numbers exactly and the cast cannot overflow.
  if (std::abs(v) < 1e15 && v == std::round(v)) return std::to_string(static_cast<long long>(v));
  char text[32];
  // Gives the shortest text that reads back as the same double, which fits in 32 bytes.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  std::string out(text, ec == std::errc() ? end : text);
  // TOML's floats need a point or an exponent; a whole number field then says it saw a number.
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string toml_string(std::string_view word) {
  std::string out = "\"";
  for (const char c : word) {
    // Compared as unsigned, since where char is signed the bytes of an "é" would be negative and
    // pass for control characters. They are copied as they are.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string point_text(const DataPoint& p) { return "[" + number_text(p.x) + ", " + number_text(p.y) + "]"; }

// A replacement of the bytes from begin up to end in the original text, or an insertion when the
// two are equal.
struct Edit {
  std::size_t begin, end;
  std::string text;
};

}  // namespace

// The form follows the value's kind, not the field's, so a wrong kind is still written and left to
// the design reader to refuse. The field decides in one case: a single point is [180, 70] for a
// point field but [[180, 70]] for a points field.
std::string toml_literal(const FieldSpec& spec, const FieldValue& value) {
  switch (value.kind) {
    case FieldValue::Kind::flag:
      return value.flag ? "true" : "false";
    case FieldValue::Kind::word:
      return toml_string(value.word);
    case FieldValue::Kind::points: {
      if (spec.kind == FieldSpec::Kind::point && value.points.size() == 1) return point_text(value.points.front());
      std::string out = "[";
      for (std::size_t k = 0; k < value.points.size(); ++k) out += (k == 0 ? "" : ", ") + point_text(value.points[k]);
      return out + "]";
    }
    case FieldValue::Kind::numbers: {
      std::string out = "[";
      for (std::size_t k = 0; k < value.numbers.size(); ++k) out += (k == 0 ? "" : ", ") + number_text(value.numbers[k]);
      return out + "]";
    }
    case FieldValue::Kind::number:
      return number_text(value.number);
  }
  return {};
}

Result<RowText> locate_row(std::string_view text, std::string_view file, std::string_view rows_key,
                           std::span<const FieldSpec> fields, std::int32_t id) {
  RowReader reader(text, file);
  if (Result<std::string_view> parsed = reader.parse(text); !parsed) return parsed.error();
  const toml::table* row = reader.row(rows_key, id);
  if (row == nullptr) return no_row(file, rows_key, id);
  RowText out;
  out.id = id;
  out.span = reader.bytes().span(row->source());
  out.span.end = table_end(*row, reader.bytes());
  std::vector<Found> found;
  reader.find(*row, fields, "", "", found);
  // The fields leave without their pointers into the parsed document, which ends with this call.
  // Their spec still points into the caller's list, which must outlive the result.
  for (Found& f : found) out.fields.push_back(std::move(f.field));
  return out;
}

FieldResult<std::string> with_changes(std::string_view text, std::string_view file, std::string_view rows_key,
                                      std::span<const FieldSpec> fields, std::int32_t id, const FieldChanges& changes) {
  RowReader reader(text, file);
  if (Result<std::string_view> parsed = reader.parse(text); !parsed) return FieldError{"", parsed.error()};
  const toml::table* row = reader.row(rows_key, id);
  if (row == nullptr) return FieldError{"", no_row(file, rows_key, id)};
  std::vector<Found> found;
  reader.find(*row, fields, "", "", found);
  const ByteMap& bytes = reader.bytes();

  std::vector<Edit> edits;
  // Fields left out, by the table they go into (a table that stands, or the owner a table left out goes into).
  std::map<std::pair<const toml::table*, std::string_view>, std::vector<std::pair<std::string_view, std::string>>>
      added;
  std::vector<std::pair<const toml::table*, std::string_view>> added_order;
  for (const auto& change : changes) {
    const std::string& path = change.first;
    const FieldValue& value = change.second;
    const auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.field.path == path; });
    if (it == found.end()) {
      const SourcePos at{row->source().begin.line, row->source().begin.column};
      return FieldError{path, Error{ErrorKind::invalid_value, "", at,
                                    path + ": expected a field of the row, saw none of that name", std::string(file)}};
    }
    // Refused here because TOML text for the value is about to be made, and number_text is written
    // for finite numbers.
    if (value.kind == FieldValue::Kind::number && !std::isfinite(value.number)) {
      return FieldError{path, Error{ErrorKind::invalid_value, "", it->field.span.at,
                                    path + ": expected a finite number", std::string(file)}};
    }
    const std::string literal = toml_literal(*it->field.spec, value);
    if (it->field.present) {
      edits.push_back({it->field.span.begin, it->field.span.end, literal});
      continue;
    }
    // Left out: written into its table, or with the table, when that is left out too, into the row or piece.
    const auto where = it->holder != nullptr ? std::pair(it->holder, std::string_view{})
                                             : std::pair(it->owner, it->table);
    // Changes to one table share a single insertion. The order is kept apart because the map sorts
    // by pointer, which could differ from run to run.
    if (added.count(where) == 0) added_order.push_back(where);
    added[where].emplace_back(it->key, literal);
  }
  for (const auto& where : added_order) {
    const auto& [table, sub] = where;
    std::string keys;
    for (const auto& [key, literal] : added[where]) keys += (keys.empty() ? "" : ", ") + std::string(key) + " = " + literal;
    // With its table left out, "mirror.of" given 3 is written as "mirror = {of = 3}".
    if (!sub.empty()) keys = std::string(sub) + " = {" + keys + "}";
    const std::size_t end = table_end(*table, bytes);
    if (table->is_inline()) {
      const bool empty = table->empty();
      // Before the closing brace, after the last value: `{of = 3}` becomes `{of = 3, axis = 568}`.
      std::size_t at = end - 1;
      if (!empty) {
        at = 0;
        for (const auto& [key, node] : *table) at = std::max(at, bytes.byte(node.source().end));
      }
      edits.push_back({at, at, (empty ? "" : ", ") + keys});
    } else {
      // On a line of its own after the last value's, whose comment stays where it is.
      const std::size_t line_end = std::min(text.find('\n', end), text.size());
      edits.push_back({line_end, line_end, "\n" + keys});
    }
  }
  // From the back, so that each edit's bytes are where they were read; an insertion goes after a value that ends
  // where it starts.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    // With a value at bytes 30 to 33 replaced and a field inserted at 33, the insertion is done
    // first; the value then changes length without moving the place the insertion was meant for.
    if (a.begin != b.begin) return a.begin > b.begin;
    return (a.begin == a.end) > (b.begin == b.end);
  });
  std::string out(text);
  for (const Edit& e : edits) out.replace(e.begin, e.end - e.begin, e.text);
  return out;
}

std::string field_at(const RowText& row, SourcePos at) {
  for (const RowField& f : row.fields) {
    // Compares line and column as the reader counts them, so an error at a value or at its key
    // finds the field, while one at the row's opening brace finds none. Fields left out are passed
    // over, as their positions were never set.
    if (f.present && (f.span.at == at || f.key.at == at)) return f.path;
  }
  return {};
}

}  // namespace reef::authoring

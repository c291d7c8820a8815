/*
 * Checks TOML design files against lists of field specs and turns them into rows of values.
 * read_rows looks in the cache, then among the texts held in memory, then on disk under the root,
 * and keeps the outcome, failures included. parse_rows reads the header and then the rows through
 * a TableReader, which makes a further reader for every piece it meets. A fault in syntax, header
 * or ids goes to file_error and fails the whole file; a fault in a row's fields is kept under its
 * id, so other rows stay usable. Changing the root or a text drops the reads it outdates.
 */
#include "authoring/design_data.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

std::filesystem::path& root_path() {
  static std::filesystem::path root = ".";
  return root;
}

// Files read under the current root, by path: designs read them again and again while the tool runs.
std::map<std::string, DataRows, std::less<>>& cache() {
  // The key is the path as the caller spelled it, so "a.toml" and "./a.toml" are two entries. A
  // std::map keeps its elements in place when others are added, which read_rows relies on when it
  // hands out references into it.
  static std::map<std::string, DataRows, std::less<>> read;
  return read;
}

// Texts read in place of files of the disk, by path.
std::map<std::string, std::string, std::less<>>& texts() {
  static std::map<std::string, std::string, std::less<>> in_memory;
  return in_memory;
}

// toml++ counts lines and columns from 1, and a region with no known source has 0 for both.
SourcePos pos_of(const toml::source_region& at) { return {at.begin.line, at.begin.column}; }

std::string shown(double v) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

std::string kind_name(const FieldSpec& f) {
  switch (f.kind) {
    case FieldSpec::Kind::whole:
      return "a whole number";
    case FieldSpec::Kind::number:
      return "a number";
    case FieldSpec::Kind::flag:
      return "true or false";
    case FieldSpec::Kind::point:
      return "a point [x, y]";
    case FieldSpec::Kind::points:
      return "points [[x, y], ...]";
    case FieldSpec::Kind::pieces:
      return "an array of pieces";
    case FieldSpec::Kind::wholes:
      return "whole numbers [n, ...]";
    case FieldSpec::Kind::name:
      return "a name of lower-case letters, digits and _";
    case FieldSpec::Kind::word: {
      std::string words;
      for (std::size_t k = 0; k < f.words.size(); ++k) {
        // Commas between the words and "or" before the last: three words a, b, c give "a, b or c",
        // two give "a or b", one stands alone.
        words += (k == 0 ? "" : k + 1 == f.words.size() ? " or " : ", ") + std::string(f.words[k]);
      }
      return words;
    }
  }
  return "a value";
}

const char* type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    default:
      return "a date or time";
  }
}

// The table a dotted field name stands in ("mirror.of": the row's `mirror`), and the name within it.
struct Place {
  std::string_view table;  // empty: the row itself
  std::string_view key;
};

// Splits at the last dot, so "a.b.c" gives table "a.b" and key "c". Both parts are views into
// `name` and live no longer than its text.
Place place_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {{}, name};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// The reading of one table (a row, or the top of the file) against its fields, into `values`.
class TableReader {
 public:
  // `prefix` goes before every field's name in what is said: "turn." for the fields of a piece "turn".
  // With `unknowns`, a number field may name an unknown of the piece the table stands in instead of a value.
  TableReader(std::string file, std::string who, std::string prefix = {}, bool unknowns = false)
      : file_(std::move(file)), who_(std::move(who)), prefix_(std::move(prefix)), unknowns_(unknowns) {}

  // Goes through the specs, not the table, so a field that is left out still gets its default. The
  // first fault ends the reading, and `values` then holds what was read up to it; parse_rows drops
  // such a row and keeps just the error.
  std::optional<Error> read(const toml::table& table, std::span<const FieldSpec> fields,
                            std::span<const std::string_view> also,
                            DataValues& values) const {
    // Comes before the fields are read, so that a misspelt required field is told as an unknown
    // name and not as a missing one.
    if (auto e = unknown_field(table, "", fields, also)) return e;
    for (const FieldSpec& f : fields) {
      const Place at = place_of(f.name);
      const toml::table* holder = &table;
      if (!at.table.empty()) {
        const toml::node* sub = table.at_path(at.table).node();
        if (sub == nullptr) {  // the table is left out, and with it every field in it
          // `required` is not looked at here: a required "mirror.of" must be given only where the
          // table `mirror` is written. `where` gets no entry either, which sets a default apart
          // from a written value.
          values.numbers[std::string(f.name)] = f.otherwise;
          continue;
        }
        holder = sub->as_table();
        if (holder == nullptr)
          return fault(sub->source(), label(at.table) + ": expected a table, saw " + type_name(*sub));
        // Notes that the table was written, even if it is empty; the defaults in `numbers` alone
        // could not tell that.
        values.tables.emplace(at.table);
      }
      const toml::node* node = holder->get(at.key);
      if (node == nullptr) {
        if (f.required) return fault(holder->source(), label(f.name) + ": missing");
        // The default goes to `numbers` for every kind. For points, pieces, lists and names that
        // are left out, their own maps get no entry, and the lookups then answer with an empty
        // span or text.
        values.numbers[std::string(f.name)] = f.otherwise;
        continue;
      }
      values.where[std::string(f.name)] = pos_of(node->source());
      // A single point is kept as a list of one, so both kinds are looked up through the same map.
      if (f.kind == FieldSpec::Kind::point || f.kind == FieldSpec::Kind::points) {
        if (auto e = read_points(*node, f, values.points[std::string(f.name)])) return e;
        continue;
      }
      if (f.kind == FieldSpec::Kind::pieces) {
        if (auto e = read_pieces(*node, f, values.pieces[std::string(f.name)])) return e;
        continue;
      }
      if (f.kind == FieldSpec::Kind::wholes) {
        if (auto e = read_wholes(*node, f, values.lists[std::string(f.name)])) return e;
        continue;
      }
      if (f.kind == FieldSpec::Kind::name) {
        const auto text = node->value_exact<std::string_view>();
        if (!text || !is_name(*text)) {
          return fault(node->source(), label(f.name) + ": expected " + kind_name(f) + ", saw " + saw_text(*node));
        }
        values.names[std::string(f.name)] = std::string(*text);
        continue;
      }
      // Has to come before value_of, which takes no string for a number field. With unknowns off,
      // the same string falls through to the plain "expected a number" fault.
      if (unknowns_ && f.kind == FieldSpec::Kind::number && node->is_string()) {
        const auto unknown = unknown_of(*node->value<std::string_view>());
        if (!unknown) {
          return fault(node->source(), label(f.name) + ": expected a number, the name of an unknown or \"N - name\", saw " +
                                           saw_text(*node));
        }
        values.unknowns[std::string(f.name)] = {unknown->name, unknown->rest_of, pos_of(node->source())};
        // Only a placeholder, so that the name has an entry in `numbers`; the entry in `unknowns`
        // marks the field as not yet known. The field's range is not applied, as there is no value
        // to compare.
        values.numbers[std::string(f.name)] = 0.0;
        continue;
      }
      const auto value = value_of(*node, f);
      if (!value) {
        // For a word field the text itself is quoted, since a misspelt word helps more than "a
        // text" would.
        const std::string saw = node->is_string() && f.kind == FieldSpec::Kind::word
                                    ? "\"" + std::string(*node->value<std::string_view>()) + "\""
                                    : type_name(*node);
        return fault(node->source(), label(f.name) + ": expected " + kind_name(f) + ", saw " + saw);
      }
      // Flags and words skip the range: their values are 0 or 1, or a place in the word list, and
      // `lo` and `hi` do not describe them.
      const bool ranged = f.kind == FieldSpec::Kind::whole || f.kind == FieldSpec::Kind::number;
      if (ranged && (*value < f.lo || *value > f.hi)) {
        return fault(node->source(), label(f.name) + ": expected " + range_text(f) + ", saw " + shown(*value));
      }
      values.numbers[std::string(f.name)] = *value;
    }
    return std::nullopt;
  }

  static bool is_name(std::string_view text) {
    // The first character must be a letter, so "a1_b" is a name and "1a" or "_a" is not. The test
    // for empty text comes first because text[0] is read next.
    if (text.empty() || text[0] < 'a' || text[0] > 'z') return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
  }

  static std::string saw_text(const toml::node& node) {
    if (const auto text = node.value_exact<std::string_view>()) return "\"" + std::string(*text) + "\"";
    return type_name(node);
  }

  // "name", or "N - name": the rest of N after the unknown.
  static std::optional<DataUnknown> unknown_of(std::string_view text) {
    // The spaces are part of the separator. "90 - turn" gives rest_of 90 and the name "turn";
    // "90-turn" has no separator, is taken whole as a name and refused. The position is left empty
    // here and filled in by read().
    const std::size_t minus = text.find(" - ");
    if (minus == std::string_view::npos) {
      if (!is_name(text)) return std::nullopt;
      return DataUnknown{std::string(text), std::nullopt, {}};
    }
    const std::string_view number = text.substr(0, minus), name = text.substr(minus + 3);
    double rest_of = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), rest_of);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // must be compared too: "90x - turn" would otherwise pass as 90.
    if (ec != std::errc() || end != number.data() + number.size() || !is_name(name)) return std::nullopt;
    return DataUnknown{std::string(name), rest_of, {}};
  }

  Error fault(const toml::source_region& at, std::string what) const {
    return Error{ErrorKind::invalid_value, "", pos_of(at), (who_.empty() ? "" : who_ + ": ") + std::move(what), file_};
  }

 private:
  std::string range_text(const FieldSpec& f) const {
    return shown(f.lo) + " to " + shown(f.hi) + (f.unit.empty() ? "" : " " + std::string(f.unit));
  }

  // One point, [x, y], its coordinates in range.
  std::optional<Error> read_point(const toml::node& node, const FieldSpec& f, std::vector<DataPoint>& out) const {
    const toml::array* xy = node.as_array();
    if (xy == nullptr || xy->size() != 2 || !(*xy)[0].is_number() || !(*xy)[1].is_number()) {
      return fault(node.source(), label(f.name) + ": expected a point [x, y], saw " + type_name(node));
    }
    DataPoint p{*(*xy)[0].value<double>(), *(*xy)[1].value<double>()};
    // Both coordinates share the one range of the field, and the message shows the coordinate that
    // broke it.
    for (const double v : {p.x, p.y}) {
      if (v < f.lo || v > f.hi) {
        return fault(node.source(), label(f.name) + ": expected " + range_text(f) + ", saw " + shown(v));
      }
    }
    out.push_back(p);
    return std::nullopt;
  }

  // `node` as an array of 1 to `f.most` items, said as `items` where it is not one.
  std::optional<Error> sized_list(const toml::node& node, const FieldSpec& f, const char* items,
                                  const toml::array*& list) const {
    // `list` is set before the test and is null where the node is no array, which is how the
    // message chooses between a count and a type. Callers may use it only when no error came back.
    list = node.as_array();
    if (list != nullptr && !list->empty() && list->size() <= f.most) return std::nullopt;
    return fault(node.source(), label(f.name) + ": expected 1 to " + std::to_string(f.most) + " " + items + ", saw " +
                                    (list ? std::to_string(list->size()) + " of them" : type_name(node)));
  }

  std::optional<Error> read_wholes(const toml::node& node, const FieldSpec& f, std::vector<double>& out) const {
    const toml::array* list = nullptr;
    if (auto e = sized_list(node, f, "whole numbers [n, ...]", list)) return e;
    for (const toml::node& n : *list) {
      // value_exact takes no number of another type, so 2.0 is refused here even though its value
      // is whole.
      const auto v = n.value_exact<std::int64_t>();
      if (!v) return fault(n.source(), label(f.name) + ": expected whole numbers [n, ...], saw " + type_name(n));
      if (static_cast<double>(*v) < f.lo || static_cast<double>(*v) > f.hi) {
        return fault(n.source(), label(f.name) + ": expected " + range_text(f) + ", saw " + std::to_string(*v));
      }
      out.push_back(static_cast<double>(*v));
    }
    return std::nullopt;
  }

  std::optional<Error> read_points(const toml::node& node, const FieldSpec& f, std::vector<DataPoint>& out) const {
    if (f.kind == FieldSpec::Kind::point) return read_point(node, f, out);
    const toml::array* list = nullptr;
    if (auto e = sized_list(node, f, "points [[x, y], ...]", list)) return e;
    for (const toml::node& p : *list) {
      if (auto e = read_point(p, f, out)) return e;
    }
    return std::nullopt;
  }

  // Each piece a table whose `piece` names its kind, read against that kind's fields.
  std::optional<Error> read_pieces(const toml::node& node, const FieldSpec& f, std::vector<DataPiece>& out) const {
    const toml::array* list = node.as_array();
    if (list == nullptr) return fault(node.source(), label(f.name) + ": expected an array of pieces, saw " + type_name(node));
    // For a field of pieces, `most` is the length of the `kinds` array and not a limit on the
    // list. The list may have any length, and an empty one gives no pieces and no error.
    const std::span<const PieceSpec> kinds(f.kinds, f.most);
    std::string names;
    for (const PieceSpec& k : kinds) names += (names.empty() ? "" : ", ") + std::string(k.name);
    for (const toml::node& item : *list) {
      const toml::table* table = item.as_table();
      const toml::node* kind_node = table ? table->get("piece") : nullptr;
      auto kind = kind_node ? kind_node->value_exact<std::string_view>() : std::nullopt;
      if (table && !kind_node && kinds.size() == 1) kind = kinds.front().name;  // one kind: it goes without saying
      // `kind` is set only when the item is a table, so an item of another type finds no spec and
      // leaves with the fault below. That is why `*table` can be used further down without a test.
      const auto spec = std::find_if(kinds.begin(), kinds.end(), [&](const PieceSpec& k) { return kind && k.name == *kind; });
      if (spec == kinds.end()) {
        return fault(kind_node ? kind_node->source() : item.source(),
                     label(f.name) + ": expected a piece of " + names +
                         (kind ? ", saw \"" + std::string(*kind) + "\"" : ", saw no piece = \"...\""));
      }
      // The piece keeps the place of its kind in `kinds`, counted from 0, beside the kind's name,
      // so the order of the specs carries meaning.
      DataPiece piece{static_cast<std::size_t>(spec - kinds.begin()), spec->name, {}, pos_of(item.source())};
      const std::string_view piece_key[] = {"piece"};
      // Prefixes add up for pieces within pieces: a kind "arc" inside "turn." is read as
      // "turn.arc.". Once unknowns are allowed they stay allowed for everything nested deeper.
      const TableReader reader(file_, who_, prefix_ + std::string(spec->name) + ".", unknowns_ || f.unknowns);
      // "piece" is passed as an extra key, since it is no field of the kind and would be reported
      // as unknown.
      if (auto e = reader.read(*table, spec->fields, piece_key, piece.values)) return e;
      out.push_back(std::move(piece));
    }
    return std::nullopt;
  }

  // A key of `table` (which stands at `prefix`, "" or "mirror.") that no field names; a table that fields stand in
  // is searched in turn.
  std::optional<Error> unknown_field(const toml::table& table, const std::string& prefix,
                                     std::span<const FieldSpec> fields, std::span<const std::string_view> also) const {
    for (const auto& [key, node] : table) {
      const std::string name = prefix + std::string(key.str());
      const bool field = std::any_of(fields.begin(), fields.end(), [&](const FieldSpec& f) { return f.name == name; });
      // With a field "mirror.of", the key "mirror" holds fields because "mirror." begins that
      // name. The dot is compared too, so a key "mir" does not match.
      const bool holds_fields = std::any_of(fields.begin(), fields.end(), [&](const FieldSpec& f) {
        return f.name.size() > name.size() && f.name.substr(0, name.size() + 1) == name + ".";
      });
      // The extra keys count at the outermost level alone: "id" is accepted in a row, but
      // "mirror.id" is not unless a field has that name.
      if (field || (prefix.empty() && std::find(also.begin(), also.end(), name) != also.end())) continue;
      if (holds_fields) {
        if (const toml::table* sub = node.as_table()) {
          if (auto e = unknown_field(*sub, name + ".", fields, also)) return e;
        }
        continue;  // not a table: said where its fields are read
      }
      std::string names;
      if (prefix.empty()) {
        for (const std::string_view a : also) names += (names.empty() ? "" : ", ") + std::string(a);
      }
      for (const FieldSpec& f : fields) {
        // Lists just the fields under the table being searched, so a wrong key in `mirror` is
        // answered with the "mirror." fields.
        if (f.name.substr(0, prefix.size()) == prefix) names += (names.empty() ? "" : ", ") + label(f.name);
      }
      return fault(key.source(), label(name) + ": unknown field; the fields are " + names);
    }
    return std::nullopt;
  }

  // Brings the single-valued kinds to one double, so they can share `numbers`. Nothing means the
  // node has the wrong type or, for a word, is not in the list; read() makes the message.
  static std::optional<double> value_of(const toml::node& node, const FieldSpec& f) {
    switch (f.kind) {
      case FieldSpec::Kind::whole:
        if (const auto v = node.value_exact<std::int64_t>()) return static_cast<double>(*v);
        return std::nullopt;
      case FieldSpec::Kind::number:
        // A whole number is accepted for a number field, so 2 serves as well as 2.0; the reverse
        // does not hold for `whole`.
        if (node.is_integer() || node.is_floating_point()) return node.value<double>();
        return std::nullopt;
      case FieldSpec::Kind::flag:
        if (const auto v = node.value_exact<bool>()) return *v ? 1.0 : 0.0;
        return std::nullopt;
      case FieldSpec::Kind::point:
      case FieldSpec::Kind::points:
      case FieldSpec::Kind::pieces:
      case FieldSpec::Kind::wholes:
      case FieldSpec::Kind::name:
        return std::nullopt;  // read by read_points, read_pieces, read_wholes and read()
      case FieldSpec::Kind::word:
        if (const auto v = node.value_exact<std::string_view>()) {
          const auto it = std::find(f.words.begin(), f.words.end(), *v);
          // A word becomes its place in the list: of "left", "right" the second gives 1.
          // Reordering a spec's words therefore changes the values that readers of the field see.
          if (it != f.words.end()) return static_cast<double>(it - f.words.begin());
        }
        return std::nullopt;
    }
    return std::nullopt;
  }

  std::string label(std::string_view name) const { return prefix_ + std::string(name); }

  std::string file_;
  std::string who_;
  std::string prefix_;
  bool unknowns_ = false;
};

}  // namespace

void set_design_root(std::filesystem::path root) {
  // Setting the same root again keeps the cache. The comparison is by the path as written, so
  // another spelling of the same directory clears it.
  if (root == root_path()) return;
  root_path() = std::move(root);
  cache().clear();
}

const std::filesystem::path& design_root() { return root_path(); }

// The text wins over a file on disk with the same path. The earlier read is dropped, and with it
// any reference read_rows gave out for that file.
void set_design_text(std::string_view file, std::string text) {
  texts().insert_or_assign(std::string(file), std::move(text));
  if (const auto it = cache().find(file); it != cache().end()) cache().erase(it);
}

void clear_design_texts() {
  // The cache entries must go before the texts do, since the texts are the record of which paths
  // were read from memory. Reads from disk stay cached.
  for (const auto& [file, text] : texts()) {
    if (const auto it = cache().find(file); it != cache().end()) cache().erase(it);
  }
  texts().clear();
}

void forget_design_reads() { cache().clear(); }

// A name that no field has gives 0, not an error, so a misspelt name in the calling code passes
// unnoticed. A field left out of the file gives its default, which read() stored.
double DataValues::number(std::string_view name) const {
  const auto it = numbers.find(name);
  return it == numbers.end() ? 0.0 : it->second;
}

// The span points into these values: it must not outlive them, and it is empty where the list was
// left out.
std::span<const double> DataValues::list(std::string_view name) const {
  const auto it = lists.find(name);
  if (it == lists.end()) return {};
  return it->second;
}

std::string_view DataValues::text(std::string_view name) const {
  const auto it = names.find(name);
  return it == names.end() ? std::string_view() : std::string_view(it->second);
}

double DataRow::number(std::string_view name) const { return values.number(name); }

std::span<const DataPiece> DataRow::pieces(std::string_view name) const {
  const auto it = values.pieces.find(name);
  if (it == values.pieces.end()) return {};
  return it->second;
}

std::span<const DataPoint> DataRow::points(std::string_view name) const {
  const auto it = values.points.find(name);
  if (it == values.points.end()) return {};
  return it->second;
}

Opening opening_of(const DataRow& row) {
  // Designated initializers must follow the order in which Opening declares its members, so
  // reordering them there calls for the same change here.
  return {.x = row.whole("x"),
          .y = row.whole("y"),
          .rotation = row.whole("rotation"),
          .dx = row.whole("dx"),
          .dy = row.whole("dy"),
          .lead_steps = row.whole("lead_steps")};
}

// Errors come before the search: after a file error `rows` may be filled only in part, and a
// faulty row is absent from `rows`, so it would otherwise be reported as not there.
Result<DataRow> DataRows::row(std::int32_t id) const {
  if (file_error) return *file_error;
  if (const auto it = row_errors.find(id); it != row_errors.end()) return it->second;
  for (const DataRow& r : rows) {
    if (r.id == id) return r;
  }
  return Error{ErrorKind::invalid_value, "", {}, "expected a row with id = " + std::to_string(id) + ", saw none", file};
}

Error DataRows::fault(const DataRow& r, SizeClass size, const std::string& what) const {
  return Error{ErrorKind::invalid_value, "", r.at, track_name(size, r.id) + ": " + what, file};
}

std::optional<Error> DataRows::first_error() const {
  if (file_error) return file_error;
  std::optional<Error> first;
  for (const auto& [id, e] : row_errors) {
    if (!first || std::pair(e.pos.line, e.pos.column) < std::pair(first->pos.line, first->pos.column)) first = e;
  }
  return first;
}

DataRows parse_rows(std::string_view text, std::string_view file, SizeClass size, std::span<const FieldSpec> header,
                    std::string_view rows_key, std::span<const FieldSpec> fields) {
  DataRows out;
  out.file = std::string(file);
  out.fields = fields;
  out.header_fields = header;
  out.rows_key = std::string(rows_key);
  // The result is tested and not caught, which needs toml++ built with its exceptions turned off;
  // with them on, parse returns a bare table that has no error().
  toml::parse_result parsed = toml::parse(text, file);
  if (!parsed) {
    out.file_error = Error{ErrorKind::syntax, "", pos_of(parsed.error().source()),
                           std::string(parsed.error().description()), out.file};
    return out;
  }
  const toml::table& top = parsed.table();
  // The array of rows stands beside the header fields, so its key is allowed here or the header
  // check would call it unknown.
  const std::string_view also[] = {rows_key};
  if (auto e = TableReader(out.file, "").read(top, header, also, out.header)) {
    out.file_error = std::move(*e);
    return out;
  }
  const toml::array* rows = top[rows_key].as_array();
  if (rows == nullptr) {
    out.file_error =
        TableReader(out.file, "").fault(top.source(), std::string(rows_key) + ": expected an array of rows");
    return out;
  }
  const std::string_view id_key[] = {"id"};
  for (const toml::node& node : *rows) {
    const toml::table* row = node.as_table();
    const toml::node* id_node = row ? row->get("id") : nullptr;
    const auto id = id_node ? id_node->value_exact<std::int64_t>() : std::nullopt;
    // The upper bound also keeps the cast to a 32-bit id below within range. A row without a
    // usable id fails the whole file, because its error could not be filed under any id.
    if (!row || !id || *id < 1 || *id > 999999999) {
      out.file_error = TableReader(out.file, "")
                           .fault(id_node ? id_node->source() : node.source(),
                                  std::string(rows_key) + ": expected a row with an id from 1 to 999999999");
      return out;
    }
    DataRow r{static_cast<std::int32_t>(*id), {}, pos_of(row->source())};
    const TableReader reader(out.file, track_name(size, r.id));
    // Both places are searched because a row that failed is in `row_errors` and never in `rows`.
    const bool twice = out.row_errors.count(r.id) > 0 ||
                       std::any_of(out.rows.begin(), out.rows.end(), [&](const DataRow& o) { return o.id == r.id; });
    if (twice) {
      out.file_error = reader.fault(id_node->source(), "id: stands twice");
      return out;
    }
    // Taken down before the fields are read, so `ids` has the faulty rows too, in the order of the
    // file.
    out.ids.push_back(r.id);
    if (auto e = reader.read(*row, fields, id_key, r.values)) {
      out.row_errors.emplace(r.id, std::move(*e));
    } else {
      out.rows.push_back(std::move(r));
    }
  }
  return out;
}

// Looks without reading: null means the file is not in the cache, not that it doesn't exist. The
// pointer holds until that entry is forgotten.
const DataRows* kept_rows(std::string_view file) {
  const auto it = cache().find(file);
  return it == cache().end() ? nullptr : &it->second;
}

void forget_design_file(std::string_view file) {
  if (const auto it = cache().find(file); it != cache().end()) cache().erase(it);
}

// The cache goes by path alone, so on a hit `size`, the specs and `rows_key` are ignored: a file
// must be asked for with the same ones until it is forgotten. The reference stays good while other
// files are read, and ends when this entry is dropped.
const DataRows& read_rows(std::string_view file, SizeClass size, std::span<const FieldSpec> header,
                          std::string_view rows_key, std::span<const FieldSpec> fields) {
  // Stands before the cache lookup so that a read answered from the cache is noted as well.
  note_design_file_read(file);
  if (const auto it = cache().find(file); it != cache().end()) return it->second;
  if (const auto it = texts().find(file); it != texts().end()) {
    return cache().emplace(std::string(file), parse_rows(it->second, file, size, header, rows_key, fields)).first->second;
  }
  DataRows rows;
  std::ifstream in(root_path() / file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Tests `in` and not `text`: copying an empty file sets the fail bit on `text`, though the
  // reading went well. An empty file thus goes on to parse_rows.
  if (!in || in.bad()) {
    rows.file = std::string(file);
    rows.fields = fields;
    rows.header_fields = header;
    rows.rows_key = std::string(rows_key);
    rows.file_error =
        Error{ErrorKind::io, "", {}, "cannot read the design file under " + root_path().string(), rows.file};
  } else {
    rows = parse_rows(text.str(), file, size, header, rows_key, fields);
  }
  // A failed read is kept as well, so a file that appears on disk later is not seen until its
  // entry is forgotten.
  return cache().emplace(std::string(file), std::move(rows)).first->second;
}

}  // namespace reef::authoring

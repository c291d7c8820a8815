/*
 * Turns the TOML text of the track manifest into a sorted Manifest, or into the first fault found,
 * with its place in the file. Control runs from read, which loads the file under a root, to parse,
 * which reads the families before the tracks because each track row is checked against the parts
 * its family declares. RowReader gives both kinds of row the same field checks and fault wording.
 * One reading, good or failed, is kept in a static Kept that current fills, current_serial numbers
 * and read_current_again replaces.
 */
#include "authoring/track_manifest.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "authoring/design_data.hpp"

namespace reef::authoring::manifest {
namespace {

// Below the int32 maximum of 2147483647, so read_track can narrow a checked ID to 32 bits without
// loss.
constexpr std::int64_t kMaxId = 999'999'999;

SourcePos pos_of(const toml::source_region& at) { return {at.begin.line, at.begin.column}; }

// Each phrase carries its own article so that it reads on after "saw " in a fault.
const char* type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    default: return "a date or time";
  }
}

std::string quoted_list(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "\"" : ", \"") + w + "\"";
  return out;
}

// The reading of one row (a track or a family) of the manifest: each field by name and type, every fault said at
// its place with the row's name before it.
class RowReader {
 public:
  // Keeps a view of the file name and a reference to the row, so both must outlive the reader;
  // only `who` is owned.
  RowReader(std::string_view file, const toml::table& row, std::string who)
      : file_(file), row_(row), who_(std::move(who)) {}

  Error fault(const toml::source_region& at, const std::string& what) const {
    return Error{ErrorKind::invalid_value, "", pos_of(at), (who_.empty() ? "" : who_ + ": ") + what, std::string(file_)};
  }
  // Points at the field's value when the row holds it, else at the row itself, so a fault about an
  // absent field still has a place.
  Error fault_at(std::string_view key, const std::string& what) const {
    const toml::node* node = row_.get(key);
    return fault(node ? node->source() : row_.source(), std::string(key) + ": " + what);
  }

  // A field the row may not hold, or a missing one the row must hold.
  std::optional<Error> fields(std::initializer_list<std::string_view> required,
                              std::initializer_list<std::string_view> optional) const {
    // Unknown names are looked for before missing ones, so a misspelt required field is reported
    // at the misspelling and not as missing.
    for (const auto& [key, node] : row_) {
      const std::string_view name = key.str();
      const auto known = [name](std::initializer_list<std::string_view> list) {
        return std::find(list.begin(), list.end(), name) != list.end();
      };
      if (known(required) || known(optional)) continue;
      std::string names;
      for (const auto list : {required, optional})
        for (const std::string_view k : list) names += (names.empty() ? "" : ", ") + std::string(k);
      return fault(key.source(), std::string(key.str()) + ": unknown field; the fields are " + names);
    }
    // Only presence is settled here; the type of a field is checked when text, flag or size reads
    // it.
    for (const std::string_view k : required) {
      if (!row_.contains(k)) return fault(row_.source(), std::string(k) + ": missing");
    }
    return std::nullopt;
  }

  // An absent field reads as empty text, the same as one written "". A caller that must tell the
  // two apart has to ask the table, as read_track does for `part`.
  Result<std::string> text(std::string_view key) const {
    const toml::node* node = row_.get(key);
    if (node == nullptr) return std::string();
    if (!node->is_string()) return fault_at(key, std::string("expected a text, saw ") + type_name(*node));
    return std::string(*node->value<std::string_view>());
  }

  Result<bool> flag(std::string_view key) const {
    const toml::node* node = row_.get(key);
    if (node == nullptr) return false;
    if (!node->is_boolean()) return fault_at(key, std::string("expected true or false, saw ") + type_name(*node));
    return *node->value<bool>();
  }

  Result<SizeClass> size() const {
    Result<std::string> word = text("size");
    if (!word) return std::move(word).error();
    if (const auto size = parse_size_class(*word)) return *size;
    return fault_at("size", "expected \"big\" or \"small\", saw \"" + *word + "\"");
  }

 private:
  std::string_view file_;
  const toml::table& row_;
  std::string who_;
};

// An array of tables at the top of the manifest.
Result<const toml::array*> rows_of(const toml::table& top, std::string_view key, std::string_view file) {
  const toml::node* node = top.get(key);
  if (node == nullptr) {
    return Error{ErrorKind::invalid_value, "", pos_of(top.source()),
                 std::string(key) + ": expected an array of rows, saw none", std::string(file)};
  }
  const toml::array* rows = node->as_array();
  if (rows == nullptr) {
    return Error{ErrorKind::invalid_value, "", pos_of(node->source()),
                 std::string(key) + ": expected an array of rows, saw " + type_name(*node), std::string(file)};
  }
  // Checking every element here is what lets read_families and parse dereference as_table() on a
  // row without a null test.
  for (const toml::node& row : *rows) {
    if (!row.is_table()) {
      return Error{ErrorKind::invalid_value, "", pos_of(row.source()),
                   std::string(key) + ": expected a row {...}, saw " + type_name(row), std::string(file)};
    }
  }
  // The pointer leads into `top`, so the parsed document must stay alive while the rows are read.
  return rows;
}

// The families, and for each (size, key) its parts, in the order given.
using Parts = std::map<std::pair<SizeClass, std::string>, std::vector<std::string>>;

// Returns the lookup map that read_track checks against and, on the way, appends to `groups` in
// the order of the rows. A fault leaves `groups` partly filled, which does no harm in parse, since
// it then drops the whole manifest.
Result<Parts> read_families(const toml::array& rows, std::string_view file, std::vector<Group>& groups) {
  Parts parts;
  for (const toml::node& node : rows) {
    const RowReader row(file, *node.as_table(), "a family");
    if (auto e = row.fields({"size", "key", "title"}, {"parts"})) return *e;
    Result<SizeClass> size = row.size();
    if (!size) return std::move(size).error();
    Result<std::string> key = row.text("key"), title = row.text("title");
    if (!key) return std::move(key).error();
    if (!title) return std::move(title).error();
    // The first character must be a letter, the rest may also be digits or '-': "level-left"
    // passes, "2nd" and "-left" do not.
    const bool key_ok = !key->empty() && (*key)[0] >= 'a' && (*key)[0] <= 'z' &&
                        std::all_of(key->begin(), key->end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                        });
    if (!key_ok) return row.fault_at("key", "expected lower-case letters, digits and '-', saw \"" + *key + "\"");
    std::vector<std::string> names;
    if (const toml::node* list = node.as_table()->get("parts")) {
      const toml::array* texts = list->as_array();
      if (texts == nullptr) return row.fault_at("parts", std::string("expected an array of texts, saw ") + type_name(*list));
      for (const toml::node& p : *texts) {
        if (!p.is_string()) return row.fault(p.source(), std::string("parts: expected a text, saw ") + type_name(p));
        std::string name(*p.value<std::string_view>());
        // An empty part name is refused because an empty `part` in a Group or Track means that the
        // family has no parts.
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end())
          return row.fault(p.source(), "parts: expected parts named once each, saw \"" + name + "\"");
        names.push_back(std::move(name));
      }
    }
    // The map is keyed by size and key together, so a big and a small family may share a key.
    // `names` is copied rather than moved because the groups below still need it.
    if (!parts.emplace(std::pair(*size, *key), names).second) {
      return row.fault_at("key", "the " + std::string(size_class_name(*size)) + " family \"" + *key +
                                     "\" stands twice");
    }
    // A family without parts gives one group with an empty part, and `parts = []` counts the same
    // as no `parts` at all. A family with three parts gives three groups and none for the family
    // as a whole.
    if (names.empty()) groups.push_back({*size, *key, *title, ""});
    for (const std::string& p : names) groups.push_back({*size, *key, *title, p});
  }
  return parts;
}

// A design's file names a file of the tree: relative, and never climbing out of it.
bool within_tree(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  const std::filesystem::path p{std::string(path)};
  // Whole path components are compared, so "designs/../x" is refused while "designs/a..b" passes.
  // The disk is not consulted: a design that does not exist is not noticed here.
  return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".." || part == "."; });
}

Result<Track> read_track(const toml::table& table, std::string_view file, const Parts& parts) {
  // Until size and ID are known a fault can only say "a track"; the second reader below names the
  // track itself.
  const RowReader first(file, table, "a track");
  if (auto e = first.fields({"size", "id", "family", "design"}, {"part", "added"})) return *e;
  Result<SizeClass> size = first.size();
  if (!size) return std::move(size).error();
  // Not null, because fields() has already required `id`.
  const toml::node* id_node = table.get("id");
  const std::optional<std::int64_t> id = id_node->value_exact<std::int64_t>();
  if (!id_node->is_integer() || !id || *id < 1 || *id > kMaxId) {
    // A whole number out of range is quoted as it stands and anything else by its type: `id = 0`
    // gives "saw 0", `id = "7"` gives "saw a text".
    const std::string saw = id_node->is_integer() ? std::to_string(*id_node->value<std::int64_t>()) : type_name(*id_node);
    return first.fault_at("id", "expected a whole number from 1 to 999999999, saw " + saw);
  }
  Track t;
  t.size = *size;
  t.id = static_cast<std::int32_t>(*id);
  t.at = pos_of(table.source());
  const RowReader row(file, table, track_name(t.size, t.id));
  Result<std::string> family = row.text("family"), part = row.text("part"), design = row.text("design");
  Result<bool> added = row.flag("added");
  // The first fault in the order family, part, design is returned. All three are tested before any
  // is dereferenced below.
  for (const Result<std::string>* r : {&family, &part, &design})
    if (!*r) return r->error();
  if (!added) return std::move(added).error();
  const std::string size_name(size_class_name(t.size));
  // Looked up under the track's own size class, so a family that exists only for the other class
  // is not found.
  const auto it = parts.find({t.size, *family});
  if (it == parts.end()) {
    std::vector<std::string> keys;
    for (const auto& [k, p] : parts)
      if (k.first == t.size) keys.push_back(k.second);
    return row.fault_at("family", "expected one of " + quoted_list(keys) + ", saw \"" + *family + "\"");
  }
  const std::vector<std::string>& known = it->second;
  // Tests for the field and not for its text, so even `part = ""` is a fault in a family without
  // parts.
  if (known.empty() && table.contains("part")) {
    return row.fault_at("part", "the " + size_name + " family \"" + *family + "\" has no parts, saw \"" + *part + "\"");
  }
  // A missing `part` was read as empty text, which read_families never admits as a part name, so
  // this also makes the field compulsory in a family with parts.
  if (!known.empty() && std::find(known.begin(), known.end(), *part) == known.end()) {
    return row.fault_at("part", "expected one of " + quoted_list(known) + ", saw \"" + *part + "\"");
  }
  if (!within_tree(*design)) {
    return row.fault_at("design", "expected a file of the tree, from its root, saw \"" + *design + "\"");
  }
  // The texts are moved out only now, after the last check that may quote them in a fault.
  t.family = std::move(*family);
  t.part = std::move(*part);
  t.design = std::move(*design);
  t.added = *added;
  return t;
}

}  // namespace

// Ascending only because parse leaves `tracks` sorted by size, then ID; the filter keeps that
// order.
std::vector<std::int32_t> Manifest::ids(SizeClass size) const {
  std::vector<std::int32_t> some;
  for (const Track& t : tracks)
    if (t.size == size) some.push_back(t.id);
  return some;
}

// A binary search, so `tracks` must be in the order parse sorts them into. IDs are compared in 64
// bits, so a value too large for a track's ID is simply not found instead of being cut down to one
// that exists.
const Track* Manifest::find(SizeClass size, std::int64_t id) const {
  const auto it = std::lower_bound(tracks.begin(), tracks.end(), std::pair(size, id), [](const Track& t, const auto& key) {
    return std::pair<SizeClass, std::int64_t>(t.size, t.id) < key;
  });
  // lower_bound stops at the first row not below the key, which may be another track: with IDs 5
  // and 9, a search for 7 lands on 9.
  return it != tracks.end() && it->size == size && it->id == id ? &*it : nullptr;
}

Result<Manifest> parse(std::string_view text, std::string_view file) {
  toml::parse_result parsed = toml::parse(text, file);
  if (!parsed) {
    return Error{ErrorKind::syntax, "", pos_of(parsed.error().source()), std::string(parsed.error().description()),
                 std::string(file)};
  }
  const toml::table& top = parsed.table();
  for (const auto& [key, node] : top) {
    if (key != "tracks" && key != "families") {
      return Error{ErrorKind::invalid_value, "", pos_of(key.source()),
                   std::string(key.str()) + ": unknown field; the fields are tracks, families", std::string(file)};
    }
  }
  // Families come first whatever the order in the file, since read_track needs the finished parts
  // map. What goes into `m` is owned by it, so it outlives the parsed document.
  Manifest m;
  Result<const toml::array*> family_rows = rows_of(top, "families", file);
  if (!family_rows) return std::move(family_rows).error();
  Result<Parts> parts = read_families(**family_rows, file, m.groups);
  if (!parts) return std::move(parts).error();
  Result<const toml::array*> track_rows = rows_of(top, "tracks", file);
  if (!track_rows) return std::move(track_rows).error();
  for (const toml::node& node : **track_rows) {
    Result<Track> t = read_track(*node.as_table(), file, *parts);
    if (!t) return std::move(t).error();
    m.tracks.push_back(std::move(*t));
  }
  // Manifest::find and ids rely on this order, and it brings rows with the same size and ID side
  // by side for the check below.
  std::stable_sort(m.tracks.begin(), m.tracks.end(),
                   [](const Track& a, const Track& b) { return std::pair(a.size, a.id) < std::pair(b.size, b.id); });
  for (std::size_t k = 1; k < m.tracks.size(); ++k) {
    const Track& a = m.tracks[k - 1];
    const Track& b = m.tracks[k];
    if (a.size == b.size && a.id == b.id) {
      const Track& later = std::tie(a.at.line, a.at.column) < std::tie(b.at.line, b.at.column) ? b : a;
      const Track& earlier = &later == &a ? b : a;
      return Error{ErrorKind::invalid_value, "", later.at,
                   track_name(b.size, b.id) + ": stands twice (first on line " + std::to_string(earlier.at.line) + ")",
                   std::string(file)};
    }
  }
  return m;
}

Result<Manifest> read(const std::filesystem::path& root) {
  const std::filesystem::path path = root / std::string(kFile);
  std::error_code ec;
  // With `ec` given, a file system error makes this false instead of throwing, so it too ends as
  // not_found.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Error{ErrorKind::not_found, "", {}, "no track manifest under " + root.string() + ", so no designs",
                 std::string(kFile)};
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes, since streaming nothing marks
  // `text` as failed and not `in`; parse then reports the missing families.
  if (!in || in.bad()) {
    return Error{ErrorKind::io, "", {}, "cannot read the track manifest under " + root.string(), std::string(kFile)};
  }
  return parse(text.str());
}

namespace {

struct Kept {
  std::filesystem::path root;
  // Empty until the first reading. A failed reading is kept as well, so the error is handed out
  // again without going back to the disk.
  std::optional<Result<Manifest>> manifest;
  std::uint64_t serial = 0;
  // Readings replaced while the tool runs stay, so that what was made from one (a design's file name) stays valid.
  std::list<Result<Manifest>> retired;
};

Kept& kept() {
  static Kept k;
  return k;
}

}  // namespace

const Result<Manifest>& current() {
  Kept& k = kept();
  // Reads on the first call and whenever the design root differs from the one last read; a changed
  // file under the same root goes unnoticed until read_current_again.
  if (!k.manifest || k.root != design_root()) {
    k.root = design_root();
    k.manifest.emplace(read(k.root));
    ++k.serial;
  }
  return *k.manifest;
}

std::uint64_t current_serial() {
  // Called first so that a pending reading, such as after a change of root, is counted in the
  // number returned.
  current();
  return kept().serial;
}

const Result<Manifest>& read_current_again() {
  Kept& k = kept();
  // Must come before the reset, which would destroy the reading. A list does not relocate its
  // elements as it grows, so retired readings stay where they are.
  if (k.manifest) k.retired.push_back(std::move(*k.manifest));
  // Emptying the slot is what makes current() read again although the root is the same.
  k.manifest.reset();
  return current();
}

}  // namespace reef::authoring::manifest

/*
 * Turns the records of a toll module into a table of FishType values that is searched by kind
 * number. FishTypeTable::load has the loader read the module, and from_table walks its records in
 * module order, with fish_type_from checking each against kRules. The first fault ends that path
 * and no table is handed out; fish_table_problems walks the same records but goes on after a fault
 * and gathers one error for each bad record. A finished table is sorted by kind, which find relies
 * on.
 */
#include <reef/fish/fish_type_table.hpp>

#include <algorithm>
#include <functional>
#include <string>

#include "modules/excerpt.hpp"

namespace reef {
namespace {

// The first three take integers and differ in range: flag allows 0 and 1, not_negative allows 0
// and up, integer allows whatever as_integer yields. A field marked either keeps the kind it was
// written in.
enum class Type : std::uint8_t { flag, not_negative, integer, text, either };

// What fish_type_from demands of one field. The rows of kRules must stand in the order of the
// FishField enumerators, because rule() uses the enumerator's value as the index; a row out of
// place would check and store a value under the wrong field.
struct FieldRule {
  std::string_view name;
  Type type;
  bool required;
  std::string_view suffix;  // for file names; empty for other texts
};

// Indexed by FishField.
constexpr FieldRule kRules[kFishFieldCount] = {
    {"IF_BIG_FISH", Type::flag, true, {}},
    {"POINT_INFO", Type::text, true, {}},
    {"LIFE_GOLD_VALUE", Type::not_negative, true, {}},
    {"PLIST_NAME", Type::text, true, ".plist"},
    {"ANIM_NAME", Type::text, true, {}},
    {"FRAME_PREFIX", Type::either, true, {}},
    {"ROTATION", Type::integer, false, {}},
    {"SCALE", Type::integer, false, {}},
    {"BIT32", Type::integer, true, {}},
    {"MIN_FREE", Type::not_negative, true, {}},
    {"MAX_FREE", Type::not_negative, true, {}},
    {"SOUND_TYPE", Type::integer, true, {}},
    {"SPINE_JSON", Type::text, false, ".json"},
    {"SPINE_ATLAS", Type::text, false, ".atlas"},
    {"SPINE_ACTION_STAND", Type::text, false, {}},
    {"SPINE_ACTION_DIE", Type::text, false, {}},
};

constexpr const FieldRule& rule(FishField f) noexcept { return kRules[static_cast<std::size_t>(f)]; }

// Gives the start of a record's messages in the notation of the module: the key 56 becomes ["56"].
std::string key_path(std::string_view kind_key) { return "[\"" + excerpt(kind_key) + "\"]"; }

Error fish_error(std::string_view module, SourcePos pos, std::string message) {
  return Error{ErrorKind::invalid_value, std::string(module), pos, std::move(message)};
}

std::string_view expected_kind(Type type) noexcept {
  switch (type) {
    case Type::flag:
    case Type::not_negative:
    case Type::integer:
      return "an integer";
    case Type::text:
      return "a text";
    case Type::either:
      return "an integer or a text";
  }
  // Reached only by a value that is none of the enumerators, since the switch returns for all
  // five.
  return "a value";
}

// A kind key is the decimal text of a number that fits: "0", "56"; never "05", "-1", "+1" or " 1".
Result<std::int32_t> kind_from_key(const ConfigTable& record, std::string_view key) {
  // Refusals of a key point at the record, whose position is its opening brace; the key itself is
  // quoted in the message.
  const auto refuse = [&](std::string saw) {
    return fish_error(record.module_path(), record.pos(),
                      key_path(key) + ": expected a kind number as key (decimal digits, no sign or leading zero), saw " +
                          std::move(saw));
  };
  if (key.empty()) return refuse("an empty key");
  for (const char c : key) {
    if (c < '0' || c > '9') return refuse(c == ' ' ? std::string("a blank") : std::string("'") + c + "'");
  }
  // The single digit "0" passes. Refusing "03" keeps one spelling per number, so that "3" and "03"
  // cannot both stand for kind 3.
  if (key.size() > 1 && key.front() == '0') return refuse("a leading zero");
  // Two digit strings of equal length compare as text just as they do as numbers, so ten digits
  // can be tested without converting them: "2147483648" is greater at its last digit and is
  // refused. This must come before the loop below, which would otherwise overflow an int32_t.
  if (key.size() > 10 || (key.size() == 10 && key > "2147483647")) return refuse("a number beyond 2147483647");
  std::int32_t kind = 0;
  // For "56" kind goes from 0 to 5 and then to 5 * 10 + 6 = 56.
  for (const char c : key) kind = kind * 10 + (c - '0');
  return kind;
}

// Visits the keyed fields of a table in the order they stand in the module: problems then read top to bottom.
std::vector<ConfigTable::Field> in_module_order(const ConfigTable& table) {
  std::vector<ConfigTable::Field> fields;
  fields.reserve(table.keyed_size());
  for (std::size_t i = 0; i < table.keyed_size(); ++i) fields.push_back(table.field(i));
  // Line first, then column, so that two fields written on one line keep their order as well.
  std::sort(fields.begin(), fields.end(), [](const ConfigTable::Field& a, const ConfigTable::Field& b) {
    const SourcePos pa = a.value.pos(), pb = b.value.pos();
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return fields;
}

// The first problem of a fish type table as a whole (a positional value, a module that is not a table of records);
// record problems are reported by the callers.
std::optional<Error> table_problem(const ConfigTable& table) {
  // Reports the first positional value only, even if more follow.
  if (table.size() != 0) {
    const ConfigValue v = *table.at(1);
    return fish_error(table.module_path(), v.pos(),
                      "expected records under kind keys such as [\"0\"], saw a positional " +
                          std::string(kind_name(v.kind())));
  }
  return std::nullopt;
}

// Calls `each` for every record in module order with the record's FishType or its error; stops when it returns
// false.
void for_each_record(const ConfigTable& table, const std::function<bool(Result<FishType>)>& each) {
  for (const ConfigTable::Field& f : in_module_order(table)) {
    const auto record = f.value.as_table();
    // A value that is not a table is reported as such before its key is looked at; the key is
    // checked in fish_type_from, which needs a record.
    if (!record) {
      if (!each(fish_error(table.module_path(), f.value.pos(),
                           key_path(f.key) + ": expected a record (a table), saw " +
                               std::string(kind_name(f.value.kind()))))) {
        return;
      }
      continue;
    }
    if (!each(fish_type_from(*record, f.key))) return;
  }
}

// Every problem of the table, in module order, appended to `problems`.
void collect_problems(const ConfigTable& table, std::vector<Error>& problems) {
  // Unlike read_records, this goes on to the records after a positional value was found, so that
  // error comes first in the list wherever the value stands in the module.
  if (std::optional<Error> e = table_problem(table)) problems.push_back(*std::move(e));
  for_each_record(table, [&](Result<FishType> fish) {
    if (!fish) problems.push_back(std::move(fish).error());
    // Returning true keeps the walk going after a bad record. fish_type_from stops at a record's
    // first fault, so a record adds one error at most.
    return true;
  });
}

}  // namespace

std::string_view fish_field_name(FishField field) noexcept { return rule(field).name; }

bool fish_field_required(FishField field) noexcept { return rule(field).required; }

// A prefix written as the integer 3 gives "3"; one written as text comes back unchanged.
std::string FishType::frame_prefix_text() const {
  const FishValue& v = frame_prefix();
  if (const auto* n = std::get_if<std::int32_t>(&v)) return std::to_string(*n);
  return std::get<std::string>(v);
}

// Precondition: the rule of f stores an integer. fish_type_from then put an int32_t there, so
// get_if finds it whenever the field is present, and nullopt means absent, not 0.
std::optional<std::int32_t> FishType::optional_integer(FishField f) const noexcept {
  const FishValue* v = field(f);
  if (v == nullptr) return std::nullopt;
  return *std::get_if<std::int32_t>(v);
}

// Precondition: the rule of f stores a text. The view points into this FishType's own string and
// must not outlive it.
std::optional<std::string_view> FishType::optional_text(FishField f) const noexcept {
  const FishValue* v = field(f);
  if (v == nullptr) return std::nullopt;
  return std::string_view(*std::get_if<std::string>(v));
}

// Checks go from the outside in: the key, stray positional values, unknown names, then each field
// against its rule, and last the rules that need several fields. The later steps read required
// fields without testing for them, which holds only because the field loop has already returned an
// error for a missing one.
Result<FishType> fish_type_from(const ConfigTable& record, std::string_view kind_key) {
  const std::string_view module = record.module_path();
  const std::string path = key_path(kind_key);
  Result<std::int32_t> kind = kind_from_key(record, kind_key);
  if (!kind) return std::move(kind).error();

  if (record.size() != 0) {
    const ConfigValue v = *record.at(1);
    return fish_error(module, v.pos(),
                      path + ": expected named fields only, saw a positional " + std::string(kind_name(v.kind())));
  }
  // A misspelt optional field would otherwise read as absent without a word.
  for (const ConfigTable::Field& f : in_module_order(record)) {
    const bool known = std::any_of(std::begin(kRules), std::end(kRules), [&](const FieldRule& r) { return r.name == f.key; });
    if (!known) {
      return fish_error(module, f.value.pos(), path + ": expected one of the sixteen fish fields, saw the field '" +
                                                   excerpt(f.key) + "'");
    }
  }

  FishType fish;
  fish.kind_ = *kind;
  // Faults inside a record surface in the order of kFishFields, not in the order in which the
  // module writes the fields.
  for (const FishField field : kFishFields) {
    const FieldRule& r = rule(field);
    const std::string where = path + "." + std::string(r.name);
    const std::optional<ConfigValue> v = record.find(r.name);
    if (!v) {
      // With no value to point at, the error takes the position of the record.
      if (r.required) {
        return fish_error(module, record.pos(), where + ": expected " + std::string(expected_kind(r.type)) +
                                                    ", saw no such field (every record holds it)");
      }
      continue;
    }
    const auto wrong_kind = [&] {
      return fish_error(module, v->pos(), where + ": expected " + std::string(expected_kind(r.type)) + ", saw " +
                                              std::string(kind_name(v->kind())));
    };
    // An either field holding anything but text goes on to the integer branch; a table there fails
    // as_integer and is reported as 'expected an integer or a text'.
    if (r.type == Type::text || (r.type == Type::either && v->kind() == ConfigValue::Kind::text)) {
      const auto text = v->as_text();
      if (!text) return wrong_kind();
      // The size test refuses a bare suffix: ".json" ends in ".json" but leaves no name before it.
      if (!r.suffix.empty() && (text->size() <= r.suffix.size() || !text->ends_with(r.suffix))) {
        return fish_error(module, v->pos(), where + ": expected a file name ending in \"" + std::string(r.suffix) +
                                                "\", saw \"" + excerpt(*text) + "\"");
      }
      fish.fields_[static_cast<std::size_t>(field)] = FishValue(std::string(*text));
      continue;
    }
    const auto n = v->as_integer();
    if (!n) return wrong_kind();
    if (r.type == Type::flag && *n != 0 && *n != 1) {
      return fish_error(module, v->pos(), where + ": expected the flag 0 or 1, saw " + std::to_string(*n));
    }
    if (r.type == Type::not_negative && *n < 0) {
      return fish_error(module, v->pos(), where + ": expected 0 or more, saw " + std::to_string(*n));
    }
    fish.fields_[static_cast<std::size_t>(field)] = FishValue(*n);
  }

  // Equal bounds are allowed, as in a record with 0 and 0. Both fields are required, so the loop
  // above has filled them.
  if (fish.max_free() < fish.min_free()) {
    return fish_error(module, record.find("MAX_FREE")->pos(),
                      path + ".MAX_FREE: expected at least MIN_FREE (" + std::to_string(fish.min_free()) + "), saw " +
                          std::to_string(fish.max_free()));
  }

  const ConfigValue info = *record.find("POINT_INFO");
  Result<std::vector<HitCircle>> circles = parse_point_info(fish.point_info());
  if (!circles) {
    // The text stands on one line after its opening quote: the parser's column 1 is the column after the quote.
    const Error& e = circles.error();
    // With the opening quote at column 18 and the parser's fault at column 9, just past the end of
    // an eight-character text, the error points at column 27.
    const SourcePos at{info.pos().line, info.pos().column + e.pos.column};
    return fish_error(module, at, path + ".POINT_INFO " + e.message);
  }
  fish.hit_circles_ = std::move(circles).value();
  return fish;
}

// Toll 12 gives a path ending in /toll12_fish. The number is not checked here; load refuses 0 and
// below.
std::string fish_table_module_path(std::int32_t toll) {
  std::string path(kTollFolder);
  path += "/toll";
  path += std::to_string(toll);
  path += "_fish";
  return path;
}

Result<FishTypeTable> FishTypeTable::load(ModuleLoader& loader, std::int32_t toll) {
  const std::string path = fish_table_module_path(toll);
  // Refused before the loader is asked for anything. The path is built first so that the error can
  // still name a module.
  if (toll <= 0) {
    return Error{ErrorKind::not_found, path, {}, "expected a toll number of 1 or more, saw " + std::to_string(toll)};
  }
  return loader.load_as(path, [&path](const ModuleResult& module) -> Result<FishTypeTable> {
    // A module either returns a table or sets a global, and a toll table must come by 'return';
    // the position is that of the table given to the global.
    if (!module.returned()) {
      const ModuleResult::Global& g = module.globals().front();  // the global-assignment form sets one
      return Error{ErrorKind::invalid_value, path, g.table.pos(),
                   "expected a table handed back by 'return', saw a module that sets the global '" +
                       std::string(g.name) + "'"};
    }
    return from_table(*module.returned());
  });
}

Result<FishTypeTable> FishTypeTable::from_table(const ConfigTable& table) {
  return without_bad_alloc(table.module_path(), [&] { return read_records(table); });
}

// All or nothing: the first fault found is returned and the records read so far are dropped.
Result<FishTypeTable> FishTypeTable::read_records(const ConfigTable& table) {
  if (std::optional<Error> e = table_problem(table)) return *std::move(e);
  FishTypeTable out;
  out.module_path_ = std::string(table.module_path());
  out.kinds_.reserve(table.keyed_size());
  std::optional<Error> failed;
  for_each_record(table, [&](Result<FishType> fish) {
    if (!fish) {
      failed = std::move(fish).error();
      return false;
    }
    out.kinds_.push_back(std::move(fish).value());
    return true;
  });
  if (failed) return *std::move(failed);
  // The records arrived in module order; find needs them ascending by kind.
  std::sort(out.kinds_.begin(), out.kinds_.end(),
            [](const FishType& a, const FishType& b) { return a.kind() < b.kind(); });
  return out;
}

// Takes 64 bits so that a large number is compared as it is: 4294967296 cut down to 32 bits would
// become 0 and match kind 0. The pointer leads into this table and lasts no longer than it does.
// An unknown kind gives nullptr.
const FishType* FishTypeTable::find(std::int64_t kind) const noexcept {
  const auto it = std::lower_bound(kinds_.begin(), kinds_.end(), kind,
                                   [](const FishType& f, std::int64_t k) { return f.kind() < k; });
  if (it == kinds_.end() || it->kind() != kind) return nullptr;
  return &*it;
}

std::vector<Error> fish_table_problems(const ConfigTable& table) {
  std::vector<Error> problems;
  try {
    collect_problems(table, problems);
  } catch (const std::bad_alloc&) {
    // A list cut short by lack of memory could pass for the whole one, so it is replaced by a
    // single out_of_memory error. Clearing it first also gives memory back before that error is
    // built.
    problems.clear();
    problems.shrink_to_fit();
    problems.push_back(Error{ErrorKind::out_of_memory, std::string(table.module_path()), {}, "out of memory"});
  }
  return problems;
}

}  // namespace reef

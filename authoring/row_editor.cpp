#include "authoring/row_editor.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "authoring/design_data.hpp"
#include "authoring/file_text.hpp"
#include "authoring/registry.hpp"
#include "authoring/writer.hpp"

namespace reef::authoring {
namespace {

namespace fs = std::filesystem;

// While it lives, the design files read as the texts it is given; then they read from the disk again, and nothing
// built from those texts is kept.
class RowsInMemory {
 public:
  explicit RowsInMemory(const fs::path& root) : root_before_(design_root()) {
    set_design_root(root);
    forget_design_reads();  // a file changed on disk since it was read is read again
    forget_built_tracks();
  }
  ~RowsInMemory() {
    clear_design_texts();
    forget_built_tracks();
    set_design_root(root_before_);
  }
  RowsInMemory(const RowsInMemory&) = delete;
  RowsInMemory& operator=(const RowsInMemory&) = delete;

  void read_as(const std::string& file, std::string text) {
    set_design_text(file, std::move(text));
    forget_built_tracks();
  }

 private:
  fs::path root_before_;
};

FieldError row_error(Error e) { return FieldError{"", std::move(e)}; }

Result<std::string> file_text(const fs::path& root, const std::string& file) {
  std::optional<std::string> text = regular_file_text(root / file);
  if (!text) return Error{ErrorKind::io, "", {}, "expected a design file to read, saw none under " + root.string(), file};
  return std::move(*text);
}

// The design file of a track whose design is a row of data.
Result<std::string> design_file(SizeClass size, std::int32_t id) {
  for (const DesignEntry& e : designs(size)) {
    if (e.id != id) continue;
    const std::string_view file = e.file;
    if (file.size() > 5 && file.substr(file.size() - 5) == ".toml") return std::string(file);
    return Error{ErrorKind::invalid_value, track_name(size, id), {},
                 track_name(size, id) + ": expected a design that is a row of data, saw one laid out in C++"};
  }
  return Error{ErrorKind::not_found, track_name(size, id), {}, track_name(size, id) + ": expected a design, saw none"};
}

// A row as it stands in `text`: its family's fields are those the design reader read the file with, so the track is
// laid first (from `text`) for the reader to have read it.
Result<DesignRow> row_in(SizeClass size, std::int32_t id, const std::string& file, const std::string& text,
                         RowsInMemory& memory) {
  memory.read_as(file, text);
  (void)built_track(size, id);
  const DataRows* rows = kept_rows(file);
  if (rows == nullptr) {
    return Error{ErrorKind::invalid_value, track_name(size, id), {},
                 track_name(size, id) + ": expected its design to read its row, saw it read none", file};
  }
  Result<RowText> located = locate_row(text, file, rows->rows_key, rows->fields, id);
  if (!located) return located.error();
  DesignRow out{size, id, file, std::move(*located), {}};
  out.text = text.substr(out.row.span.begin, out.row.span.end - out.row.span.begin);
  return out;
}

TrackMeasures measures_of(std::span<const TrackPoint> records) {
  TrackMeasures m;
  m.records = static_cast<std::int32_t>(records.size());
  for (std::size_t k = 1; k < records.size(); ++k) {
    m.length += std::hypot(records[k].x - records[k - 1].x, records[k].y - records[k - 1].y);
  }
  if (!records.empty()) m.end = records.back();
  return m;
}

TrackChange change_of(std::span<const TrackPoint> before, std::span<const TrackPoint> after) {
  TrackChange change{measures_of(before), measures_of(after), 0};
  const std::size_t common = std::min(before.size(), after.size());
  const auto differs = [](const TrackPoint& a, const TrackPoint& b) {
    return a.x != b.x || a.y != b.y || a.rotation != b.rotation || a.aux != b.aux;
  };
  for (std::size_t k = 0; k < common; ++k) {
    if (differs(before[k], after[k])) {
      change.first_moved = static_cast<std::int32_t>(k + 1);
      return change;
    }
  }
  if (before.size() != after.size()) change.first_moved = static_cast<std::int32_t>(common + 1);
  return change;
}

// The error of laying the changed row, at the field it is said at.
FieldError laying_error(Error e, const DesignRow& changed) {
  std::string field;
  if (e.file == changed.file && e.pos.line != 0) field = field_at(changed.row, e.pos);
  return FieldError{std::move(field), std::move(e)};
}

// The row with `changes`, laid in memory: the changed file's text and the track, or the error.
struct Laid {
  DesignRow row;
  std::string text;
  std::vector<TrackPoint> records;
};

FieldResult<Laid> lay_changed(const DesignRow& saved, const std::string& text, const FieldChanges& changes,
                              RowsInMemory& memory) {
  const DataRows* rows = kept_rows(saved.file);
  if (rows == nullptr) return row_error(Error{ErrorKind::invalid_value, "", {}, "the row was not read", saved.file});
  const std::string rows_key = rows->rows_key;  // a copy: reading the changed text drops the kept rows
  const std::span<const FieldSpec> fields = rows->fields;
  FieldResult<std::string> changed = with_changes(text, saved.file, rows_key, fields, saved.id, changes);
  if (!changed) return changed.error();
  memory.read_as(saved.file, *changed);
  Result<RowText> located = locate_row(*changed, saved.file, rows_key, fields, saved.id);
  if (!located) return row_error(located.error());
  Laid laid{DesignRow{saved.size, saved.id, saved.file, std::move(*located), {}}, std::move(*changed), {}};
  laid.row.text = laid.text.substr(laid.row.row.span.begin, laid.row.row.span.end - laid.row.row.span.begin);
  Result<std::vector<TrackPoint>> built = built_track(saved.size, saved.id);
  if (!built) return laying_error(built.error(), laid.row);
  laid.records = std::move(*built);
  return laid;
}

// A track's design file and its text as it stands now.
struct DesignText {
  std::string file;
  std::string text;
};

Result<DesignText> design_text(const fs::path& root, SizeClass size, std::int32_t id) {
  Result<std::string> file = design_file(size, id);
  if (!file) return file.error();
  Result<std::string> text = file_text(root, *file);
  if (!text) return text.error();
  return DesignText{std::move(*file), std::move(*text)};
}

}  // namespace

RowEditor::RowEditor(std::filesystem::path root, WholeFileWriter write) : root_(std::move(root)), write_(std::move(write)) {}

FieldResult<DesignRow> RowEditor::row(SizeClass size, std::int32_t id) {
  const Result<DesignText> design = design_text(root_, size, id);
  if (!design) return row_error(design.error());
  RowsInMemory memory(root_);
  Result<DesignRow> row = row_in(size, id, design->file, design->text, memory);
  if (!row) return row_error(row.error());
  return std::move(*row);
}

FieldResult<AppliedRow> RowEditor::apply(SizeClass size, std::int32_t id, const FieldChanges& changes) {
  const Result<DesignText> design = design_text(root_, size, id);
  if (!design) return row_error(design.error());
  RowsInMemory memory(root_);
  Result<DesignRow> saved = row_in(size, id, design->file, design->text, memory);
  if (!saved) return row_error(saved.error());
  const Result<std::vector<TrackPoint>> before = built_track(size, id);
  FieldResult<Laid> laid = lay_changed(*saved, design->text, changes, memory);
  if (!laid) return laid.error();
  // The facts are stated afresh, reading the changed row, and relate the track to the others as laid with it.
  const std::vector<Facts> facts = registered_facts(size, id);
  const TrackSource others = [](SizeClass s, std::int32_t other) -> std::optional<std::vector<TrackPoint>> {
    Result<std::vector<TrackPoint>> built = built_track(s, other);
    if (!built) return std::nullopt;
    return std::move(*built);
  };
  AppliedRow out{std::move(laid->row), std::move(laid->records), {}, {}};
  out.notes = track_notes(size, id, out.records, facts, others);
  out.change = change_of(before ? std::span<const TrackPoint>(*before) : std::span<const TrackPoint>(), out.records);
  return out;
}

FieldResult<SavedRow> RowEditor::save(SizeClass size, std::int32_t id, const FieldChanges& changes) {
  const Result<DesignText> design = design_text(root_, size, id);
  if (!design) return row_error(design.error());
  std::string changed;
  {
    RowsInMemory memory(root_);
    Result<DesignRow> saved = row_in(size, id, design->file, design->text, memory);
    if (!saved) return row_error(saved.error());
    FieldResult<Laid> laid = lay_changed(*saved, design->text, changes, memory);
    if (!laid) return laid.error();
    changed = std::move(laid->text);
  }
  FieldResult<SavedRow> written = write_design(size, id, design->file, design->text, changed);
  if (written) written->undo_depth = undo_.size();
  return written;
}

FieldResult<SavedRow> RowEditor::undo() {
  if (undo_.empty()) return row_error(Error{ErrorKind::not_found, "", {}, "nothing saved to undo"});
  const Saved& last = undo_.back();
  const Result<std::string> now = file_text(root_, last.file);
  if (!now) return row_error(now.error());
  if (*now != last.after) {
    return row_error(Error{ErrorKind::invalid_value, "", {},
                           "changed on disk since the last save: not undone, so that the change is not lost",
                           last.file});
  }
  const Saved undone = last;
  undo_.pop_back();
  FieldResult<SavedRow> written = write_design(undone.size, undone.id, undone.file, undone.after, undone.before);
  if (!written) {
    undo_.push_back(undone);  // the file stands as saved: the save can still be gone back on
    return written;
  }
  undo_.pop_back();  // writing the file back is no save of its own
  written->undo_depth = undo_.size();
  return written;
}

FieldResult<SavedRow> RowEditor::write_design(SizeClass size, std::int32_t id, const std::string& file,
                                              const std::string& before, const std::string& after) {
  if (const Status wrote = write_(root_ / file, after); !wrote) return row_error(wrote.error());
  undo_.push_back({size, id, file, before, after});
  SavedRow out{size, id, file, {}, {}, 0};
  // Any track may be laid from another's records: the first time every track is laid, which notes which are laid
  // from which and which read what; after that the tracks made from the file.
  std::vector<DesignEntry> todo = designs();
  if (laid_from_known_) {
    const std::vector<std::pair<SizeClass, std::int32_t>> made = forget_tracks_made_from(file);
    std::erase_if(todo, [&made](const DesignEntry& e) {
      return std::find(made.begin(), made.end(), std::pair(e.size, e.id)) == made.end();
    });
  }
  RowsInMemory memory(root_);
  laid_from_known_ = true;
  for (const DesignEntry& e : todo) {
    Result<std::string> module = generated_module(e.size, e.id);
    if (!module) {
      out.problems.push_back(module.error());
      continue;
    }
    const fs::path path = track_file(root_, e.size, e.id);
    if (regular_file_text(path) == *module) continue;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (const Status wrote = write_(path, *module); !wrote) {
      out.problems.push_back(wrote.error());
      continue;
    }
    out.modules.push_back(fs::relative(path, root_, ec).generic_string());
  }
  return out;
}

}  // namespace reef::authoring

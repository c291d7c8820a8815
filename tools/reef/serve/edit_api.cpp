/*
 * Answers the four calls of an edit form: show a row, try changes, save them, undo the last save.
 * Apply and save first go through changes_of, which checks the body against the row's fields and
 * turns JSON into FieldChanges; the RowEditor in the call's context then does the work, and its
 * result is turned back into JSON. Each handler holds the authoring lock from before it uses the
 * editor until it has answered. A fault is answered where it is found, and the handler then
 * returns without a second answer.
 */
#include "tools/reef/serve/edit_api.hpp"

#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "authoring/row_editor.hpp"
#include "tools/reef/serve/design_api.hpp"

namespace reef::serve {
namespace {

using authoring::FieldSpec;
using authoring::FieldValue;
using Kind = FieldSpec::Kind;

// Bytes that are not valid UTF-8 come out as replacement characters; by default dump would throw
// on them.
std::string dumped(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

nlohmann::json point_json(const authoring::DataPoint& p) { return nlohmann::json::array({p.x, p.y}); }

nlohmann::json value_json(const FieldSpec& spec, const FieldValue& v) {
  // The value's own kind decides the form, not the field's: a number field that names an unknown
  // comes out as text. The field's kind only tells a single point, [3, 4], from a list with one
  // point, [[3, 4]].
  switch (v.kind) {
    case FieldValue::Kind::flag:
      return v.flag;
    case FieldValue::Kind::word:
      return v.word;
    case FieldValue::Kind::numbers:
      return v.numbers;
    case FieldValue::Kind::points: {
      if (spec.kind == Kind::point) return v.points.empty() ? nlohmann::json(nullptr) : point_json(v.points.front());
      nlohmann::json list = nlohmann::json::array();
      for (const authoring::DataPoint& p : v.points) list.push_back(point_json(p));
      return list;
    }
    case FieldValue::Kind::number:
      return v.number;
  }
  return nullptr;
}

nlohmann::json form_json(const authoring::DesignRow& row, std::size_t undo_depth) {
  nlohmann::json fields = nlohmann::json::array();
  for (const authoring::RowField& f : row.row.fields) {
    // fields_json takes a span, so a span of one is made over the spec and its only entry taken;
    // the form's field is that description with the row's own path and value added.
    nlohmann::json one = fields_json({f.spec, 1})[0];
    one["path"] = f.path;
    one["piece"] = f.piece;
    one["present"] = f.present;
    one["value"] = value_json(*f.spec, f.value);
    fields.push_back(std::move(one));
  }
  return {{"size", size_class_name(row.size)},
          {"id", row.id},
          {"file", row.file},
          {"line", row.row.span.at.line},
          {"column", row.row.span.at.column},
          {"text", row.text},
          {"fields", std::move(fields)},
          {"undo", undo_depth}};
}

// The error of a row and where it is: 400 when it is at a field (a value refused), 422 when the row as a whole
// cannot be laid, 404 when there is no row, 409 when the file changed under a save.
void answer_row_error(Call& call, const authoring::FieldError& e, int status = 0) {
  // Zero means the status follows from the error. A named field comes first, so even a not_found
  // error at a field is 400; answer_undo passes 409 for whatever the editor's undo fails on.
  if (status == 0) {
    status = !e.field.empty() ? 400 : e.error.kind == ErrorKind::not_found ? 404 : 422;
  }
  nlohmann::json body{{"error", e.error.to_string()}, {"message", e.error.message}};
  if (!e.field.empty()) body["field"] = e.field;
  if (!e.error.file.empty()) body["file"] = e.error.file;
  if (e.error.pos.line != 0) {
    body["line"] = e.error.pos.line;
    body["column"] = e.error.pos.column;
  }
  answer_json(call, status, dumped(body));
}

// A value of the body for `spec`, or why it is none: the kind is checked here, the range by the design reader.
std::optional<FieldValue> value_of(const nlohmann::json& j, const FieldSpec& spec, std::string& why) {
  // The number case below sets no kind, so it counts on a new FieldValue being a number. The cases
  // that break out take their message from the end of the function; those with their own message
  // return at once.
  FieldValue v;
  const auto is_point = [](const nlohmann::json& p) {
    return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
  };
  const auto point = [](const nlohmann::json& p) {
    return authoring::DataPoint{p[0].get<double>(), p[1].get<double>()};
  };
  switch (spec.kind) {
    case Kind::whole:
    case Kind::number:
      if (j.is_number()) {
        v.number = j.get<double>();
        return v;
      }
      if (j.is_string()) {  // a fitted piece's number may name an unknown instead
        // The text is not looked at here: "80" in quotes becomes the word 80, not the number.
        v.kind = FieldValue::Kind::word;
        v.word = j.get<std::string>();
        return v;
      }
      why = "expected a number";
      return std::nullopt;
    case Kind::flag:
      if (!j.is_boolean()) break;
      v.kind = FieldValue::Kind::flag;
      v.flag = j.get<bool>();
      return v;
    case Kind::word:
    case Kind::name:
      if (!j.is_string()) break;
      v.kind = FieldValue::Kind::word;
      v.word = j.get<std::string>();
      return v;
    case Kind::point:
      if (!is_point(j)) {
        why = "expected a point [x, y]";
        return std::nullopt;
      }
      v.kind = FieldValue::Kind::points;
      v.points.push_back(point(j));
      return v;
    case Kind::points:
      if (!j.is_array()) break;
      v.kind = FieldValue::Kind::points;
      for (const nlohmann::json& p : j) {
        if (!is_point(p)) {
          why = "expected points [[x, y], ...]";
          return std::nullopt;
        }
        v.points.push_back(point(p));
      }
      return v;
    case Kind::wholes:
      if (!j.is_array()) break;
      v.kind = FieldValue::Kind::numbers;
      for (const nlohmann::json& n : j) {
        if (!n.is_number()) {
          why = "expected whole numbers [n, ...]";
          return std::nullopt;
        }
        v.numbers.push_back(n.get<double>());
      }
      return v;
    case Kind::pieces:
      why = "expected a field of a piece (pieces[2].by), not the list itself";
      return std::nullopt;
  }
  why = spec.kind == Kind::flag     ? "expected true or false"
        : spec.kind == Kind::points ? "expected points [[x, y], ...]"
        : spec.kind == Kind::wholes ? "expected whole numbers [n, ...]"
                                    : "expected a text";
  return std::nullopt;
}

// The body's changes, each checked against the row's fields; a fault answers the call and gives none.
std::optional<authoring::FieldChanges> changes_of(Call& call, authoring::RowEditor& editor) {
  const RouteMatch& m = call.verdict.match;
  const nlohmann::json& body = call.verdict.body;
  // find gives end() on a body that is not an object, so an array or a bare number is answered
  // with 400 as well.
  const auto fields = body.find("fields");
  if (fields == body.end() || !fields->is_object()) {
    answer_error(call, 400, "fields: expected an object of the fields to change, {\"straight\": 80}", "fields");
    return std::nullopt;
  }
  for (const auto& item : body.items()) {
    if (item.key() != "fields") {
      answer_error(call, 400, item.key() + ": unknown; the body holds only \"fields\"", item.key());
      return std::nullopt;
    }
  }
  // The row is read for its list of fields. The callers hold the authoring lock from here until
  // apply or save, so the row checked is the row changed.
  authoring::FieldResult<authoring::DesignRow> row = editor.row(*m.size, m.id);
  if (!row) {
    answer_row_error(call, row.error());
    return std::nullopt;
  }
  // All or nothing: the first bad field answers the call and drops the changes gathered so far.
  // For {"pieces[2].by": -6} the path is looked up as it stands, its spec says what kind is
  // wanted, and -6 is kept under that path. An empty fields object passes and gives an empty set
  // of changes, which is not the nullopt of a fault.
  authoring::FieldChanges changes;
  for (const auto& item : fields->items()) {
    const std::string& path = item.key();
    const nlohmann::json& value = item.value();
    const auto f = std::find_if(row->row.fields.begin(), row->row.fields.end(),
                                [&path](const authoring::RowField& r) { return r.path == path; });
    if (f == row->row.fields.end()) {
      answer_error(call, 400, path + ": the row has no such field", path);
      return std::nullopt;
    }
    std::string why;
    std::optional<FieldValue> v = value_of(value, *f->spec, why);
    if (!v) {
      answer_error(call, 400, path + ": " + why, path);
      return std::nullopt;
    }
    changes.emplace(path, std::move(*v));
  }
  return changes;
}

nlohmann::json measures_json(const authoring::TrackMeasures& m) {
  // The length is rounded to one decimal: 123.456 becomes 1234.56, then 1235, then 123.5.
  return {{"records", m.records},
          {"length", std::round(m.length * 10) / 10},
          {"end", nlohmann::json::array({m.end.x, m.end.y, m.end.rotation})}};
}

nlohmann::json applied_json(const authoring::AppliedRow& a, std::size_t undo_depth) {
  // Three parallel arrays: entry i of x, y and r belongs to record i.
  nlohmann::json x = nlohmann::json::array(), y = nlohmann::json::array(), r = nlohmann::json::array();
  for (const TrackPoint& p : a.records) {
    x.push_back(p.x);
    y.push_back(p.y);
    r.push_back(p.rotation);
  }
  nlohmann::json lint = nlohmann::json::array();
  for (const authoring::Finding& f : a.notes.findings)
    lint.push_back({{"record", f.record}, {"rule", f.rule}, {"message", f.message}, {"more", f.more}});
  nlohmann::json facts = nlohmann::json::array();
  for (const authoring::FactOutcome& f : a.notes.facts)
    facts.push_back({{"says", f.says}, {"held", f.held}, {"found", f.found}, {"record", f.record}, {"file", f.file}});
  return {{"row", form_json(a.row, undo_depth)},
          {"records", {{"x", std::move(x)}, {"y", std::move(y)}, {"r", std::move(r)}}},
          {"lint", std::move(lint)},
          {"facts", std::move(facts)},
          {"change",
           {{"before", measures_json(a.change.before)},
            {"after", measures_json(a.change.after)},
            {"first_moved", a.change.first_moved}}}};
}

nlohmann::json saved_json(const authoring::SavedRow& s) {
  // Problems travel in a result that succeeded, so a save or undo that lists some is still
  // answered with 200.
  nlohmann::json problems = nlohmann::json::array();
  for (const Error& e : s.problems) problems.push_back(e.to_string());
  return {{"size", size_class_name(s.size)},
          {"id", s.id},
          {"file", s.file},
          {"modules", s.modules},
          {"problems", problems},
          {"undo", s.undo_depth}};
}

}  // namespace

void answer_row(Call& call) {
  const RouteMatch& m = call.verdict.match;
  std::lock_guard lock(call.context.workbench.authoring());
  authoring::FieldResult<authoring::DesignRow> row = call.context.rows.row(*m.size, m.id);
  call.timing.mark("row");
  if (!row) return answer_row_error(call, row.error());
  answer_json(call, 200, dumped(form_json(*row, call.context.rows.undo_depth())));
}

void answer_apply(Call& call) {
  const RouteMatch& m = call.verdict.match;
  std::lock_guard lock(call.context.workbench.authoring());
  const std::optional<authoring::FieldChanges> changes = changes_of(call, call.context.rows);
  if (!changes) return;
  authoring::FieldResult<authoring::AppliedRow> applied = call.context.rows.apply(*m.size, m.id, *changes);
  call.timing.mark("apply");
  if (!applied) return answer_row_error(call, applied.error());
  answer_json(call, 200, dumped(applied_json(*applied, call.context.rows.undo_depth())));
}

void answer_save(Call& call) {
  const RouteMatch& m = call.verdict.match;
  std::lock_guard lock(call.context.workbench.authoring());
  const std::optional<authoring::FieldChanges> changes = changes_of(call, call.context.rows);
  if (!changes) return;
  // The changes come from this call's body; nothing here carries over from an earlier apply, so
  // the form sends them all again.
  authoring::FieldResult<authoring::SavedRow> saved = call.context.rows.save(*m.size, m.id, *changes);
  call.timing.mark("save");
  if (!saved) return answer_row_error(call, saved.error());
  answer_json(call, 200, dumped(saved_json(*saved)));
}

void answer_undo(Call& call) {
  // Checked before the lock is taken, so a refused body does not wait for other work.
  if (!call.verdict.body.empty()) return answer_error(call, 400, "undo takes an empty object, {}");
  std::lock_guard lock(call.context.workbench.authoring());
  // No size or id goes in: the editor's last save is undone, whichever track it was for, and the
  // answer names the track.
  authoring::FieldResult<authoring::SavedRow> undone = call.context.rows.undo();
  call.timing.mark("undo");
  if (!undone) {
    return answer_row_error(call, undone.error(), 409);  // nothing saved, or the file changed since
  }
  answer_json(call, 200, dumped(saved_json(*undone)));
}

}  // namespace reef::serve

/*
 * Turns a track's design into the JSON that a form is drawn from. answer_design takes the
 * authoring lock and calls design_json, which finds the track in the manifest, builds it, and then
 * describes its row with values_json for the values and fields_json for what may be filled in.
 * Both of these call themselves for pieces, which hold fields of their own. A fault in the track
 * goes into the answer's error entry, and the answer is still 200.
 */
#include "tools/reef/serve/design_api.hpp"

#include <algorithm>
#include <mutex>

#include "authoring/design_data.hpp"
#include "authoring/registry.hpp"
#include "authoring/track_manifest.hpp"

namespace reef::serve {
namespace {

using authoring::FieldSpec;

// fields_json indexes this with the numeric value of FieldSpec::Kind, so the order must be that of
// the enum.
constexpr std::string_view kKindNames[] = {"whole",  "number", "flag",   "word", "point",
                                           "points", "pieces", "wholes", "name"};

const authoring::manifest::Track* manifest_row(SizeClass size, std::int32_t id) {
  // A manifest that could not be read gives null, just as an unknown track does.
  const Result<authoring::manifest::Manifest>& manifest = authoring::manifest::current();
  return manifest ? manifest->find(size, id) : nullptr;
}

}  // namespace

nlohmann::json values_json(const authoring::DataValues& values, bool places) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, v] : values.numbers) out[name] = v;
  for (const auto& [name, points] : values.points) {
    nlohmann::json list = nlohmann::json::array();
    for (const authoring::DataPoint& p : points) list.push_back({p.x, p.y});
    out[name] = std::move(list);
  }
  for (const auto& [name, pieces] : values.pieces) {
    nlohmann::json list = nlohmann::json::array();
    for (const authoring::DataPiece& piece : pieces) {
      nlohmann::json one = values_json(piece.values, places);
      // Set after the piece's values, so a value that had one of these names would be overwritten.
      one["piece"] = piece.name;
      if (places) {
        one["line"] = piece.at.line;
        one["column"] = piece.at.column;
      }
      list.push_back(std::move(one));
    }
    out[name] = std::move(list);
  }
  return out;
}

nlohmann::json fields_json(std::span<const FieldSpec> fields) {
  nlohmann::json out = nlohmann::json::array();
  for (const FieldSpec& f : fields) {
    nlohmann::json one{{"name", f.name},
                       {"kind", kKindNames[static_cast<std::size_t>(f.kind)]},
                       {"required", f.required},
                       {"unit", f.unit}};
    switch (f.kind) {
      case FieldSpec::Kind::whole:
      case FieldSpec::Kind::number:
      case FieldSpec::Kind::point:
      case FieldSpec::Kind::points:
      case FieldSpec::Kind::wholes:
        one["lo"] = f.lo;
        one["hi"] = f.hi;
        break;
      default:
        break;
    }
    if (f.kind == FieldSpec::Kind::points || f.kind == FieldSpec::Kind::wholes) one["most"] = f.most;
    if (f.kind == FieldSpec::Kind::word) one["words"] = std::vector<std::string_view>(f.words.begin(), f.words.end());
    // What a field left out stands for: its stated value, false for a flag, none for points and pieces.
    if (!f.required && f.kind != FieldSpec::Kind::pieces && f.kind != FieldSpec::Kind::point &&
        f.kind != FieldSpec::Kind::points)
      one["default"] = f.kind == FieldSpec::Kind::flag ? 0.0 : f.otherwise;
    if (f.kind == FieldSpec::Kind::pieces) {
      nlohmann::json kinds = nlohmann::json::array();
      // Here most counts the entries of kinds, so a pieces field sends no most of its own.
      for (std::size_t k = 0; k < f.most; ++k)
        kinds.push_back({{"piece", f.kinds[k].name}, {"fields", fields_json(f.kinds[k].fields)}});
      one["pieces"] = std::move(kinds);
    }
    out.push_back(std::move(one));
  }
  return out;
}

nlohmann::json design_json(SizeClass size, std::int32_t id) {
  const authoring::manifest::Track* track = manifest_row(size, id);
  nlohmann::json out{
      {"size", size_class_name(size)},     {"id", id},        {"file", nullptr}, {"data", false}, {"row", nullptr},
      {"fields", nlohmann::json::array()}, {"error", nullptr}};
  if (!track) return out;
  out["file"] = track->design;
  // The build comes before kept_rows, which has the rows only once the design file was read. A
  // failed build does not end the answer: the row and its fields are still sent beside the error.
  const Result<std::vector<TrackPoint>> built = authoring::built_track(size, id);
  if (!built) out["error"] = built.error().to_string();
  const authoring::DataRows* rows = authoring::kept_rows(track->design);
  if (!rows) return out;  // laid out in C++: no row to show
  out["data"] = true;
  out["rows_key"] = rows->rows_key;
  out["fields"] = fields_json(rows->fields);
  out["header"] = values_json(rows->header, true);
  out["header_fields"] = fields_json(rows->header_fields);
  const Result<authoring::DataRow> row = rows->row(id);
  if (row) {
    out["row"] = {{"id", row->id},
                  {"line", row->at.line},
                  {"column", row->at.column},
                  {"values", values_json(row->values, true)}};
  } else {
    // Replaces a build error set above; row stays null while data is true.
    out["error"] = row.error().to_string();
  }
  return out;
}

void answer_design(Call& call) {
  const RouteMatch& m = call.verdict.match;
  nlohmann::json design;
  {
    // The lock covers the build and the reading of the kept rows; the JSON is a copy, so it is
    // written out after the lock is let go.
    std::lock_guard lock(call.context.workbench.authoring());
    design = design_json(*m.size, m.id);
  }
  call.timing.mark("design");
  answer_json(call, 200, design.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace reef::serve

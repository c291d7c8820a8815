// GET /api/tracks/SIZE/ID/design: a track's design as the page's form shows it. A row of a design file comes with
// its values and every field its family lists (name, kind, unit, range, default); a track laid out in C++ names
// its source file and has no row.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include <reef/tracks/catalogue.hpp>

#include "tools/reef/serve/api.hpp"

namespace reef::authoring {
struct FieldSpec;
struct DataValues;
}  // namespace reef::authoring

namespace reef::serve {

/// The values of a row (or a file's header) by field name: numbers, points as [x, y], pieces as objects with
/// their `piece` and, with `places`, the line and column each stands at.
nlohmann::json values_json(const authoring::DataValues& values, bool places);

/// The field list of a family as JSON: `[{"name", "kind", "unit", "lo", "hi", "required", "default", ...}]`.
nlohmann::json fields_json(std::span<const authoring::FieldSpec> fields);

/// The design of track (size, id): `{"file", "data", "row": {...} or null, "fields": [...], "error": text or
/// null}`. Builds the track first, so that its design file is read; hold the workbench's authoring lock.
nlohmann::json design_json(SizeClass size, std::int32_t id);

void answer_design(Call& call);

}  // namespace reef::serve

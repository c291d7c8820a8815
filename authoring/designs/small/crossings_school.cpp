// The school: fourteen crossings that come down from above the top centre in step, by (0, -2) at rotation 180
// over their first 93 records, and part once they are in the field. Their rows are data (school.toml); each
// member the track manifest files there gets this layout.
#include "authoring/designs/small/crossings_school.hpp"

#include <cstdint>
#include <string_view>

#include "authoring/design_data.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

namespace school {
namespace {

constexpr FieldSpec kFields[] = {
    field_x("x"),         field_y("y"),
    whole("about", 100, 10000, "records"),   whole("straight", 0, 1000, "records"),
    whole("total", 100, 10000, "records"),   flag("avoid_up"),
};

const DataRows& rows() { return read_rows(kFile, SizeClass::small, {}, "members", kFields); }

Member member_of(const DataRow& r) {
  return {
      r.id, r.whole("x"), r.whole("y"), r.whole("about"), r.whole("straight"), r.whole("total"), r.flag("avoid_up")};
}

}  // namespace

Result<Member> member(std::int32_t id) {
  Result<DataRow> r = rows().row(id);
  if (!r) return r.error();
  return member_of(*r);
}

Result<Member> lead() {
  if (const auto& e = rows().file_error) return *e;
  if (rows().ids.empty())
    return Error{ErrorKind::invalid_value, "", {}, "members: expected a row, saw none", rows().file};
  return member(rows().ids.front());
}

Result<std::vector<Member>> members() {
  const DataRows& all = rows();
  if (const auto e = all.first_error()) return *e;
  std::vector<Member> out;
  for (const DataRow& r : all.rows) out.push_back(member_of(r));
  return out;
}

}  // namespace school

namespace {

// The common opening, the lead's own or its image at the member's start; then on down at 2 into the field and a
// quicker course of the member's own.
Design lay_out_member(Design d) {
  const Result<school::Member> m = school::member(d.id());
  if (!m) {
    d.fail(m.error());
    return d;
  }
  const Result<school::Member> lead_row = school::lead();
  if (!lead_row) {
    d.fail(lead_row.error());
    return d;
  }
  const school::Member& lead = *lead_row;
  if (m->id == lead.id) {
    d.start(m->x, m->y, 180).lead_in(0, -2, school::kInStep - 1);
  } else {
    const auto led = built_records(d, SizeClass::small, lead.id);
    d.start_with(transformed(first(led, school::kInStep), Transform::shift(m->x - lead.x, m->y - lead.y)));
  }
  d.speed(2).half_steps_every(85).straight(m->straight).speed(3);
  d.fill(m->total, {.speed = 3, .seed = static_cast<std::uint32_t>(m->id), .avoid_up = m->avoid_up});
  return d;
}

// Every track the manifest files under the school's file is laid out so.
const bool kRegistered = (register_designs_of_file(school::kFile, &lay_out_member), true);

}  // namespace
}  // namespace reef::authoring

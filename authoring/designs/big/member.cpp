// The big rows as data: one list of fields for the four files, read with the designs' one reader.
#include <cstddef>
#include <string>

#include "authoring/design_data.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/image_map.hpp"

namespace reef::authoring::big_rows {
namespace {

// Beside the opening's fields.
constexpr FieldSpec kOwnFields[] = {
    optional(whole("at_least", 1, 10000, "steps"), 0),
    track_length("about"),
    whole("pin.record", 1, 10000),
    field_x("pin.x"),
    field_y("pin.y"),
    optional(number("speed", 0.5, 13, "units per record"), 0),
    optional(number("straight_speed", 0.5, 13, "units per record"), 0),
    optional(number("half_every", 1, 1000, "units"), Member{}.half_every),
    optional(number("half_first", 0, 1, "of a step"), 0),
    optional(whole("straight", 0, 10000, "records"), 0),
    optional(number("turn.by", -360, 360, "degrees"), 0),
    optional(whole("turn.to", 1, 360, "degrees"), 0),
    whole("turn.records", 1, 10000, "records"),
    optional(whole("turn.straight", 0, 10000, "records"), 0),
    optional(number("then_turn.by", -360, 360, "degrees"), 0),
    optional(whole("then_turn.to", 1, 360, "degrees"), 0),
    whole("then_turn.records", 1, 10000, "records"),
    optional(whole("then_turn.straight", 0, 10000, "records"), 0),
    optional(number("swing.by", -360, 360, "degrees"), 0),
    whole("swing.out", 1, 10000, "records"),
    whole("swing.back", 1, 10000, "records"),
    optional(track_length("total"), 0),
    optional(whole("seed", 1, 4294967295.0), Member{}.seed),
    points("route.through", std::size(Route{}.through), -504, 1664, "units"),
    point("route.exit", -504, 1664, "units"),
};
// An image facing a degree or so off the other track: a parallel opening.
constexpr FieldSpec kImageTurn[] = {optional(whole("image.turn", -360, 360, "degrees"), 0)};
// `member_of` and `turn_of` ask for these fields by name, so a field renamed here has to be
// renamed there too.
constexpr auto kFields = joined(kOpeningFields, kOwnFields, kImageFields, kImageTurn);

// One field list serves all the files, so a field added to `kFields` may be written in a row of
// any of them.
const DataRows& rows(std::string_view file) { return read_rows(file, SizeClass::big, {}, "members", kFields); }

// `name` is the prefix of the row's keys: "then_turn" reads `then_turn.by`, `then_turn.to` and so
// on. A stated `to` lies in 1 to 360, so 0 can only mean that no facing was given; straight up is
// written 360.
Turn turn_of(const DataRow& r, const std::string& name) {
  return {.by = r.number(name + ".by"),
          .to = r.whole(name + ".to"),
          .records = r.whole(name + ".records"),
          .straight = r.whole(name + ".straight")};
}

// Builds the member from a row already checked against `kFields`; left-out optional fields arrive
// here as the defaults listed there.
Member member_of(const DataRow& r) {
  Member m{opening_of(r)};
  m.id = r.id;
  m.at_least = r.whole("at_least");
  m.about = r.whole("about");
  m.pin = {.record = r.whole("pin.record"), .x = r.whole("pin.x"), .y = r.whole("pin.y")};
  m.speed = r.number("speed");
  m.straight_speed = r.number("straight_speed");
  m.half_every = r.number("half_every");
  m.half_first = r.number("half_first");
  m.straight = r.whole("straight");
  // The order matters: `turn` fills the first place and `then_turn` the second.
  m.turns[0] = turn_of(r, "turn");
  m.turns[1] = turn_of(r, "then_turn");
  m.swing = {.by = r.number("swing.by"), .out = r.whole("swing.out"), .back = r.whole("swing.back")};
  m.image = {.of = r.whole("image.of"),
             .map = image_map(r.values, "image."),
             .dx = r.whole("image.dx"),
             .dy = r.whole("image.dy"),
             .turn = r.whole("image.turn")};
  m.total = r.whole("total");
  // Read as a number because a seed may reach 4294967295, past the 2147483647 of a signed 32-bit
  // integer; a double holds each whole number in that range exactly, so the cast loses nothing.
  m.seed = static_cast<std::uint32_t>(r.number("seed"));
  const auto through = r.points("route.through");
  // The field's limit is the size of this same array, which keeps `k` inside it. With three
  // waypoints, places 0 to 2 are set and the rest keep their defaults.
  for (std::size_t k = 0; k < through.size(); ++k) m.route.through[k] = {through[k].x, through[k].y};
  // A row without an exit leaves the member's default one in place.
  if (const auto exit = r.points("route.exit"); !exit.empty()) m.route.exit = {exit.front().x, exit.front().y};
  return m;
}

}  // namespace

// Searches the files in the order of `kFiles` and returns the first row listed under `id`. A file
// that cannot be read ends the search with its error, even if a later file holds the row.
Result<Member> member(std::int32_t id) {
  for (const std::string_view file : kFiles) {
    const DataRows& read = rows(file);
    if (read.file_error) return *read.file_error;
    for (const std::int32_t listed : read.ids) {
      if (listed != id) continue;
      // Only the row asked for is converted, and its own error is passed on instead of looking
      // further.
      Result<DataRow> r = read.row(id);
      if (!r) return r.error();
      return member_of(*r);
    }
  }
  // Reached only when each file was read and none lists `id`; the error carries the families file
  // as its place, though all were searched.
  return Error{ErrorKind::invalid_value, "", {},
               "expected a row with id = " + std::to_string(id) + " in one of designs/big/*.toml, saw none",
               std::string(kFamiliesFile)};
}

}  // namespace reef::authoring::big_rows

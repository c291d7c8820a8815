// The named relations as they hold while the tool runs: a pair of rings, crossings or of the diagonal four takes its
// map (and a ring pair its span and closeness) from their rows of data, and says it in the same words.
#include "authoring/track_relations.hpp"

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "authoring/design_data.hpp"
#include "authoring/designs/small/cruises_diagonal.hpp"

namespace reef::authoring::relations {
namespace {

std::string num(std::int32_t v) { return std::to_string(v); }

// What a map and a move after it say: "mirror about y = 320, start moved by (-21, -14)" (`moved`: what is moved).
std::string said(const Transform& map, std::int32_t dx, std::int32_t dy, std::string_view moved = "start moved") {
  std::string text;
  switch (map.kind) {
    case Transform::Kind::mirror_x: text = "mirror about x = " + num(map.a); break;
    case Transform::Kind::mirror_y: text = "mirror about y = " + num(map.a); break;
    case Transform::Kind::half_turn: text = "half turn about (" + num(map.a) + ", " + num(map.b) + ")"; break;
    case Transform::Kind::shift: text = "moved by (" + num(map.a) + ", " + num(map.b) + ")"; break;
  }
  if (dx != 0 || dy != 0) text += ", " + std::string(moved) + " by (" + num(dx) + ", " + num(dy) + ")";
  return text;
}

// The second member's row must name the first as the track it is the image of.
std::optional<Error> source_fault(const Relation& r, std::int32_t of, std::string_view file, std::string_view field) {
  if (of == r.ids[0]) return std::nullopt;
  return Error{ErrorKind::invalid_value, "", {},
               track_name(SizeClass::small, r.ids[1]) + ": " + std::string(field) + ": expected " + num(r.ids[0]) +
                   " (the relation's first member), saw " + num(of),
               std::string(file)};
}

Result<Relation> ring_pair(Relation r, std::deque<std::string>& texts) {
  const Result<rings::Ring> image = rings::ring(r.ids[1]);
  if (!image) return image.error();
  const rings::Mirror& m = image->mirror;
  if (auto e = source_fault(r, m.of, rings::kFile, "mirror.of")) return *e;
  r.kind = m.near ? "near mirror pair" : "mirror pair";
  r.map = Transform::mirror_x(m.axis);
  r.says = texts.emplace_back(said(r.map, 0, 0) + (m.near ? ", within 1 unit and 3 degrees" : ""));
  r.records = m.records;
  r.units = m.near ? 1.0 : 0.0;
  r.degrees = m.near ? 3 : 0;
  return r;
}

Result<Relation> crossing_pair(Relation r, std::deque<std::string>& texts) {
  const Result<crossings::Crossing> image = crossings::crossing(r.ids[1]);
  if (!image) return image.error();
  const crossings::Image& i = image->image;
  if (auto e = source_fault(r, i.of, crossings::kFile, "image.of")) return *e;
  r.map = i.t;
  r.dx = i.then.a;
  r.dy = i.then.b;
  r.up = i.up;
  r.says = texts.emplace_back(said(r.map, r.dx, r.dy) + (r.says.empty() ? "" : ": " + std::string(r.says)));
  return r;
}

Result<Relation> diagonal_pair(Relation r, std::deque<std::string>& texts) {
  const Result<diagonal::Member> image = diagonal::member(r.ids[1]);
  if (!image) return image.error();
  if (!image->imaged) {
    return Error{ErrorKind::invalid_value, "", {},
                 track_name(SizeClass::small, r.ids[1]) + ": image: expected the map from " + num(r.ids[0]) +
                     "'s frame, saw none",
                 std::string(diagonal::kFile)};
  }
  r.map = image->map;
  r.dx = image->dx;
  r.dy = image->dy;
  r.says = texts.emplace_back(said(r.map, r.dx, r.dy, "moved"));
  return r;
}

}  // namespace

const std::vector<Result<Relation>>& resolved() {
  // By root, never dropped: the viewer keeps views of the texts.
  static std::map<std::filesystem::path, std::vector<Result<Relation>>> by_root;
  static std::deque<std::string> texts;
  static std::deque<std::vector<std::int32_t>> members;
  auto [it, fresh] = by_root.try_emplace(design_root());
  if (fresh) {
    for (const Relation& r : kRelations) {
      switch (r.from) {
        case Relation::From::here: it->second.emplace_back(r); break;
        case Relation::From::ring_rows: it->second.push_back(ring_pair(r, texts)); break;
        case Relation::From::crossing_rows: it->second.push_back(crossing_pair(r, texts)); break;
        case Relation::From::diagonal_rows: it->second.push_back(diagonal_pair(r, texts)); break;
        case Relation::From::school_part: {
          Relation school = r;
          school.ids = members.emplace_back(families::kSchool.begin(), families::kSchool.end());
          it->second.emplace_back(school);
          break;
        }
      }
    }
  }
  return it->second;
}

}  // namespace reef::authoring::relations

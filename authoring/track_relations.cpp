// The named relations as they hold while the tool runs: a pair of rings takes its map, span and closeness from the
// rings' rows of data, and says so in the same words.
#include "authoring/track_relations.hpp"

#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include "authoring/design_data.hpp"

namespace reef::authoring::relations {
namespace {

// The pair as the rings' rows have it; the text it says is kept in `texts`, which lives as long as the run.
Result<Relation> ring_pair(Relation r, std::deque<std::string>& texts) {
  const Result<rings::Ring> image = rings::ring(r.ids[1]);
  if (!image) return image.error();
  const rings::Mirror& m = image->mirror;
  if (m.of != r.ids[0]) {
    return Error{ErrorKind::invalid_value, "", {},
                 track_name(SizeClass::small, r.ids[1]) + ": mirror.of: expected " + std::to_string(r.ids[0]) +
                     ", saw " + std::to_string(m.of),
                 std::string(rings::kFile)};
  }
  r.kind = m.near ? "near mirror pair" : "mirror pair";
  r.says = texts.emplace_back("mirror about x = " + std::to_string(m.axis) +
                              (m.near ? ", within 1 unit and 3 degrees" : ""));
  r.records = m.records;
  r.map = Transform::mirror_x(m.axis);
  r.units = m.near ? 1.0 : 0.0;
  r.degrees = m.near ? 3 : 0;
  return r;
}

}  // namespace

const std::vector<Result<Relation>>& resolved() {
  // By root, never dropped: the viewer keeps views of the texts.
  static std::map<std::filesystem::path, std::vector<Result<Relation>>> by_root;
  static std::deque<std::string> texts;
  auto [it, fresh] = by_root.try_emplace(design_root());
  if (fresh) {
    for (const Relation& r : kRelations) {
      it->second.push_back(r.from_ring_rows ? ring_pair(r, texts) : Result<Relation>(r));
    }
  }
  return it->second;
}

}  // namespace reef::authoring::relations

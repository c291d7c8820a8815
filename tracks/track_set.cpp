#include <reef/tracks/track_set.hpp>

#include <cstddef>
#include <iterator>
#include <string>

#include "modules/excerpt.hpp"
#include "modules/uninitialised_allocator.hpp"

namespace reef {
namespace {

// Rows of four integers seen as the points they are, so that a vector of points is made from them in one
// allocation, each point written once.
class RowsAsPoints {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = TrackPoint;
  using difference_type = std::ptrdiff_t;
  using pointer = const TrackPoint*;
  using reference = TrackPoint;

  RowsAsPoints() noexcept = default;
  explicit RowsAsPoints(const std::int32_t* row) noexcept : row_(row) {}
  TrackPoint operator*() const noexcept { return {row_[0], row_[1], row_[2], row_[3]}; }
  RowsAsPoints& operator++() noexcept {
    row_ += 4;
    return *this;
  }
  RowsAsPoints operator++(int) noexcept {
    RowsAsPoints before = *this;
    row_ += 4;
    return before;
  }
  bool operator==(const RowsAsPoints&) const noexcept = default;

 private:
  const std::int32_t* row_ = nullptr;
};

Error track_error(const ConfigTable& table, SourcePos pos, std::string message) {
  return Error{ErrorKind::invalid_value, std::string(table.module_path()), pos, std::move(message)};
}

}  // namespace

Result<TrackSet> TrackSet::from_table(const ConfigTable& table) {
  return without_bad_alloc(table.module_path(), [&]() -> Result<TrackSet> { return read_records(table); });
}

Result<TrackSet> TrackSet::read_records(const ConfigTable& table) {
  if (table.keyed_size() != 0) {
    const ConfigTable::Field f = table.field(0);
    return track_error(table, f.value.pos(), "a track holds records only, saw the keyed field '" + excerpt(f.key) + "'");
  }
  if (table.size() == 0) return track_error(table, table.pos(), "a track holds at least one record, saw none");
  std::vector<TrackPoint> points;
  {
    // Neither buffer is cleared first: the rows are written over the one, the points made from them in the other.
    std::vector<std::int32_t, detail::UninitialisedAllocator<std::int32_t>> fields(table.size() * 4);
    if (table.integer_rows(4, fields)) {
      points.assign(RowsAsPoints(fields.data()), RowsAsPoints(fields.data() + fields.size()));
      return of(std::move(points));
    }
  }

  // Not every record is four integers: find the first that is not, for the message.
  static constexpr const char* kFields[] = {"x", "y", "rotation", "aux"};
  points.reserve(table.size());
  for (std::size_t i = 1; i <= table.size(); ++i) {
    const ConfigValue v = *table.at(i);
    if (const auto record = v.as_table()) {
      std::int32_t f[4];
      if (record->integers(f)) {
        points.push_back({f[0], f[1], f[2], f[3]});
        continue;
      }
    }
    // Not four integers: find what is wrong, for the message.
    const auto where = [i] { return "record " + std::to_string(i); };
    const auto record = v.as_table();
    if (!record) {
      return track_error(table, v.pos(), where() + ": expected a table of four integers, saw " +
                                             std::string(kind_name(v.kind())));
    }
    if (record->keyed_size() != 0) {
      const ConfigTable::Field f = record->field(0);
      return track_error(table, f.value.pos(), where() + ": expected four integers, saw the keyed field '" +
                                                   excerpt(f.key) + "'");
    }
    if (record->size() != 4) {
      return track_error(table, record->pos(), where() + ": expected four integers (x, y, rotation, aux), saw " +
                                                   std::to_string(record->size()) + " values");
    }
    std::int32_t fields[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const ConfigValue f = *record->at(k + 1);
      const auto n = f.as_integer();
      if (!n) {
        return track_error(table, f.pos(), where() + ": expected an integer for " + kFields[k] + ", saw " +
                                               std::string(kind_name(f.kind())));
      }
      fields[k] = *n;
    }
    points.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return of(std::move(points));
}

Result<TrackSet> TrackSet::from_points(std::vector<TrackPoint> points) {
  if (points.empty()) return Error{ErrorKind::invalid_value, "", {}, "a track holds at least one record, saw none"};
  return without_bad_alloc("", [&]() -> Result<TrackSet> {
    points.shrink_to_fit();
    return of(std::move(points));
  });
}

Result<TrackSet> TrackSet::of(std::vector<TrackPoint> points) {
  return TrackSet(std::make_shared<const std::vector<TrackPoint>>(std::move(points)));
}

}  // namespace reef

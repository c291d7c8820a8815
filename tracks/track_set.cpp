#include <reef/tracks/track_set.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

#include <reef/modules/loader.hpp>

#include "modules/excerpt.hpp"
#include "modules/fast_path/flat_rows.hpp"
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
    // Done inside the wrapper because shrinking may allocate. Without spare capacity, bytes_held,
    // which counts capacity, stays close to the records themselves.
    points.shrink_to_fit();
    return of(std::move(points));
  });
}

Result<TrackSet> TrackSet::of(std::vector<TrackPoint> points) {
  auto list = std::make_shared<const std::vector<TrackPoint>>(std::move(points));
  const std::size_t size = list->size();
  const std::size_t held = sizeof(*list) + list->capacity() * sizeof(TrackPoint);
  const TrackPoint* const first = list->data();
  return TrackSet(std::shared_ptr<const TrackPoint>(std::move(list), first), size, held);
}

// Room for the rows of a module read straight into a track: the most records the module's bytes could hold, not
// initialised (every record read is written once, and only those are read); what is left over is given back in
// place.
class TrackSet::FlatRoom {
 public:
  std::int32_t* make(std::size_t most) {
    room_.reset(std::malloc(std::max<std::size_t>(most, 1) * sizeof(TrackPoint)));
    if (room_ == nullptr) throw std::bad_alloc();
    return static_cast<std::int32_t*>(room_.get());
  }
  detail::RowRoom row_room() noexcept {
    return {[](void* room, std::size_t most) { return static_cast<FlatRoom*>(room)->make(most); }, this};
  }
  // The track of the `rows` rows written; nothing for none.
  std::optional<TrackSet> track(std::optional<std::size_t> rows) {
    if (!rows || *rows == 0) return std::nullopt;
    const std::size_t bytes = *rows * sizeof(TrackPoint);
    if (void* const fitted = std::realloc(room_.get(), bytes)) {
      room_.release();
      room_.reset(fitted);
    }
    // Handed over first: a shared pointer that cannot be made frees what it was given.
    auto* const first = static_cast<const TrackPoint*>(room_.release());
    std::shared_ptr<const TrackPoint> points(first, [](const TrackPoint* p) { std::free(const_cast<TrackPoint*>(p)); });
    return TrackSet(std::move(points), *rows, bytes);
  }

 private:
  std::unique_ptr<void, decltype(&std::free)> room_{nullptr, &std::free};
};

std::optional<TrackSet> TrackSet::read_flat(ModuleLoader& loader, std::string_view module_path) {
  FlatRoom room;
  return room.track(loader.read_rows_of_four(module_path, [&](std::size_t most) { return room.make(most); }));
}

Result<TrackSet> TrackSet::from_text(std::string_view module_path, std::string_view text, const ReaderLimits& limits) {
  return without_bad_alloc(module_path, [&]() -> Result<TrackSet> {
    FlatRoom room;
    if (std::optional<TrackSet> flat = room.track(detail::read_flat_rows(text, limits, room.row_room()))) {
      return *flat;
    }
    Result<ModuleResult> module = read_module(module_path, text, limits);
    if (!module) return std::move(module).error();
    return from_module(*module);
  });
}

Result<TrackSet> TrackSet::from_module(const ModuleResult& module) {
  if (!module.returned()) {
    return Error{ErrorKind::invalid_value, std::string(module.module_path()), {},
                 "a track module hands back its table; this one sets a global"};
  }
  return from_table(*module.returned());
}

}  // namespace reef

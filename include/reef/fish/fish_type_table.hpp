#pragma once

/// \file
/// The fish kinds of a toll: each kind's sixteen fields as written and its hit shape, read from the toll's table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <reef/fish/hit_circle.hpp>
#include <reef/modules/loader.hpp>
#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

namespace reef {

/// The sixteen fields of a fish record, in the order every record writes them.
enum class FishField : std::uint8_t {
  if_big_fish,
  point_info,
  life_gold_value,
  plist_name,
  anim_name,
  frame_prefix,
  rotation,
  scale,
  bit32,
  min_free,
  max_free,
  sound_type,
  spine_json,
  spine_atlas,
  spine_action_stand,
  spine_action_die,
};

/// How many fields a fish record has.
inline constexpr std::size_t kFishFieldCount = 16;

/// Every field, in record order, for loops.
inline constexpr std::array<FishField, kFishFieldCount> kFishFields = {
    FishField::if_big_fish, FishField::point_info,  FishField::life_gold_value,    FishField::plist_name,
    FishField::anim_name,   FishField::frame_prefix, FishField::rotation,          FishField::scale,
    FishField::bit32,       FishField::min_free,    FishField::max_free,           FishField::sound_type,
    FishField::spine_json,  FishField::spine_atlas, FishField::spine_action_stand, FishField::spine_action_die};

/// The key of a field as the module writes it, `IF_BIG_FISH` to `SPINE_ACTION_DIE`.
std::string_view fish_field_name(FishField field) noexcept;
/// Whether every record must hold the field (ten do); the other six may be absent.
bool fish_field_required(FishField field) noexcept;

/// A field's value in the kind it was written in: an integer or a text.
using FishValue = std::variant<std::int32_t, std::string>;

/// One fish kind of a toll: its sixteen fields as written, each present or absent, and its hit shape, parsed once.
class FishType {
 public:
  /// The kind number, the record's key read as a number.
  std::int32_t kind() const noexcept { return kind_; }
  /// The field as written, or nullptr when the record lacks it.
  const FishValue* field(FishField f) const noexcept {
    const auto& v = fields_[static_cast<std::size_t>(f)];
    return v ? &*v : nullptr;
  }
  /// Whether the record holds the field.
  bool has(FishField f) const noexcept { return field(f) != nullptr; }

  // The ten fields that every record holds; a record without one of them never becomes a FishType.
  /// `IF_BIG_FISH`, an integer: 1 for a big fish.
  std::int32_t if_big_fish() const noexcept { return integer(FishField::if_big_fish); }
  /// `IF_BIG_FISH` is 1.
  bool is_big_fish() const noexcept { return if_big_fish() == 1; }
  /// `POINT_INFO`, a text: the hit shape as written; hit_circles() is it parsed.
  std::string_view point_info() const noexcept { return text(FishField::point_info); }
  /// `LIFE_GOLD_VALUE`, an integer: the gold a catch of the kind pays.
  std::int32_t life_gold_value() const noexcept { return integer(FishField::life_gold_value); }
  /// `PLIST_NAME`, a text, as written.
  std::string_view plist_name() const noexcept { return text(FishField::plist_name); }
  /// `ANIM_NAME`, a text, as written.
  std::string_view anim_name() const noexcept { return text(FishField::anim_name); }
  /// `FRAME_PREFIX` as written: an integer in some records, a text in others.
  const FishValue& frame_prefix() const noexcept { return *field(FishField::frame_prefix); }
  /// `FRAME_PREFIX` as the text frame names begin with: an integer stands for its decimal text.
  std::string frame_prefix_text() const;
  /// `BIT32`, an integer, as written.
  std::int32_t bit32() const noexcept { return integer(FishField::bit32); }
  /// `MIN_FREE`, an integer, as written.
  std::int32_t min_free() const noexcept { return integer(FishField::min_free); }
  /// `MAX_FREE`, an integer, as written.
  std::int32_t max_free() const noexcept { return integer(FishField::max_free); }
  /// `SOUND_TYPE`, an integer, as written.
  std::int32_t sound_type() const noexcept { return integer(FishField::sound_type); }

  // The six fields a record may lack: nothing when it does, never a value of our own.
  /// `ROTATION`, an integer, or nothing when the record lacks it.
  std::optional<std::int32_t> rotation() const noexcept { return optional_integer(FishField::rotation); }
  /// `SCALE`, an integer, or nothing when the record lacks it.
  std::optional<std::int32_t> scale() const noexcept { return optional_integer(FishField::scale); }
  /// `SPINE_JSON`, a text, or nothing when the record lacks it.
  std::optional<std::string_view> spine_json() const noexcept { return optional_text(FishField::spine_json); }
  /// `SPINE_ATLAS`, a text, or nothing when the record lacks it.
  std::optional<std::string_view> spine_atlas() const noexcept { return optional_text(FishField::spine_atlas); }
  /// `SPINE_ACTION_STAND`, a text, or nothing when the record lacks it.
  std::optional<std::string_view> spine_action_stand() const noexcept {
    return optional_text(FishField::spine_action_stand);
  }
  /// `SPINE_ACTION_DIE`, a text, or nothing when the record lacks it.
  std::optional<std::string_view> spine_action_die() const noexcept {
    return optional_text(FishField::spine_action_die);
  }

  /// The hit shape parsed from `POINT_INFO`, in the order the circles are written; never empty.
  std::span<const HitCircle> hit_circles() const noexcept { return hit_circles_; }

 private:
  friend Result<FishType> fish_type_from(const ConfigTable& record, std::string_view kind_key);
  FishType() = default;

  std::int32_t integer(FishField f) const noexcept { return *std::get_if<std::int32_t>(field(f)); }
  std::string_view text(FishField f) const noexcept { return *std::get_if<std::string>(field(f)); }
  std::optional<std::int32_t> optional_integer(FishField f) const noexcept;
  std::optional<std::string_view> optional_text(FishField f) const noexcept;

  std::int32_t kind_ = 0;
  std::array<std::optional<FishValue>, kFishFieldCount> fields_;
  std::vector<HitCircle> hit_circles_;
};

/// Reads one record of a fish type table stored under `kind_key`. Errors name the module, the key path
/// (`["56"].POINT_INFO`), the line and the column.
Result<FishType> fish_type_from(const ConfigTable& record, std::string_view kind_key);

/// The folder that holds the fish type tables.
inline constexpr std::string_view kTollFolder = "res/GameReefHuntRes/config/toll";

/// Module path of the fish type table of a toll: `res/GameReefHuntRes/config/toll/toll1_fish` for toll 1.
std::string fish_table_module_path(std::int32_t toll);

/// The fish kinds of one toll, by kind number. Made whole or not at all: a malformed record refuses the table.
///
/// Threads: a table once made is read from any number of threads at once and needs no loader any more; `load`
/// uses the loader, and so belongs to the loader's thread.
class FishTypeTable {
 public:
  /// Loads the table of `toll` (a positive number) through the loader and reads every record. Errors: `not_found`
  /// for a toll below 1 or a missing module, the loader's errors, and `invalid_value` for the first malformed
  /// record (fish_table_problems() lists them all), naming the key path, line and column. The loader keeps the
  /// module when the table is made and is left as it was when it is refused.
  static Result<FishTypeTable> load(ModuleLoader& loader, std::int32_t toll);
  /// Reads the handed-back table of a fish type table module; errors as load() gives for a malformed record.
  static Result<FishTypeTable> from_table(const ConfigTable& table);

  /// The kind of that number, or nullptr when the table has none.
  const FishType* find(std::int64_t kind) const noexcept;
  /// Every kind in ascending order of kind number.
  std::span<const FishType> kinds() const noexcept { return kinds_; }
  /// Number of kinds.
  std::size_t size() const noexcept { return kinds_.size(); }
  /// The module the table was read from.
  const std::string& module_path() const noexcept { return module_path_; }

 private:
  FishTypeTable() = default;
  static Result<FishTypeTable> read_records(const ConfigTable& table);
  std::string module_path_;
  std::vector<FishType> kinds_;
};

/// Every problem of a fish type table, one per malformed record, in the order they stand in the module. Empty when
/// `FishTypeTable::from_table` would succeed.
std::vector<Error> fish_table_problems(const ConfigTable& table);

}  // namespace reef

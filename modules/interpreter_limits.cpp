#include "modules/interpreter_limits.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace reef::detail {
namespace {

std::uint32_t offset_of(const RawValue& v) noexcept { return v.offset_kind & kOffsetMask; }
ConfigValue::Kind kind_of(const RawValue& v) noexcept {
  return static_cast<ConfigValue::Kind>(v.offset_kind >> kOffsetBits);
}

// One field of a table in the order of the module: a list value, or a keyed one with its key.
struct Field {
  const RawValue* value;
  const std::uint32_t* key;  // nothing for a list value
};

// Walks the tables in the order the interpreters compile them, counting what each of their limits counts, and
// stops at the first value that passes one.
class LimitWalk {
 public:
  LimitWalk(const ModuleData& data, bool global_form) : data_(data) {
    if (global_form) {
      // The global's name is a constant of both: a key of the global table.
      lua_constants_ = 1;
      jit_keys_.insert(data.global_name);
      jit_objects_ = 1;
    }
  }

  std::optional<InterpreterLimitBreach> run(std::uint32_t root, std::uint32_t root_offset) {
    table(root, root_offset, 0);
    return std::move(breach_);
  }

 private:
  // The table at `index`, built in register `base`. Gives false once a limit is passed.
  bool table(std::uint32_t index, std::uint32_t offset, std::uint32_t base) {
    const RawTable& t = data_.tables[index];
    if (short_integers_only(t, base)) return jit_object(offset);
    if (!registers(base + 1, offset)) return false;
    std::uint32_t waiting = 0;       // list values in registers, not yet stored
    std::uint32_t since_flush = 0;   // list values read since the last store of them
    const RawValue* unplaced = nullptr;  // the last list value, put in a register when the next field begins
    bool has_template = false;
    // A list part stands in the order of the module; a keyed part is sorted by key and put back in that order.
    std::vector<Field> merged;
    if (t.keyed_size != 0 && t.list_size + t.keyed_size > 1) merged = in_module_order(t);
    const std::uint32_t count = t.list_size + t.keyed_size;
    for (std::uint32_t i = 0; i < count; ++i) {
      const Field f = merged.empty() ? field(t, i) : merged[i];
      if (unplaced != nullptr) {
        if (!place(*unplaced, base + 1 + ++waiting)) return false;
        unplaced = nullptr;
        if (since_flush == kLuaListFlush) waiting = since_flush = 0;
      }
      const RawValue& v = *f.value;
      const bool nested = kind_of(v) == ConfigValue::Kind::table;
      if (f.key == nullptr) {
        if (nested) {
          const auto child = static_cast<std::uint32_t>(v.payload);
          const std::uint32_t child_base = base + 1 + waiting;
          if (short_integers_only(data_.tables[child], child_base) ? !jit_object(offset_of(v))
                                                                   : !table(child, offset_of(v), child_base)) {
            return false;
          }
        }
        ++since_flush;
        unplaced = &v;
      } else {
        // A keyed field's key, and a value that no constant operand takes, each take a register above the
        // waiting list values while the field is stored.
        const std::uint32_t free = base + 1 + waiting;
        if (nested) {
          if (!registers(free + 1, offset_of(v)) ||
              !table(static_cast<std::uint32_t>(v.payload), offset_of(v), free + 1))
            return false;
        } else if (!registers(free + 2, offset_of(v))) {
          return false;
        }
        // The key is a lua5.4 constant, and so is a value that is no table.
        if (!lua_constant(offset_of(v))) return false;
        if (!nested && !lua_constant(offset_of(v))) return false;
      }
      // LuaJIT builds the constant part of a table from a template made when the first constant field is seen,
      // after its value; a table value under a key makes the key a constant of its own.
      if ((f.key != nullptr || !nested) && !has_template) {
        has_template = true;
        if (!jit_object(offset)) return false;
      }
      if (f.key != nullptr && nested && jit_keys_.insert(data_.text(*f.key)).second && !jit_object(offset_of(v)))
        return false;
    }
    if (unplaced != nullptr && !place(*unplaced, base + 1 + ++waiting)) return false;
    return true;
  }

  // Whether `t` is a list of short integers alone, no more than one store's worth, whose registers stay within the
  // limit: a track's record. Walked field by field it takes no constant of lua5.4 and one object of LuaJIT, its
  // template, and passes no other limit, so that the walk can count it in one step.
  bool short_integers_only(const RawTable& t, std::uint32_t base) const noexcept {
    if (t.keyed_size != 0 || t.list_size == 0 || t.list_size > kLuaListFlush ||
        base + 1 + t.list_size > kLuaRegisters) {
      return false;
    }
    const RawValue* v = &data_.values[t.list_begin];
    bool all = true;
    for (const RawValue* const end = v + t.list_size; v != end; ++v) {
      all &= (v->offset_kind >> kOffsetBits) == static_cast<std::uint32_t>(ConfigValue::Kind::integer) &&
             v->payload >= kLuaShortIntegerLeast && v->payload <= kLuaShortIntegerMost;
    }
    return all;
  }

  // A list value put in register `in_use` - 1: an integer beyond the short form, or a text, is a constant too.
  bool place(const RawValue& v, std::uint32_t in_use) {
    if (!registers(in_use, offset_of(v))) return false;
    const ConfigValue::Kind kind = kind_of(v);
    const bool short_integer = kind == ConfigValue::Kind::integer && v.payload >= kLuaShortIntegerLeast &&
                               v.payload <= kLuaShortIntegerMost;
    if (kind == ConfigValue::Kind::table || short_integer) return true;
    return lua_constant(offset_of(v));
  }

  // The limits hold for nearly every value: the checks are inline, the messages apart.
  bool registers(std::uint32_t in_use, std::uint32_t offset) {
    return in_use <= kLuaRegisters || too_many_registers(in_use, offset);
  }
  bool lua_constant(std::uint32_t offset) { return ++lua_constants_ <= kLuaConstants || too_many_constants(offset); }
  bool jit_object(std::uint32_t offset) { return ++jit_objects_ <= kJitObjectConstants || too_many_objects(offset); }

  [[gnu::noinline]] bool too_many_registers(std::uint32_t in_use, std::uint32_t offset) {
    return fail(offset, "passes lua5.4's limit of " + std::to_string(kLuaRegisters) +
                            " registers: building this table holds " + std::to_string(in_use) +
                            " values at once (each table it is nested in, and up to " +
                            std::to_string(kLuaListFlush) + " list values of each not yet stored)");
  }

  [[gnu::noinline]] bool too_many_constants(std::uint32_t offset) {
    return fail(offset, "passes lua5.4's limit of " + std::to_string(kLuaConstants) +
                            " constants in one module (texts, keys, and integers beyond -65535 to 65536)");
  }

  [[gnu::noinline]] bool too_many_objects(std::uint32_t offset) {
    return fail(offset, "passes LuaJIT's limit of " + std::to_string(kJitObjectConstants) +
                            " constants in one module (one for each table that holds an integer, a text or a key, "
                            "and one for each distinct key of a table value)");
  }

  bool fail(std::uint32_t offset, std::string message) {
    breach_ = InterpreterLimitBreach{offset, std::move(message)};
    return false;
  }

  // Field `i` of a table, the list part first, the keyed part in key order.
  Field field(const RawTable& t, std::uint32_t i) const {
    if (i < t.list_size) return {&data_.values[t.list_begin + i], nullptr};
    const RawKeyed& k = data_.keyed[t.keyed_begin + i - t.list_size];
    return {&k.value, &k.key};
  }

  // The fields of a table in the order of the module.
  std::vector<Field> in_module_order(const RawTable& t) const {
    std::vector<Field> out;
    out.reserve(t.list_size + t.keyed_size);
    for (std::uint32_t i = 0; i < t.list_size + t.keyed_size; ++i) out.push_back(field(t, i));
    std::sort(out.begin(), out.end(),
              [](const Field& a, const Field& b) { return offset_of(*a.value) < offset_of(*b.value); });
    return out;
  }

  const ModuleData& data_;
  std::uint64_t lua_constants_ = 0;
  std::uint64_t jit_objects_ = 0;
  std::unordered_set<std::string_view> jit_keys_;
  std::optional<InterpreterLimitBreach> breach_;
};

}  // namespace

std::optional<InterpreterLimitBreach> check_interpreter_limits(const ModuleData& data, std::uint32_t root,
                                                               std::uint32_t root_offset, bool global_form,
                                                               std::uint32_t deepest) {
  // A module that cannot reach any limit is not walked. A table built in register b holds b + 1, each list value
  // waiting (at most a store's worth) one more, and a keyed field two more while it is stored, so a table nested in
  // it starts at most kLuaListFlush + 2 registers higher: four levels stay within lua5.4's registers. A keyed field
  // takes at most two constants of lua5.4 and a list value one; a table takes at most one object of LuaJIT, and a
  // keyed field one more; the global form's name one of each.
  constexpr std::uint32_t kLevel = kLuaListFlush + 2;
  static_assert((4 - 1) * kLevel + kLevel + 1 <= kLuaRegisters);
  const std::uint64_t values = data.values.size(), keyed = data.keyed.size(), tables = data.tables.size();
  if (deepest <= 4 && 1 + values + 2 * keyed <= kLuaConstants && 1 + tables + keyed <= kJitObjectConstants) {
    return std::nullopt;
  }
  return LimitWalk(data, global_form).run(root, root_offset);
}

}  // namespace reef::detail

#pragma once

// What the two interpreters a game may load its modules with can load. Each of them compiles a module to one
// function and runs out of registers or constants on some tables that the notation allows; a module that either
// would refuse is refused here too, at the place where the first of its limits is passed. The figures were found
// by loading generated modules with Debian's lua5.4 and luajit (modules/interpreter_limits_test.cpp holds both
// sides of each to them).

#include <cstdint>
#include <optional>
#include <string>

#include "modules/module_data.hpp"

namespace reef::detail {

/// Registers lua5.4 gives the one function of a module: while a table is built, it holds the table itself, each
/// table it is nested in, and the list values of each waiting to be stored, which happens every 50 values.
inline constexpr std::uint32_t kLuaRegisters = 254;
/// List values lua5.4 keeps in registers before it stores them into their table at once.
inline constexpr std::uint32_t kLuaListFlush = 50;
/// Constants lua5.4 allows one function: texts, keys, integers beyond its short form.
inline constexpr std::uint32_t kLuaConstants = (1u << 25) - 1;
/// Integers lua5.4 loads into a register without a constant.
inline constexpr std::int32_t kLuaShortIntegerLeast = -65535, kLuaShortIntegerMost = 65536;
/// Object constants LuaJIT allows one function: the template of each table that holds an integer, a text or a key
/// (the constant part of a table constructor), and each distinct key of a table value.
inline constexpr std::uint32_t kJitObjectConstants = 65536;

/// Where a read module first passes a limit of either interpreter, and which one.
struct InterpreterLimitBreach {
  std::uint32_t offset;
  std::string message;
};

/// Checks the module whose table is `root` in `data` (the global form also makes its name a constant), in which
/// no table nests deeper than `deepest` (the root being 1).
std::optional<InterpreterLimitBreach> check_interpreter_limits(const ModuleData& data, std::uint32_t root,
                                                               std::uint32_t root_offset, bool global_form,
                                                               std::uint32_t deepest);

}  // namespace reef::detail

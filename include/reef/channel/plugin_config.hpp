#pragma once

/// \file
/// The channel's plugin configuration: which login plugins the app offers.

#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>

namespace reef {

/// The module of the channel's plugin configuration; it sets a global instead of handing back a table.
inline constexpr std::string_view kPluginConfigModule = "distribution/ChannelConfig/PluginConfig";
/// The global that module sets.
inline constexpr std::string_view kPluginConfigGlobal = "PluginConfig";

/// Loads the channel configuration through the loader, which then holds the global `PluginConfig`. Refuses a module
/// that hands back a table or sets another global. Uses the loader, and so belongs to the loader's thread.
Status load_channel_config(ModuleLoader& loader);

/// The login plugins of `PluginConfig.SessionPlugin`, in the order they are written. Errors: `invalid_value` at
/// the line and column of the first entry or key of the wrong shape.
Result<std::vector<std::string>> session_plugins(const ConfigTable& plugin_config);

/// As above, from the global `PluginConfig` that a loaded channel configuration set; `not_found` when none is
/// loaded.
Result<std::vector<std::string>> session_plugins(const ModuleLoader& loader);

}  // namespace reef

/*
 * Reads the list of plugin names out of the module at kPluginConfigModule. load_channel_config has
 * the loader read that module and accepts it only if it sets the global kPluginConfigGlobal; the
 * shape of the table is not looked at there. session_plugins then takes that global from the
 * loader, or a table handed in, and read_plugins checks it and copies the names out. The loader is
 * the shared state, so load_channel_config has to succeed before session_plugins(loader) can find
 * anything.
 */
#include <reef/channel/plugin_config.hpp>

#include "modules/excerpt.hpp"

namespace reef {
namespace {

Error channel_error(std::string_view module, SourcePos pos, std::string message) {
  return Error{ErrorKind::invalid_value, std::string(module), pos, std::move(message)};
}

// Stops at the first fault and points at the value that caused it. An empty list is no fault and
// gives an empty vector.
Result<std::vector<std::string>> read_plugins(const ConfigTable& plugin_config) {
  const std::string_view module = plugin_config.module_path();
  if (plugin_config.size() != 0) {
    const ConfigValue v = *plugin_config.at(1);
    return channel_error(module, v.pos(),
                         "PluginConfig: expected the key SessionPlugin, saw a positional " +
                             std::string(kind_name(v.kind())));
  }
  // Runs before the lookup below, so a table holding only 'Plugins' is refused at that value, not
  // reported as lacking SessionPlugin.
  for (std::size_t i = 0; i < plugin_config.keyed_size(); ++i) {
    const ConfigTable::Field f = plugin_config.field(i);
    if (f.key != "SessionPlugin") {
      return channel_error(module, f.value.pos(),
                           "PluginConfig: expected only the key SessionPlugin, saw '" + excerpt(f.key) + "'");
    }
  }
  const std::optional<ConfigValue> v = plugin_config.find("SessionPlugin");
  if (!v) {
    return channel_error(module, plugin_config.pos(),
                         "PluginConfig.SessionPlugin: expected a list of plugin names, saw no such key");
  }
  const std::optional<ConfigTable> list = v->as_table();
  if (!list) {
    return channel_error(module, v->pos(),
                         "PluginConfig.SessionPlugin: expected a list of plugin names, saw " +
                             std::string(kind_name(v->kind())));
  }
  // The loop below walks positional entries alone; without this check a keyed entry would be
  // dropped silently.
  if (list->keyed_size() != 0) {
    const ConfigTable::Field f = list->field(0);
    return channel_error(module, f.value.pos(),
                         "PluginConfig.SessionPlugin: expected a list of plugin names, saw the key '" +
                             excerpt(f.key) + "'");
  }
  std::vector<std::string> names;
  names.reserve(list->size());
  // Positions in a ConfigTable count from 1, and the same number goes into the message: in
  // {"SessionGuest", 7} the 7 is reported as SessionPlugin[2].
  for (std::size_t i = 1; i <= list->size(); ++i) {
    const ConfigValue entry = *list->at(i);
    const auto name = entry.as_text();
    if (!name) {
      return channel_error(module, entry.pos(),
                           "PluginConfig.SessionPlugin[" + std::to_string(i) + "]: expected a plugin name (a text), saw " +
                               std::string(kind_name(entry.kind())));
    }
    names.emplace_back(*name);
  }
  return names;
}

}  // namespace

Status load_channel_config(ModuleLoader& loader) {
  const std::string_view path = kPluginConfigModule;
  return loader.load_as(path, [path](const ModuleResult& module) -> Status {
    if (module.returned()) {
      return channel_error(path, module.returned()->pos(),
                           "expected the global PluginConfig to be set (PluginConfig = {...}), saw a table handed "
                           "back by 'return'");
    }
    // The global-assignment form sets exactly one global.
    const ModuleResult::Global& g = module.globals().front();
    if (g.name != kPluginConfigGlobal) {
      return channel_error(path, g.table.pos(), "expected the global PluginConfig, saw '" + excerpt(g.name) + "'");
    }
    return {};
  });
}

Result<std::vector<std::string>> session_plugins(const ConfigTable& plugin_config) {
  return without_bad_alloc(plugin_config.module_path(), [&] { return read_plugins(plugin_config); });
}

Result<std::vector<std::string>> session_plugins(const ModuleLoader& loader) {
  // The kind is not_found, not invalid_value, since the table was not malformed but absent; the
  // error carries no position for the same reason.
  const std::optional<ConfigTable> config = loader.global(kPluginConfigGlobal);
  if (!config) {
    return Error{ErrorKind::not_found, std::string(kPluginConfigModule), {},
                 "expected the global PluginConfig, saw none: load the channel configuration first"};
  }
  return session_plugins(*config);
}

}  // namespace reef

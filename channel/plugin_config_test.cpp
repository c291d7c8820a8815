/*
 * Checks the loading of the channel configuration and the reading of its plugin list, first
 * against the module in the source tree and then against small texts held in memory. Most tests
 * build a loader, call load_channel_config and then session_plugins, the order the code under test
 * needs. The refusal tests pair a module text with the line and column of the offending value and
 * a part of the message. Others look at what a refused load leaves behind in the loader.
 */
#include <reef/channel/plugin_config.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The text is stored under module_file(kPluginConfigModule), the file name for the module path, so
// that load_channel_config finds it as it would find a file on disk.
ModuleLoader loader_with(std::string text) {
  auto memory = std::make_shared<MemoryReader>();
  memory->add(module_file(kPluginConfigModule), std::move(text));
  return ModuleLoader(memory);
}

TEST(ChannelConfig, ShippedModuleSetsPluginConfigAndListsGuestLoginOnly) {
  ModuleLoader loader(REEF_SOURCE_DIR);
  // Shows that the global found further down comes from load_channel_config and was not there
  // beforehand.
  ASSERT_FALSE(loader.global(kPluginConfigGlobal));
  const Status loaded = load_channel_config(loader);
  ASSERT_TRUE(loaded) << loaded.error().to_string();

  // Loads the module once more to see its form: returned() is empty because the module assigns a
  // global instead of ending in 'return'.
  const Result<ModuleResult> module = loader.load(kPluginConfigModule);
  ASSERT_TRUE(module);
  EXPECT_FALSE(module->returned());
  const std::optional<ConfigTable> config = loader.global(kPluginConfigGlobal);
  ASSERT_TRUE(config);
  EXPECT_THAT(config->keys(), ElementsAre("SessionPlugin"));

  // One entry with a trailing comma; the two disabled entries after it add nothing.
  const auto plugins = session_plugins(loader);
  ASSERT_TRUE(plugins) << plugins.error().to_string();
  EXPECT_THAT(*plugins, ElementsAre("SessionGuest"));
}

TEST(ChannelConfig, KeepsTheOrderOfThePluginList) {
  // The two dashes start a comment that runs to the end of the line, so "X" drops out and the list
  // is B, A, C, in written order and not sorted.
  ModuleLoader loader = loader_with("PluginConfig = {\n SessionPlugin = {\"B\", --\"X\",\n \"A\", \"C\"}\n}\n");
  ASSERT_TRUE(load_channel_config(loader));
  const auto plugins = session_plugins(loader);
  ASSERT_TRUE(plugins) << plugins.error().to_string();
  EXPECT_THAT(*plugins, ElementsAre("B", "A", "C"));
}

TEST(ChannelConfig, RefusesAModuleThatDoesNotSetPluginConfig) {
  // The positions are those of the opening brace of the table: 'local PluginConfig = ' takes 21
  // columns, so the brace stands at 22.
  const tests::ErrorCase cases[] = {
      {"local PluginConfig = {SessionPlugin = {\"SessionGuest\"}}\nreturn PluginConfig\n", {1, 22}, "handed back"},
      {"ChannelConfig = {SessionPlugin = {\"SessionGuest\"}}\n", {1, 17}, "saw 'ChannelConfig'"},
  };
  tests::expect_error_cases(
      cases,
      [](std::string_view text) {
        ModuleLoader loader = loader_with(std::string(text));
        Status loaded = load_channel_config(loader);
        EXPECT_FALSE(session_plugins(loader));  // a refused module leaves no global behind
        return loaded;
      },
      kPluginConfigModule);
}

TEST(ChannelConfig, ARefusedModuleLeavesTheLoaderAsItWas) {
  for (const std::string_view text : {"ChannelConfig = {SessionPlugin = {\"SessionGuest\"}}\n",
                                      "local PluginConfig = {SessionPlugin = {\"SessionGuest\"}}\nreturn PluginConfig\n"}) {
    SCOPED_TRACE(text);
    ModuleLoader loader = loader_with(std::string(text));
    ASSERT_FALSE(load_channel_config(loader));
    EXPECT_FALSE(loader.is_loaded(kPluginConfigModule));
    EXPECT_FALSE(loader.global("ChannelConfig"));

    // A plain load does not ask which global the module sets, so it succeeds on the very text that
    // load_channel_config refuses next.
    ASSERT_TRUE(loader.load(kPluginConfigModule));
    ASSERT_FALSE(load_channel_config(loader));
    EXPECT_TRUE(loader.is_loaded(kPluginConfigModule)) << "kept before the call, so kept after it";
  }
}

TEST(ChannelConfig, MissingModuleOrMissingGlobalIsAClearError) {
  ModuleLoader loader(std::make_shared<MemoryReader>());
  const Status s = load_channel_config(loader);
  ASSERT_FALSE(s);
  // This not_found comes from loading, as the reader holds no module; the one further down comes
  // from session_plugins, as the loader holds no global.
  EXPECT_EQ(s.error().kind, ErrorKind::not_found);
  EXPECT_EQ(s.error().module, kPluginConfigModule);

  const auto plugins = session_plugins(loader);
  ASSERT_FALSE(plugins);
  EXPECT_EQ(plugins.error().kind, ErrorKind::not_found);
  EXPECT_THAT(plugins.error().message, HasSubstr("expected the global PluginConfig, saw none"));
}

TEST(ChannelConfig, RefusesAPluginListOfTheWrongShape) {
  // Columns count from 1 and name the faulty value, not its key: in '  SessionPlugin = 1' the 1
  // stands at column 19. In the row with the 7, the first entry is sound and the error names the
  // second.
  const tests::ErrorCase cases[] = {
      {"PluginConfig = {\n  Plugins = {\"SessionGuest\"},\n}\n", {2, 13}, "expected only the key SessionPlugin, saw 'Plugins'"},
      {"PluginConfig = {\n  SessionPlugin = \"SessionGuest\",\n}\n", {2, 19}, "expected a list of plugin names, saw text"},
      {"PluginConfig = {\n  SessionPlugin = 1,\n}\n", {2, 19}, "expected a list of plugin names, saw integer"},
      {"PluginConfig = {\n  SessionPlugin = {Guest = \"SessionGuest\"},\n}\n", {2, 28}, "saw the key 'Guest'"},
      {"PluginConfig = {\n  SessionPlugin = {\"SessionGuest\", 7},\n}\n", {2, 36}, "SessionPlugin[2]: expected a plugin name (a text), saw integer"},
      {"PluginConfig = {\n  SessionPlugin = {{\"SessionGuest\"}},\n}\n", {2, 20}, "SessionPlugin[1]: expected a plugin name (a text), saw table"},
      {"PluginConfig = {\n  \"SessionGuest\",\n}\n", {2, 3}, "expected the key SessionPlugin, saw a positional text"},
  };
  tests::expect_error_cases(
      cases,
      [](std::string_view text) {
        ModuleLoader loader = loader_with(std::string(text));
        EXPECT_TRUE(load_channel_config(loader));  // the module sets PluginConfig; its list is what is wrong
        // Returning this result, not the Status of the load, makes the expected errors those of
        // the list check.
        return session_plugins(loader);
      },
      kPluginConfigModule);
}

}  // namespace
}  // namespace reef

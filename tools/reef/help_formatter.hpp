#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace reef::cli {

/// The width every --help and the man page's text fit in.
inline constexpr std::size_t kHelpWidth = 100;

/// `text` with each line longer than `width` broken at spaces; a line's continuations keep its indentation.
std::string wrap_text(std::string_view text, std::size_t width);

/// The help every command prints: descriptions and options wrapped to kHelpWidth, "Commands" for the parser's
/// "Subcommands". Footers are laid out by hand (lists, examples), so they are left as written: the help test holds
/// them to the width.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_description(const CLI::App* app) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_option_desc(const CLI::Option* opt) const override;
};

/// The usage line of `cmd` as its --help prints it, without "Usage: ": "reef lint [OPTIONS] [size] [ids...]".
std::string usage_of(const CLI::App& cmd);

}  // namespace reef::cli

/*
 * Fits the command-line help into a fixed width. wrap_text does the breaking, and the formatter's
 * overrides pass it the parser's descriptions, less the left column where the text stands beside a
 * name. usage_of takes the usage line from whichever formatter the command carries.
 */
#include "tools/reef/help_formatter.hpp"

namespace reef::cli {

std::string wrap_text(std::string_view text, std::size_t width) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    bool first = true;
    while (true) {
      // Continuations are written after their indentation, so they have that much less room.
      // Capping it at half the width keeps deeply indented text from being squeezed to nothing.
      const std::size_t room = first ? width : width - std::min(indent, width / 2);
      if (line.size() <= room) break;
      std::size_t cut = line.rfind(' ', room);
      // No usable space within the room, or only the leading indentation: take the next space
      // beyond it, so a long word overflows whole.
      if (cut == std::string_view::npos || cut <= (first ? indent : 0)) cut = line.find(' ', room);
      if (cut == std::string_view::npos) break;
      out.append(line.substr(0, cut)).append("\n").append(std::min(indent, width / 2), ' ');
      line = line.substr(cut + 1);
      first = false;
    }
    out.append(line);
    if (end != std::string_view::npos) out += '\n';
  }
  return out;
}

HelpFormatter::HelpFormatter() {
  label("Subcommands", "Commands");
  label("SUBCOMMAND", "COMMAND");
  label("SUBCOMMANDS", "COMMANDS");
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  return wrap_text(Formatter::make_description(app), kHelpWidth);
}

std::string HelpFormatter::make_subcommand(const CLI::App* sub) const {
  std::stringstream out;
  CLI::detail::format_help(out, sub->get_display_name(true),
                           wrap_text(sub->get_description(), kHelpWidth - get_column_width()), get_column_width());
  return out.str();
}

std::string HelpFormatter::make_option_desc(const CLI::Option* opt) const {
  return wrap_text(Formatter::make_option_desc(opt), kHelpWidth - get_column_width());
}

std::string usage_of(const CLI::App& cmd) {
  std::string name = cmd.get_name();
  // Walks up to the root, putting each parent's name in front: "track" becomes "reef track".
  for (const CLI::App* up = cmd.get_parent(); up != nullptr; up = up->get_parent()) name = up->get_name() + " " + name;
  const auto formatter = std::dynamic_pointer_cast<CLI::Formatter>(cmd.get_formatter());
  if (!formatter) return name;
  std::string line = formatter->make_usage(&cmd, name);
  if (line.rfind("Usage: ", 0) == 0) line.erase(0, 7);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace reef::cli

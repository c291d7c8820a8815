#include "tools/reef/usage_messages.hpp"

#include <algorithm>
#include <vector>

#include "tools/reef/nearest_word.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {
namespace {

std::vector<std::string> command_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
  return names;
}

// The options a command takes, as they are typed: its own and those of the commands above it.
std::vector<std::string> option_names(const CLI::App& cmd) {
  std::vector<std::string> names;
  for (const CLI::App* at = &cmd; at != nullptr; at = at->get_parent()) {
    for (const CLI::Option* opt : at->get_options()) {
      for (const std::string& l : opt->get_lnames()) names.push_back("--" + l);
      for (const std::string& s : opt->get_snames()) names.push_back("-" + s);
    }
  }
  return names;
}

std::string listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : ", ") + names[i];
  return list;
}

std::string did_you_mean(std::string_view typed, const std::vector<std::string>& known) {
  const auto near = nearest_word(typed, known);
  return near ? "; did you mean '" + *near + "'?" : "";
}

}  // namespace

std::string unknown_command_message(const CLI::App& app, std::string_view typed) {
  const std::vector<std::string> names = command_names(app);
  std::string message = "reef: unknown command '" + visible(typed) + "'";
  const std::string near = did_you_mean(typed, names);
  if (!near.empty()) return message + near + "\nRun 'reef help' for the commands.";
  return message + "; the commands are " + listed(names);
}

std::string missing_command_message(const CLI::App& app) {
  return "reef: no command given; the commands are " + listed(command_names(app)) +
         "\nRun 'reef help' for what each does.";
}

namespace {

// A fault of the command line: the place in argv of the word it is about (argc when there is none) and what to say.
struct Misuse {
  int at;
  std::string text;
};

// What the parser could not place: the first such word in the order typed.
Misuse leftover(const CLI::App& app, int argc, const char* const* argv) {
  const std::vector<std::string> left = app.remaining(true);
  if (left.empty()) return {argc, ""};
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  const CLI::App& cmd = chosen.empty() ? app : *chosen.front();
  const std::string name = chosen.empty() ? "reef" : "reef " + cmd.get_name();
  // The parser keeps what it left in an order of its own; the user's order is that of argv.
  std::string word = left.front();
  int at = argc;
  for (int i = 1; i < argc; ++i) {
    const std::string_view typed = argv[i];
    const std::string_view before_value = typed.substr(0, typed.rfind("--", 0) == 0 ? typed.find('=') : typed.npos);
    if (std::find(left.begin(), left.end(), typed) != left.end() ||
        std::find(left.begin(), left.end(), before_value) != left.end()) {
      word = typed;
      at = i;
      break;
    }
  }
  if (word.size() > 1 && word[0] == '-') {
    const std::string option = word.substr(0, word.find('='));
    return {at, name + ": unknown option '" + visible(option) + "'" + did_you_mean(option, option_names(cmd)) +
                    "\nRun '" + name + " --help' for its options."};
  }
  if (chosen.empty()) return {at, unknown_command_message(app, word)};
  return {at, name + ": unexpected argument '" + visible(word) + "'\nRun '" + name + " --help' for its usage."};
}

// Of the values the parser refused, the one typed first, as "--ticks: expected ...": the parser checks options in
// the order they were made, not in the order they were given.
Misuse first_refused(CLI::App& app, int argc, const char* const* argv) {
  std::vector<CLI::App*> apps = app.get_subcommands();
  apps.push_back(&app);
  Misuse first{argc, ""};
  for (CLI::App* cmd : apps) {
    for (CLI::Option* opt : cmd->get_options()) {
      for (const std::string& value : opt->results()) {
        std::string why;
        for (int v = 0; why.empty(); ++v) {
          CLI::Validator* check = nullptr;
          try {
            check = opt->get_validator(v);
          } catch (const CLI::OptionNotFound&) {
            break;
          }
          std::string copy = value;
          why = (*check)(copy);
        }
        if (why.empty()) continue;
        // Where the value stands on the command line: alone, or after "--option=".
        for (int i = 1; i < first.at; ++i) {
          const std::string_view word = argv[i];
          if (word == value || (word.size() > value.size() && word.ends_with("=" + value))) {
            first = {i, opt->get_name() + ": " + why};
            break;
          }
        }
      }
    }
  }
  return first;
}

}  // namespace

std::string misuse_message(CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv) {
  const Misuse left = leftover(app, argc, argv);
  const Misuse refused =
      dynamic_cast<const CLI::ValidationError*>(&error) != nullptr ? first_refused(app, argc, argv) : Misuse{argc, ""};
  if (!left.text.empty() && (refused.text.empty() || left.at < refused.at)) return left.text;
  if (refused.text.empty() && app.get_subcommands().empty()) return missing_command_message(app);
  std::string command = "reef";
  for (const CLI::App* sub : app.get_subcommands()) command += " " + sub->get_name();
  return command + ": " + visible(refused.text.empty() ? std::string(error.what()) : refused.text) + "\nRun '" +
         command + " --help' for its usage.";
}

}  // namespace reef::cli

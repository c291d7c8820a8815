/*
 * Turns the tool's CLI definition into two documents, a roff man page and a bash completion
 * script. Both walk the same list of visible commands, so the two agree on which commands exist.
 * The man page puts escaped help text into no-fill blocks. The script writer first gathers names,
 * options and argument kinds from each command, then splices them into a fixed shell function.
 */
#include "tools/reef/manual.hpp"

#include <set>
#include <sstream>
#include <string>

#include "tools/reef/help_formatter.hpp"

namespace reef::cli {
namespace {

// Text as roff shows it verbatim: backslashes and minus signs escaped, a leading '.' or '\'' kept from
// reading as a request.
std::string roff(std::string_view text) {
  std::string out;
  // Starts true because verbatim() puts the text at the start of a line: ".a-b" becomes "\&.a\-b".
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    line_start = c == '\n';
  }
  return out;
}

void verbatim(std::ostream& out, std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  // .nf stops roff from refilling lines, which would run the columns of the help together.
  out << ".PP\n.nf\n" << roff(text) << "\n.fi\n";
}

std::vector<const CLI::App*> commands(const CLI::App& app) {
  // CLI11 leaves a subcommand with an empty group out of its help; the same test hides it here.
  return app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

}  // namespace

void write_man_page(std::ostream& out, const CLI::App& app, std::string_view version) {
  // The NAME entry is the description after its first ": ", so the app's description must contain
  // one: "reef: x" gives "x".
  out << ".\\\" The man page of reef, written by `reef --write-man-page` from the help the tool prints.\n"
      << ".TH REEF 1 \"\" \"reef " << roff(version) << "\" \"User Commands\"\n"
      << ".SH NAME\nreef \\- " << roff(app.get_description().substr(app.get_description().find(": ") + 2)) << '\n'
      << ".SH SYNOPSIS\n";
  // The usage lines --help prints, one for the tool and one for each command.
  std::string synopsis = usage_of(app) + "\n";
  for (const CLI::App* sub : commands(app)) synopsis += usage_of(*sub) + "\n";
  verbatim(out, synopsis);
  out << ".SH DESCRIPTION\n";
  verbatim(out, app.help());
  out << ".SH COMMANDS\n";
  for (const CLI::App* sub : commands(app)) {
    out << ".SS reef " << roff(sub->get_name()) << '\n';
    verbatim(out, sub->help("reef"));
  }
  out << ".SH EXIT STATUS\n";
  verbatim(out, kExitStatusText);
  // This text is already roff source, so it skips roff() and has its minus signs escaped by hand.
  out << ".SH ENVIRONMENT\n"
      << ".TP\n.B REEF_ROOT\nThe app root of every command that is not given \\-\\-root.\n"
      << ".TP\n.B NO_COLOR\nWhen set and not empty, output is never coloured. Without it, colour is used only when "
         "writing to a terminal. \\-\\-color always or never has the last word.\n";
}

void write_bash_completion(std::ostream& out, const CLI::App& app) {
  std::string names;
  // A set, so that an option shared by several commands enters the script's case pattern once.
  std::set<std::string> value_options;
  std::ostringstream per_command;
  for (const CLI::App* sub : commands(app)) {
    names += sub->get_name() + " ";
    std::string words;
    std::string takes;  // what the command's arguments are: a size class, then one ID or several; a command
    for (const CLI::Option* opt : sub->get_options()) {
      if (opt->get_positional() && !opt->nonpositional()) {
        // The trailing space matters: the script looks for "id " with it, which "ids " does not
        // match.
        if (opt->get_name() == "size") takes += "size ";
        if (opt->get_name() == "id") takes += "id ";
        if (opt->get_name() == "ids") takes += "ids ";
        if (opt->get_name() == "command") takes += "command ";
        continue;
      }
      for (const std::string& l : opt->get_lnames()) {
        words += "--" + l + " ";
        // A flag expects no items and stays out of the set.
        if (opt->get_items_expected_max() > 0) value_options.insert("--" + l);
      }
      for (const std::string& s : opt->get_snames()) words += "-" + s + " ";
    }
    // Without options, words.size() - 1 wraps to the largest value, and substr still gives an
    // empty string.
    per_command << "    " << sub->get_name() << ") words=\"" << words.substr(0, words.size() - 1) << "\" takes=\""
                << takes << "\" ;;\n";
  }
  std::string others;
  for (const std::string& o : value_options) {
    // These four get cases of their own in the script; the others join into one pattern, such as
    // "--a|--b".
    if (o != "--root" && o != "--out" && o != "--format" && o != "--color") others += (others.empty() ? "" : "|") + o;
  }
  // While no command is found, at stays 0 and command names are offered, except right after
  // --color, where the case on $prev supplies the values. Sizes come before IDs, because reef list
  // needs the size. A command with "id " is offered IDs until one is given, one with "ids " for as
  // long as words follow.
  out << "# bash completion for reef, written by `reef --write-bash-completion` from the tool's own options.\n"
      << "_reef() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words= takes= size= ids=0 i at=0\n"
      << "  # The command is the first word that is neither an option of the tool's nor --color's value.\n"
      << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "    case ${COMP_WORDS[i]} in\n"
      << "      --color) ((i++)) ;;\n"
      << "      -*) ;;\n"
      << "      *) at=$i; break ;;\n"
      << "    esac\n"
      << "  done\n"
      << "  if ((at == 0)) && [[ $prev != --color ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"" << names << "--help --version --color\" -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  case $prev in\n"
      << "    --root) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
      << "    --out) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
      << "    --format) COMPREPLY=($(compgen -W \"text json\" -- \"$cur\")); return ;;\n"
      << "    --color) COMPREPLY=($(compgen -W \"auto always never\" -- \"$cur\")); return ;;\n";
  // Skipped when empty, since a case arm without a pattern is a bash syntax error.
  if (!others.empty()) out << "    " << others << ") COMPREPLY=(); return ;;\n";
  out << "  esac\n"
      << "  case ${COMP_WORDS[at]} in\n"
      << per_command.str() << "  esac\n"
      << "  # The size class is given once; the IDs then come from reef list, the tracks of the app root.\n"
      << "  for ((i = at + 1; i < COMP_CWORD; i++)); do\n"
      << "    case ${COMP_WORDS[i]} in\n"
      << "      big|small) size=${COMP_WORDS[i]} ;;\n"
      << "      [0-9]*) [[ -n $size ]] && ((ids++)) ;;\n"
      << "    esac\n"
      << "  done\n"
      << "  if [[ $cur != -* ]]; then\n"
      << "    if [[ $takes == *size* && -z $size ]]; then\n"
      << "      words+=\" big small\"\n"
      << "    elif [[ -n $size && ($takes == *ids* || ($takes == *\"id \"* && ids -eq 0)) ]]; then\n"
      << "      words+=\" $(\"${COMP_WORDS[0]}\" list \"$size\" 2>/dev/null)\"\n"
      << "    elif [[ $takes == *command* && COMP_CWORD -eq 2 ]]; then\n"
      << "      words+=\" " << names << "\"\n"
      << "    fi\n"
      << "  fi\n"
      << "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
      << "}\n"
      << "complete -F _reef reef\n";
}

}  // namespace reef::cli

// reef: the command-line tool of the configuration side. Each subcommand lives in a cmd_<name>.cpp of its own
// and registers itself with REEF_COMMAND.
#include <CLI/CLI.hpp>
#include <csignal>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "tools/reef/checked_output.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/help_formatter.hpp"
#include "tools/reef/manual.hpp"
#include "tools/reef/terminal_style.hpp"
#include "tools/reef/usage_messages.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::cli {
namespace {

// `reef --write-man-page FILE` and `--write-bash-completion FILE`, run by the build, not by users.
int write_generated(std::string_view what, const char* file, const CLI::App& app) {
  write_file(what.substr(2), file, [&](std::ostream& out) {
    if (what == "--write-man-page") {
      write_man_page(out, app, REEF_VERSION);
    } else {
      write_bash_completion(out, app);
    }
  });
  return kExitOk;
}

}  // namespace
}  // namespace reef::cli

static int run_reef(int argc, char** argv) {
  using namespace reef::cli;
  CLI::App app{"reef: read, check and explore the game's configuration modules", "reef"};
  app.formatter(std::make_shared<HelpFormatter>());
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("reef ") + REEF_VERSION, "Print the version and exit");
  add_color_option(app);
  add_registered_commands(app);
  for (CLI::App* sub : app.get_subcommands({})) {
    sub->group("Commands");
    add_color_option(*sub);
  }
  // After the commands: a command takes its parent's footer as its own when it is added.
  app.footer(std::string(kRootText) + "\n\n" + std::string(kExitStatusText) +
             "\n\nRun 'reef help COMMAND' or 'reef COMMAND --help' for the options of a command.\n\nExample:\n"
             "  reef check                     check every module of the app root\n"
             "  reef lint small 101 102        the shape rules over two small-fish tracks");

  if (argc == 3 && (std::string_view(argv[1]) == "--write-man-page" ||
                    std::string_view(argv[1]) == "--write-bash-completion")) {
    return write_generated(argv[1], argv[2], app);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    return e.get_exit_code();  // a command's own status; it has said why
  } catch (const CLI::ParseError& e) {
    // --help and --version print and succeed; every other refusal of the command line is wrong use, whatever
    // number the parser gives it.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    std::cerr << misuse_message(app, e, argc, argv) << '\n';
    return kExitUsage;
  }
  return kExitOk;
}

int main(int argc, char** argv) {
  using namespace reef::cli;
  // A write past the file-size limit then fails with EFBIG and is reported as any failed write is, instead of
  // ending the tool where it stands.
  std::signal(SIGXFSZ, SIG_IGN);
  StandardOutput standard_output;
  int status = kExitProblems;
  try {
    status = run_reef(argc, argv);
  } catch (const CLI::RuntimeError& e) {
    status = e.get_exit_code();  // a command's own status, from outside app.parse; it has said why
  } catch (const std::ios_base::failure&) {
    // standard output failed: finish() says why
  } catch (const std::bad_alloc&) {
    std::cerr << "reef: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "reef: " << visible(e.what()) << '\n';
  }
  return standard_output.finish(status);
}

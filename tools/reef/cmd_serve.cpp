// reef serve: the atlas as a live workbench, served on the loopback, following the tree's files as they change.
#include <memory>
#include <string>

#include "tools/reef/app_root.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/serve/serve_options.hpp"
#include "tools/reef/strict_number.hpp"

namespace reef::cli {
namespace {

// Declares the serve command and hands its options to serve::run_server; a build without
// REEF_WITH_SERVE keeps the command and its help but answers a call with a usage error.
void add_serve_command(CLI::App& app) {
  auto* cmd = app.add_subcommand("serve", "Serve the atlas on this machine as a live workbench that follows the tree");
  auto options = std::make_shared<serve::ServeOptions>();
  auto root = add_root_option(*cmd);
  // Parsed straight into the shared options, so without the flag the port keeps the value
  // ServeOptions starts with.
  cmd->add_option("--port", options->port,
                  "Port on the loopback (127.0.0.1 and ::1) to listen on, 0 for any free one (default " +
                      std::to_string(serve::kDefaultPort) + ")")
      ->check(decimal_in(0, 65535));
  cmd->add_flag("--open", options->open, "Open the page in the desktop's browser (xdg-open) once listening");
  set_examples(*cmd, "  reef serve --open               the workbench in a browser, at http://127.0.0.1:" +
                         std::to_string(serve::kDefaultPort) +
                         "/\n"
                         "  reef serve --port 0             any free port; the URL is printed on standard output");
  cmd->callback([options, root] {
    // Copied here and not at registration, because the root is filled in only when the command
    // line is parsed.
    options->root = *root;
#ifdef REEF_WITH_SERVE
    serve::run_server(*options);
#else
    usage_error("serve", "this build of reef has no HTTP server: the cross builds for the phones leave it out");
#endif
  });
}

}  // namespace

REEF_COMMAND(55, add_serve_command);

}  // namespace reef::cli

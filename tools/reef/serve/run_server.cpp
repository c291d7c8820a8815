#include <pthread.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include <reef/tracks/catalogue.hpp>

#include "authoring/row_editor.hpp"
#include "tools/reef/app_root.hpp"
#include "tools/reef/atomic_file.hpp"
#include "tools/reef/commands.hpp"
#include "tools/reef/serve/api.hpp"
#include "tools/reef/serve/change_watcher.hpp"
#include "tools/reef/serve/listener.hpp"
#include "tools/reef/serve/open_page.hpp"
#include "tools/reef/serve/serve_options.hpp"
#include "tools/reef/serve/tree_follower.hpp"
#include "tools/reef/tree_tracks.hpp"
#include "tools/reef/visible_text.hpp"

namespace reef::serve {
namespace {

// Serves until SIGINT, SIGTERM or SIGHUP. The signals are held back in every thread and taken here, so a request
// under way (a save among them) ends whole before the server stops.
}  // namespace

void run_server(const ServeOptions& options) {
  const std::string tree = cli::resolve_track_root(options.root, "serve");
  const cli::TreeTracks listed = cli::TreeTracks::of(tree, "serve");
  sigset_t ending;
  sigemptyset(&ending);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, s);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // a page closed mid-answer is an error of that write alone

  Workbench workbench(tree, listed);
  EventHub events;
  workbench.reread();
  authoring::RowEditor rows(tree, cli::write_whole_file);
  ApiContext context{workbench, events, {}, rows};
  // From the latest view: the manifest itself may be read again on another thread while requests come.
  context.guard.known_track = [&workbench](SizeClass size, std::int32_t id) {
    return workbench.view()->listed.count({size, id}) > 0;
  };
  ListenError error;
  std::unique_ptr<Listener> listener = Listener::bind(
      options.port, [&context](httplib::Server& s) { install_api(s, context); }, error);
  if (!listener) {
    if (error.in_use)
      cli::usage_error("serve", error.message +
                                    ": another program has the port; choose another with --port N, or "
                                    "--port 0 for any free one");
    cli::usage_error("serve", error.message);
  }
  context.guard.port = listener->port();
  TreeFollower follower(workbench, events);
  ChangeWatcher watcher(tree, [&follower](std::vector<ChangedFile> files) { follower.changed(files); });
  listener->start();

  const std::shared_ptr<const TreeView> view = workbench.view();
  std::cerr << "serve: " << view->tracks.size() << " tracks of " << cli::visible(tree) << ", following their files ("
            << watcher.way() << "); listening on " << listener->addresses();
  if (!listener->v6_note().empty()) std::cerr << " (not [::1]: " << listener->v6_note() << ')';
  std::cerr << "\nserve: Ctrl-C stops the server\n";
  // The URL alone on standard output, for a script to read.
  std::cout << listener->url() << std::endl;
  if (options.open) {
    std::string why;
    if (!open_page(listener->url(), why))
      std::cerr << "serve: cannot run xdg-open (" << why << "): open " << listener->url() << " in a browser\n";
  }

  int signal_number = 0;
  sigwait(&ending, &signal_number);
  std::cerr << "serve: stopping\n";
  events.stop();
  watcher.stop();
  listener->stop();
}

}  // namespace reef::serve

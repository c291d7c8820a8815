// What the server does when files of the tree change: a changed design file lays out again every track made from
// it and writes the modules whose bytes change, as `reef gen` would; then the tree is read again and every open
// page is told which tracks changed. A design that cannot be laid out stays a problem on the pages until fixed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/reef/serve/change_watcher.hpp"
#include "tools/reef/serve/event_hub.hpp"
#include "tools/reef/serve/workbench.hpp"

namespace reef::serve {

class TreeFollower {
 public:
  TreeFollower(Workbench& workbench, EventHub& events) : workbench_(workbench), events_(events) {}

  /// Handles one batch of changes; the watcher's thread calls it.
  void changed(const std::vector<ChangedFile>& files);

  /// Sends the pages an event for `change` (from a reread), when it changed anything, with the server's time on
  /// it as a Server-Timing header has it.
  void publish(const TreeChange& change, const std::string& timing);

  /// The problems of the design files, file:line:column first, for Workbench::reread.
  std::vector<std::string> design_problems() const;

 private:
  // The track manifest changed (with `files`): read again, and every track it lists laid out.
  void manifest_changed(const std::vector<ChangedFile>& files);
  Workbench& workbench_;
  EventHub& events_;
  std::map<std::string, std::vector<std::string>> problems_;  // by design file
};

}  // namespace reef::serve

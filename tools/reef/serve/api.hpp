// The API and the page, bound to an HTTP server: every request passes the guard (request_guard.hpp) and goes to
// the handler of the route it matched (routes.hpp); nothing else of httplib's routing is used.
#pragma once

#include <httplib.h>

#include "authoring/row_editor.hpp"
#include "tools/reef/serve/event_hub.hpp"
#include "tools/reef/serve/request_guard.hpp"
#include "tools/reef/serve/server_timing.hpp"
#include "tools/reef/serve/workbench.hpp"

namespace reef::serve {

/// What the handlers work on.
struct ApiContext {
  Workbench& workbench;
  EventHub& events;
  GuardSettings guard;
  authoring::RowEditor& rows;  ///< the edit form's rows, and the stack of its saves
};

/// One request as a handler sees it: let through by the guard, with its route, track and JSON body.
struct Call {
  ApiContext& context;
  const httplib::Request& request;
  const Verdict& verdict;
  httplib::Response& response;
  ServerTiming& timing;
};

/// Answers `call` with status `status` and the JSON text `json`.
void answer_json(Call& call, int status, std::string json);
/// Answers `call` with an error: `{"error": reason}`, and the field it concerns when there is one.
void answer_error(Call& call, int status, std::string_view reason, std::string_view field = {});

/// Routes every request of `server` through the guard to the handlers of the route table.
void install_api(httplib::Server& server, ApiContext& context);

}  // namespace reef::serve

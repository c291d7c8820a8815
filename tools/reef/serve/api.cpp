#include "tools/reef/serve/api.hpp"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/reef/serve/design_api.hpp"
#include "tools/reef/serve/edit_api.hpp"

namespace reef::serve {
namespace {

constexpr auto kStreamPause = std::chrono::seconds(15);  // a comment on an idle stream, to find closed pages

RequestFacts facts_of(const httplib::Request& r, bool with_body) {
  RequestFacts f;
  f.method = r.method;
  f.target = r.target;
  const auto header = [&r](const char* name) -> std::optional<std::string_view> {
    const auto it = r.headers.find(name);
    if (it == r.headers.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  f.host = header("Host");
  f.origin = header("Origin");
  f.content_length = header("Content-Length");
  if (with_body) f.body = r.body;
  return f;
}

void refuse(const Verdict& v, httplib::Response& res) {
  res.status = v.status;
  if (!v.allow.empty()) res.set_header("Allow", v.allow);
  // The rest of a refused request is not read: the connection ends with it.
  res.set_header("Connection", "close");
  res.set_content(nlohmann::json{{"error", v.reason}}.dump(), "application/json");
}

void answer_text(Call& call, std::string_view text, const char* type) {
  call.response.status = 200;
  call.response.set_content(std::string(text), type);
}

// The page's event stream: a hello saying which version of the tree the server holds, then one event per change.
void stream_events(Call& call) {
  EventHub& hub = call.context.events;
  if (hub.stopped()) {
    // A stream that ends at once: the page tries again in a second, and finds the next server, if one comes.
    call.response.status = 200;
    call.response.set_content("retry: 1000\n\n", "text/event-stream");
    return;
  }
  if (!hub.open_stream()) {
    call.response.set_header("Retry-After", "5");
    answer_error(call, 503, "too many pages follow this server; close one");
    return;
  }
  auto seen = std::make_shared<std::uint64_t>(hub.latest());
  const auto view = call.context.workbench.view();
  auto hello = std::make_shared<std::string>(
      "retry: 1000\nevent: hello\ndata: " +
      nlohmann::json{{"version", view->version},
                     {"root", std::filesystem::absolute(call.context.workbench.root()).lexically_normal().string()}}
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
      "\n\n");
  call.response.set_header("Cache-Control", "no-store");
  call.response.set_chunked_content_provider(
      "text/event-stream",
      [&hub, seen, hello](std::size_t, httplib::DataSink& sink) {
        if (!hello->empty()) {
          const bool sent = sink.write(hello->data(), hello->size());
          hello->clear();
          return sent;
        }
        const std::optional<std::string> event = hub.next(*seen, kStreamPause);
        // The server stops: the stream ends whole, and the page tries again until one answers.
        if (hub.stopped()) {
          sink.done();
          return true;
        }
        const std::string text = event ? *event : std::string(": still here\n\n");
        return sink.write(text.data(), text.size());
      },
      [&hub](bool) { hub.close_stream(); });
}

std::string view_track(const TreeView& view, const RouteMatch& m) {
  const auto it = view.tracks.find(track_key(*m.size, m.id));
  return it == view.tracks.end() ? std::string() : it->second;
}

void handle(Call& call) {
  const RouteMatch& m = call.verdict.match;
  const std::shared_ptr<const TreeView> view = call.context.workbench.view();
  switch (m.route->endpoint) {
    case Endpoint::page:
      call.response.set_header("Cache-Control", "no-store");
      return answer_text(call, view->page, "text/html; charset=utf-8");
    case Endpoint::manifest:
      return answer_json(call, 200, view->manifest);
    case Endpoint::atlas:
      return answer_json(call, 200, view->atlas);
    case Endpoint::track: {
      std::string data = view_track(*view, m);
      // In the manifest but not readable now: the tree's problems say why.
      if (data.empty()) return answer_error(call, 404, "the track's module cannot be read now; see the problems");
      return answer_json(call, 200, std::move(data));
    }
    case Endpoint::design:
      return answer_design(call);
    case Endpoint::events:
      return stream_events(call);
    case Endpoint::row:
      return answer_row(call);
    case Endpoint::apply:
      return answer_apply(call);
    case Endpoint::save:
      return answer_save(call);
    case Endpoint::undo:
      return answer_undo(call);
  }
}

void dispatch(ApiContext& context, const httplib::Request& req, httplib::Response& res) {
  ServerTiming timing;
  const Verdict verdict = judge_request(facts_of(req, true), context.guard);
  if (!verdict) return refuse(verdict, res);
  Call call{context, req, verdict, res, timing};
  handle(call);
  res.set_header("Server-Timing", timing.header());
}

}  // namespace

void answer_json(Call& call, int status, std::string json) {
  call.response.status = status;
  call.response.set_header("Cache-Control", "no-store");
  call.response.set_content(std::move(json), "application/json");
}

void answer_error(Call& call, int status, std::string_view reason, std::string_view field) {
  nlohmann::json body{{"error", reason}};
  if (!field.empty()) body["field"] = field;
  answer_json(call, status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void install_api(httplib::Server& server, ApiContext& context) {
  // The head alone first: a foreign Host, a path no route has or a body past the limit is refused before the
  // body is read.
  server.set_pre_routing_handler([&context](const httplib::Request& req, httplib::Response& res) {
    const Verdict verdict = judge_request(facts_of(req, false), context.guard);
    if (verdict) return httplib::Server::HandlerResponse::Unhandled;
    refuse(verdict, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto to_dispatch = [&context](const httplib::Request& req, httplib::Response& res) {
    dispatch(context, req, res);
  };
  server.Get(".*", to_dispatch);
  server.Post(".*", to_dispatch);
  server.Put(".*", to_dispatch);
  server.Patch(".*", to_dispatch);
  server.Delete(".*", to_dispatch);
  server.Options(".*", to_dispatch);
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(nlohmann::json{{"error", "the server failed this request"}}.dump(), "application/json");
  });
  server.set_payload_max_length(context.guard.body_limit);
}

}  // namespace reef::serve

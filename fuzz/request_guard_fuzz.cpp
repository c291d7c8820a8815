// No request, however odd, gets past the server's guard unless it is one the server means to answer: a path of
// its route table byte for byte, at the loopback and its port, a change only from its own page, a track of the
// manifest, a body within the limit. The input is a request's head and body as they come over the wire.
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.hpp"
#include "tools/reef/serve/request_guard.hpp"

namespace {

using reef::serve::RequestFacts;

constexpr int kPort = 8357;

// Routes that take a JSON object, as the edits of a track do.
constexpr reef::serve::Route kJsonRoutes[] = {
    {"POST", "/api/tracks/{size}/{id}/try", reef::serve::Endpoint::track, true},
    {"PUT", "/api/tracks/{size}/{id}/design", reef::serve::Endpoint::design, true},
};

// Splits off the text up to the next line end ("\r\n" or "\n").
std::string_view take_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string track_path(const reef::serve::RouteMatch& m) {
  std::string path;
  std::string_view pattern = m.route->pattern;
  while (!pattern.empty()) {
    const std::size_t brace = pattern.find('{');
    path += pattern.substr(0, brace);
    if (brace == std::string_view::npos) break;
    const std::size_t close = pattern.find('}', brace);
    const std::string_view name = pattern.substr(brace, close - brace + 1);
    path += name == "{size}" ? std::string(reef::size_class_name(*m.size)) : std::to_string(m.id);
    pattern.remove_prefix(close + 1);
  }
  return path;
}

void check(bool holds) {
  if (!holds) std::abort();
}

// Judges `request` on its head and then with `body`, and holds both decisions to what the guard promises.
void judge_both(RequestFacts request, std::string_view body, const reef::serve::GuardSettings& settings) {
  const reef::serve::Verdict head = reef::serve::judge_request(request, settings);
  request.body = body;
  const reef::serve::Verdict whole = reef::serve::judge_request(request, settings);
  for (const reef::serve::Verdict* v : {&head, &whole}) {
    check(v->status == 0 || (v->status >= 400 && v->status < 600 && !v->reason.empty()));
    if (*v) {
      check(v->match.route != nullptr);
      check(reef::serve::own_host(*request.host, kPort));
      if (request.method != "GET" && request.method != "HEAD") check(request.origin.has_value());
      if (request.origin) check(reef::serve::own_origin(*request.origin, kPort));
      // The path is the route's own, rebuilt from the (size class, ID) it named: nothing else of it is used.
      check(track_path(v->match) == request.target);
      if (v->match.size) check(settings.known_track(*v->match.size, v->match.id));
    }
  }
  if (whole) {
    check(body.size() <= settings.body_limit);
    if (whole.match.route->json_body) check(whole.body.is_object());
  }
  // A request the head let through may still be refused for its body, never the other way round.
  if (!head) check(!whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  RequestFacts request;
  const std::string_view line = take_line(rest);
  const std::size_t space = line.find(' ');
  request.method = line.substr(0, space);
  std::string_view after = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  request.target = after.substr(0, after.find(' '));
  while (!rest.empty()) {
    const std::string_view header = take_line(rest);
    if (header.empty()) break;
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = header.substr(0, colon);
    std::string_view value = header.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (name == "Host") request.host = value;
    if (name == "Origin") request.origin = value;
    if (name == "Content-Length") request.content_length = value;
  }
  // Judged against the server's table and a table of routes that take JSON bodies, on its head alone, as it comes
  // in, and again with its body, as the handler sees it.
  for (const std::span<const reef::serve::Route> routes :
       {std::span<const reef::serve::Route>(reef::serve::kRoutes), std::span<const reef::serve::Route>(kJsonRoutes)}) {
    reef::serve::GuardSettings settings;
    settings.port = kPort;
    settings.body_limit = 64;
    settings.known_track = [](reef::SizeClass s, std::int32_t id) {
      return s == reef::SizeClass::small && id == 10025;
    };
    settings.routes = routes;
    judge_both(request, rest, settings);
  }
  return 0;
}

#include "tools/reef/serve/request_guard.hpp"

#include <algorithm>
#include <charconv>
#include <exception>

namespace reef::serve {
namespace {

Verdict refuse(int status, std::string reason) {
  Verdict v;
  v.status = status;
  v.reason = std::move(reason);
  return v;
}

// Bytes a route's path may hold: letters, digits, '/', '_', '-' and '.'. An escape ('%'), a NUL, a backslash, a
// space or anything beyond ASCII matches no route, so it is refused before the table is read.
bool plain_path_byte(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
         c == '-' || c == '.';
}

// The names the loopback goes by. A name another machine's DNS answers (a page's own domain rebound to 127.0.0.1)
// is none of them, so a page elsewhere cannot reach the server through a name it controls.
constexpr std::string_view kLoopbackNames[] = {"127.0.0.1", "[::1]", "localhost"};

bool loopback_at_port(std::string_view authority, int port) noexcept {
  for (const std::string_view name : kLoopbackNames) {
    if (authority.substr(0, name.size()) != name) continue;
    std::string_view rest = authority.substr(name.size());
    // Port 80 is the one a browser leaves out.
    if (rest.empty()) return port == 80;
    if (rest[0] != ':' || rest.size() == 1 || rest.size() > 6 || rest[1] == '0') return false;
    rest.remove_prefix(1);
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    return ec == std::errc() && end == rest.data() + rest.size() && n == port;
  }
  return false;
}

bool changes_state(std::string_view method) noexcept { return method != "GET" && method != "HEAD"; }

std::string allowed_methods(std::string_view path, std::span<const Route> routes) {
  std::string allow;
  for (const Route& r : routes) {
    if (match_path(r.method, path, std::span(&r, 1)).match.route == nullptr) continue;
    if (!allow.empty()) allow += ", ";
    allow += r.method;
    if (r.method == "GET") allow += ", HEAD";
  }
  return allow;
}

std::optional<std::size_t> plain_length(std::string_view text) noexcept {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::size_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

Verdict judge(const RequestFacts& r, const GuardSettings& s) {
  // Who is asking first: a request through a foreign name gets nothing, not even whether its path exists.
  if (!r.host) return refuse(421, "no Host header");
  if (!own_host(*r.host, s.port))
    return refuse(421, "this server answers only to 127.0.0.1, [::1] or localhost at its port");
  if (changes_state(r.method) && !r.origin) return refuse(403, "a change needs the Origin of this server's own page");
  // A page elsewhere may still make the browser ask (an event stream, a script's fetch); it says where it is from,
  // and gets nothing, not even a stream's place held open.
  if (r.origin && !own_origin(*r.origin, s.port)) return refuse(403, "this server answers only its own page");

  // A body past the limit is refused whatever it is sent to, before anything of it is read.
  std::size_t length = 0;
  if (r.content_length) {
    const std::optional<std::size_t> n = plain_length(*r.content_length);
    if (!n) return refuse(400, "Content-Length is no plain number");
    length = *n;
  }
  if (r.body) length = std::max(length, r.body->size());
  if (length > s.body_limit) return refuse(413, "the body is larger than " + std::to_string(s.body_limit) + " bytes");

  if (r.target.size() > kTargetLimit)
    return refuse(414, "the request target is longer than " + std::to_string(kTargetLimit) + " bytes");
  if (r.target.empty() || r.target[0] != '/') return refuse(400, "the request target is no path");
  for (const char c : r.target) {
    if (c == '?') return refuse(400, "no route takes a query");
    if (c == '%') return refuse(400, "no route's path holds an escape");
    if (!plain_path_byte(c)) return refuse(400, "the path holds a byte no route has");
  }
  if (r.target.find("//") != std::string_view::npos || r.target.find("/.") != std::string_view::npos)
    return refuse(400, "the path holds an empty or dot segment");

  const PathMatch found = match_path(r.method, r.target, s.routes);
  if (found.routes == 0) return refuse(404, "no such page or API");
  if (!found.match.route) {
    Verdict v = refuse(405, std::string(r.method) + " is not answered here");
    v.allow = allowed_methods(r.target, s.routes);
    return v;
  }
  Verdict v;
  v.match = found.match;
  if (v.match.size && !(s.known_track && s.known_track(*v.match.size, v.match.id)))
    return refuse(404, "no " + std::string(size_class_name(*v.match.size)) + " track " + std::to_string(v.match.id) +
                           " in the manifest");

  if (!v.match.route->json_body) {
    if (length != 0) return refuse(400, "this route takes no body");
    return v;
  }
  if (!r.body) return v;  // judged again once the body is read
  v.body = nlohmann::json::parse(r.body->begin(), r.body->end(), nullptr, false);
  if (v.body.is_discarded()) return refuse(400, "the body is not JSON");
  if (!v.body.is_object()) return refuse(400, "the body is not a JSON object");
  return v;
}

}  // namespace

bool own_host(std::string_view host, int port) noexcept { return loopback_at_port(host, port); }

bool own_origin(std::string_view origin, int port) noexcept {
  constexpr std::string_view kScheme = "http://";
  return origin.substr(0, kScheme.size()) == kScheme && loopback_at_port(origin.substr(kScheme.size()), port);
}

Verdict judge_request(const RequestFacts& request, const GuardSettings& settings) noexcept {
  try {
    return judge(request, settings);
  } catch (const std::exception&) {
    // Out of memory while building a reason or parsing a body: refuse rather than end the server.
    Verdict v;
    v.status = 503;
    return v;
  }
}

}  // namespace reef::serve

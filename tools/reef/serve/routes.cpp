#include "tools/reef/serve/routes.hpp"

namespace reef::serve {
namespace {

// The next segment of a path after its '/', and what follows it.
std::string_view next_segment(std::string_view& rest) {
  rest.remove_prefix(1);
  const std::size_t end = rest.find('/');
  const std::string_view segment = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return segment;
}

// A track ID as the catalogue spells it: plain decimal, no sign, no leading zero, at most nine digits.
std::optional<std::int32_t> plain_id(std::string_view s) {
  if (s.empty() || s.size() > 9 || s[0] == '0') return std::nullopt;
  std::int32_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool matches(const Route& route, std::string_view path, RouteMatch& out) {
  if (route.pattern == "/" || path == "/") return route.pattern == path;
  std::string_view pattern = route.pattern;
  std::string_view rest = path;
  while (!pattern.empty()) {
    if (rest.empty() || rest[0] != '/') return false;
    const std::string_view want = next_segment(pattern);
    const std::string_view have = next_segment(rest);
    if (want == "{size}") {
      if (have == "big")
        out.size = SizeClass::big;
      else if (have == "small")
        out.size = SizeClass::small;
      else
        return false;
    } else if (want == "{id}") {
      const std::optional<std::int32_t> id = plain_id(have);
      if (!id) return false;
      out.id = *id;
    } else if (want != have) {
      return false;
    }
  }
  return rest.empty();
}

}  // namespace

PathMatch match_path(std::string_view method, std::string_view path, std::span<const Route> routes) {
  PathMatch found;
  for (const Route& route : routes) {
    RouteMatch m;
    if (!matches(route, path, m)) continue;
    ++found.routes;
    // HEAD asks what GET would answer, without the body.
    if (route.method == method || (method == "HEAD" && route.method == "GET")) {
      m.route = &route;
      found.match = m;
    }
  }
  return found;
}

}  // namespace reef::serve

// The checks every request passes before any handler sees it, as one pure function: the request's method, target
// and few headers in, a decision out. The server is reachable by every program and every web page of the
// machine, so it answers only what names itself at the loopback and this port, takes changes only from its own
// page, and reads no path from a request: a path picks a row of the route table (routes.hpp), and at most a
// (size class, ID) of the manifest from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/reef/serve/routes.hpp"

namespace reef::serve {

/// What the guard looks at of a request, as it came: nothing decoded, headers absent when not sent.
struct RequestFacts {
  std::string_view method;
  std::string_view target;  ///< the request line's target: path and any query, undecoded
  std::optional<std::string_view> host;
  std::optional<std::string_view> origin;
  std::optional<std::string_view> content_length;
  /// The body, once read; absent while only the head has come (the body is then judged by its length alone).
  std::optional<std::string_view> body;
};

/// The server's side of the checks.
struct GuardSettings {
  int port = 0;                                              ///< the port the server listens on
  std::size_t body_limit = 64 * 1024;                        ///< the most bytes a body may hold
  std::function<bool(SizeClass, std::int32_t)> known_track;  ///< whether the manifest lists a track
  std::span<const Route> routes = kRoutes;                   ///< the table the paths are matched against
};

/// The longest request target answered; the routes' paths are far shorter.
inline constexpr std::size_t kTargetLimit = 256;

/// The decision: `status` 0 lets the request through to `match`'s handler with `body` (the parsed JSON object of a
/// route that takes one), any other is the HTTP status to refuse it with and `reason` says why in a line.
struct Verdict {
  int status = 0;
  std::string reason;
  RouteMatch match;
  nlohmann::json body;
  /// The methods the path answers, for the Allow header of a 405.
  std::string allow;

  explicit operator bool() const noexcept { return status == 0; }
};

/// Judges one request. Never throws, and never looks beyond what it is handed.
Verdict judge_request(const RequestFacts& request, const GuardSettings& settings) noexcept;

/// Whether `origin` is the server's own, `http://` and a loopback name or address at `port`.
bool own_origin(std::string_view origin, int port) noexcept;

/// Whether `host`, a Host header, names the loopback at `port`: 127.0.0.1, [::1] or localhost, with the port.
bool own_host(std::string_view host, int port) noexcept;

}  // namespace reef::serve

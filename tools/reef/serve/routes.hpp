// The served API's one table of routes: every path the server answers, its method and what it expects. A request
// matches a row or is refused; nothing of its path is used beyond the row it picks and a (size class, ID).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <reef/tracks/catalogue.hpp>

namespace reef::serve {

/// What a route answers.
enum class Endpoint {
  page,      ///< GET /: the atlas page, whose script fetches the rest
  manifest,  ///< GET /api/manifest: every track's size class, ID, family, part and design file
  atlas,     ///< GET /api/atlas: the page's whole data, what `reef atlas` embeds
  track,     ///< GET /api/tracks/SIZE/ID: its records, shape, lint findings and facts
  design,    ///< GET /api/tracks/SIZE/ID/design: its design row and the row's fields
  events,    ///< GET /api/events: server-sent events, one each time the tree changed on disk
  row,       ///< GET /api/tracks/SIZE/ID/row: its design row as the edit form shows it (edit_api.hpp)
  apply,     ///< POST /api/tracks/SIZE/ID/apply: the row with changes, laid in memory
  save,      ///< POST /api/tracks/SIZE/ID/save: the row with changes, written and its modules regenerated
  undo,      ///< POST /api/undo: the last save gone back on
};

/// One row of the table. A pattern's segments are literal but for `{size}` (big or small) and `{id}` (a track ID
/// in plain decimal); the pair must name a track of the manifest.
struct Route {
  std::string_view method;
  std::string_view pattern;
  Endpoint endpoint;
  bool json_body = false;  ///< the request carries a JSON object, read and checked before the handler runs
};

/// Every route the server answers. A new endpoint is a row here and a case in its handler's switch (api.cpp).
inline constexpr Route kRoutes[] = {
    {"GET", "/", Endpoint::page},
    {"GET", "/api/manifest", Endpoint::manifest},
    {"GET", "/api/atlas", Endpoint::atlas},
    {"GET", "/api/events", Endpoint::events},
    {"GET", "/api/tracks/{size}/{id}", Endpoint::track},
    {"GET", "/api/tracks/{size}/{id}/design", Endpoint::design},
    {"GET", "/api/tracks/{size}/{id}/row", Endpoint::row},
    {"POST", "/api/tracks/{size}/{id}/apply", Endpoint::apply, true},
    {"POST", "/api/tracks/{size}/{id}/save", Endpoint::save, true},
    {"POST", "/api/undo", Endpoint::undo, true},
};

/// A path matched against the table: the route and the track it names, if its pattern names one.
struct RouteMatch {
  const Route* route = nullptr;
  std::optional<SizeClass> size;
  std::int32_t id = 0;
};

/// The routes whose pattern `path` matches, whatever their method; `path` is taken byte for byte, undecoded.
/// Gives how many matched and the match for `method` (its route null when none has that method).
struct PathMatch {
  std::size_t routes = 0;  ///< rows whose pattern matches, of any method
  RouteMatch match;        ///< the row of the method asked for
};
PathMatch match_path(std::string_view method, std::string_view path, std::span<const Route> routes = kRoutes);

}  // namespace reef::serve

/*
 * Calls the request guard directly with hand-built requests, no socket or server running, and
 * compares the status it decides on. Requests start as a plain GET from the page and are then
 * altered for the case at hand. The guard returns at the first check that fails, so an expected
 * status also pins the order of the checks: a POST to a GET route from a foreign Origin must give
 * 403, not 405. Requests hold views, so a string built at run time has to outlive the call that
 * judges it.
 */
#include "tools/reef/serve/request_guard.hpp"

#include <gtest/gtest.h>

#include <string>

namespace reef::serve {
namespace {

// The Host and Origin strings below spell 8357 out, so a new value here has to be carried into
// them too.
constexpr int kPort = 8357;

// The limit of 100 keeps oversize bodies short, and one known track is enough to tell a listed ID
// from an unlisted one. The routes stay at the default, the real table.
GuardSettings settings() {
  GuardSettings s;
  s.port = kPort;
  s.body_limit = 100;
  s.known_track = [](SizeClass size, std::int32_t id) { return size == SizeClass::small && id == 10025; };
  return s;
}

// A request as the page sends it; each case changes what it is about.
RequestFacts page_request(std::string_view target) {
  // No Origin is set: a GET passes without one, while a POST built from this needs its own or ends
  // at 403.
  RequestFacts r;
  r.method = "GET";
  r.target = target;
  r.host = "127.0.0.1:8357";
  return r;
}

struct Case {
  const char* what;
  RequestFacts request;
  int status;  // 0: let through
};

TEST(RequestGuard, TableOfRequests) {
  // 18 bytes of prefix and 300 digits make 318, past the 256 allowed. Length is judged before the
  // path is matched, hence 414 and not the 404 of a bad ID.
  const std::string overlong = "/api/tracks/small/" + std::string(300, '1');
  // The explicit 15 counts 13 bytes of path, the NUL and the x. Without it the string would end at
  // the NUL and be the valid manifest path.
  const std::string with_nul = std::string("/api/manifest\0x", 15);
  const auto with = [](RequestFacts r, auto change) {
    // The request was taken by value, so the change stays within its own case.
    change(r);
    return r;
  };
  // A route that takes a JSON body, for the checks of bodies: the table has none yet that changes state but
  // through POST, and the guard treats every such route alike.
  const Case cases[] = {
      {"the page", page_request("/"), 0},
      {"the manifest", page_request("/api/manifest"), 0},
      {"a track of the manifest", page_request("/api/tracks/small/10025"), 0},
      {"its design", page_request("/api/tracks/small/10025/design"), 0},
      {"HEAD of the page", with(page_request("/"), [](RequestFacts& r) { r.method = "HEAD"; }), 0},
      {"localhost", with(page_request("/"), [](RequestFacts& r) { r.host = "localhost:8357"; }), 0},
      {"[::1]", with(page_request("/"), [](RequestFacts& r) { r.host = "[::1]:8357"; }), 0},
      {"a track not in the manifest", page_request("/api/tracks/small/10026"), 404},
      {"a size class that is none", page_request("/api/tracks/medium/10025"), 404},
      {"an ID with a leading zero", page_request("/api/tracks/small/010025"), 404},
      {"an ID past 32 bits", page_request("/api/tracks/small/99999999999"), 404},
      {"a path no route has", page_request("/etc/passwd"), 404},
      {"dot dot", page_request("/api/../etc/passwd"), 400},
      {"dot dot at the end", page_request("/api/tracks/.."), 400},
      {"a dot segment", page_request("/./api/manifest"), 400},
      {"an empty segment", page_request("//api/manifest"), 400},
      {"escaped dots", page_request("/api/%2e%2e/etc/passwd"), 400},
      {"an escaped slash", page_request("/api/tracks/small%2f10025"), 400},
      {"an escaped NUL", page_request("/api/manifest%00"), 400},
      {"a NUL", page_request(with_nul), 400},
      {"a backslash", page_request("/api\\manifest"), 400},
      {"a byte beyond ASCII", page_request("/api/manif\xc3\xa9st"), 400},
      {"a query", page_request("/api/manifest?x=1"), 400},
      {"no path", page_request("*"), 400},
      {"an overlong target", page_request(overlong), 414},
      {"no Host", with(page_request("/"), [](RequestFacts& r) { r.host.reset(); }), 421},
      {"a foreign Host", with(page_request("/"), [](RequestFacts& r) { r.host = "evil.example:8357"; }), 421},
      {"a name that starts like localhost",
       with(page_request("/"), [](RequestFacts& r) { r.host = "localhost.evil.example:8357"; }), 421},
      {"the loopback at another port", with(page_request("/"), [](RequestFacts& r) { r.host = "127.0.0.1:8358"; }),
       421},
      {"no port", with(page_request("/"), [](RequestFacts& r) { r.host = "127.0.0.1"; }), 421},
      {"a port with a leading zero", with(page_request("/"), [](RequestFacts& r) { r.host = "127.0.0.1:08357"; }), 421},
      {"a change with no Origin", with(page_request("/"), [](RequestFacts& r) { r.method = "POST"; }), 403},
      {"a change from a foreign Origin",
       with(page_request("/"),
            [](RequestFacts& r) {
              r.method = "POST";
              r.origin = "http://evil.example";
            }),
       403},
      {"a read from a page elsewhere",
       with(page_request("/api/events"), [](RequestFacts& r) { r.origin = "http://evil.example"; }), 403},
      {"a read from the page itself",
       with(page_request("/api/events"), [](RequestFacts& r) { r.origin = "http://localhost:8357"; }), 0},
      {"a change from the null Origin",
       with(page_request("/"),
            [](RequestFacts& r) {
              r.method = "DELETE";
              r.origin = "null";
            }),
       403},
      {"a change from the loopback at another port",
       with(page_request("/"),
            [](RequestFacts& r) {
              r.method = "POST";
              r.origin = "http://127.0.0.1:9999";
            }),
       403},
      {"a change over https",
       with(page_request("/"),
            [](RequestFacts& r) {
              r.method = "POST";
              r.origin = "https://127.0.0.1:8357";
            }),
       403},
      {"a POST from the page to a GET route",
       with(page_request("/api/manifest"),
            [](RequestFacts& r) {
              r.method = "POST";
              // With its own Origin the request gets as far as the table, where the path matches a
              // GET row alone: 405, not 404.
              r.origin = "http://127.0.0.1:8357";
            }),
       405},
      {"a body on a route that takes none", with(page_request("/api/manifest"), [](RequestFacts& r) { r.body = "{}"; }),
       400},
      {"an oversize body by its length",
       with(page_request("/api/manifest"), [](RequestFacts& r) { r.content_length = "1000000"; }), 413},
      {"a length that is no number",
       with(page_request("/api/manifest"), [](RequestFacts& r) { r.content_length = "12abc"; }), 400},
      {"a length of 2^64",
       with(page_request("/api/manifest"), [](RequestFacts& r) { r.content_length = "18446744073709551616"; }), 400},
  };
  for (const Case& c : cases) {
    const Verdict v = judge_request(c.request, settings());
    EXPECT_EQ(v.status, c.status) << c.what << ": " << v.reason;
    // A refusal has to say why. The guard's 503 for an exception carries no reason, so it would
    // fail here as well.
    if (c.status != 0) {
      EXPECT_FALSE(v.reason.empty()) << c.what;
    }
  }
}

TEST(RequestGuard, NamesTheTrackAndTheAllowedMethods) {
  const Verdict track = judge_request(page_request("/api/tracks/small/10025/design"), settings());
  // Stops the test on a refusal, whose route is null and would be dereferenced next.
  ASSERT_TRUE(track);
  // The shorter track pattern does not match this path, because "/design" is left over once its
  // segments are used up.
  EXPECT_EQ(track.match.route->endpoint, Endpoint::design);
  EXPECT_EQ(track.match.size, SizeClass::small);
  EXPECT_EQ(track.match.id, 10025);

  RequestFacts post = page_request("/api/manifest");
  post.method = "POST";
  post.origin = "http://localhost:8357";
  const Verdict refused = judge_request(post, settings());
  EXPECT_EQ(refused.status, 405);
  // HEAD has no row of its own; it is added after each GET row that matches the path.
  EXPECT_EQ(refused.allow, "GET, HEAD");
}

// A route that takes a JSON object: its body is judged by its length before it is read, by its text after.
TEST(RequestGuard, JudgesJsonBodies) {
  // Static because the settings keep only a span of it, and the verdict a pointer into it.
  static constexpr Route kWithBody[] = {{"POST", "/api/tracks/{size}/{id}/try", Endpoint::track, true}};
  GuardSettings s = settings();
  s.routes = kWithBody;
  RequestFacts post = page_request("/api/tracks/small/10025/try");
  post.method = "POST";
  post.origin = "http://127.0.0.1:8357";
  // With no body set, 12 is checked against the limit and the request passes unparsed.
  post.content_length = "12";
  EXPECT_TRUE(judge_request(post, s)) << "the head alone";
  const struct {
    const char* body;
    int status;
  } bodies[] = {
      {R"({"speed": 3})", 0}, {R"({"speed": )", 400}, {"[1, 2]", 400}, {"", 400}, {"\xff", 400}, {R"({"a": 1} x)", 400},
  };
  // The empty body is present, not absent, so it is parsed and refused rather than passed as a
  // head alone.
  for (const auto& b : bodies) {
    post.body = b.body;
    // Named so that it lives until the request is judged; content_length only views it.
    const std::string length = std::to_string(std::string_view(b.body).size());
    post.content_length = length;
    const Verdict v = judge_request(post, s);
    EXPECT_EQ(v.status, b.status) << b.body << ": " << v.reason;
    if (v) {
      EXPECT_EQ(v.body.at("speed"), 3);
    }
  }
  // One byte over the limit. Spaces are no JSON either, so 413 rather than 400 shows that size is
  // judged before parsing.
  const std::string long_body(101, ' ');
  post.body = long_body;
  // Drops the view of the loop's last length, whose string is gone, and leaves the body's own size
  // to decide.
  post.content_length.reset();
  EXPECT_EQ(judge_request(post, s).status, 413) << "a body longer than its limit, sent without a length";
}

TEST(RequestGuard, OwnOriginAndHost) {
  EXPECT_TRUE(own_origin("http://127.0.0.1:8357", kPort));
  EXPECT_TRUE(own_origin("http://[::1]:8357", kPort));
  // An Origin carries no path: the number ends at the slash, before the end of the text, so the
  // port is refused.
  EXPECT_FALSE(own_origin("http://127.0.0.1:8357/", kPort));
  EXPECT_FALSE(own_origin("http://127.0.0.1", kPort));
  // A missing port stands for 80 and passes only when the server is there.
  EXPECT_TRUE(own_host("127.0.0.1", 80));
  EXPECT_FALSE(own_host("127.0.0.1:", kPort));
  // The number parser takes no plus sign, so only bare digits name the port.
  EXPECT_FALSE(own_host("127.0.0.1:+8357", kPort));
}

}  // namespace
}  // namespace reef::serve

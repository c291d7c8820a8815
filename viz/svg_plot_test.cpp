/*
 * Tests the SVG writer by reading its output back as XML and measuring the picture. Small builders
 * make tracks with known geometry, `plot` writes them to a string and parses that into a tree of
 * `Element`, and the tests pick out nodes by tag and class. The numbers found there are compared
 * with the source points or with values worked out by hand from the builders, so a changed builder
 * shifts the expected values. Record numbers in the SVG count from 1, while the point vectors are
 * indexed from 0.
 */
#include "viz/svg_plot.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace reef::viz {
namespace {

// Just enough of XML to hold a writer to well-formedness: nested elements, quoted attributes, the five named
// entities and character references, comments and the declaration. Anything else is an error.
struct Element {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::vector<std::unique_ptr<Element>> children;
  // Joins the character data found directly inside this element, around its children:
  // `<text>a<tspan>b</tspan>c</text>` gives "ac" here and leaves "b" to the child.
  std::string text;

  // A missing attribute reads as an empty string, the same as one that is present but empty; a
  // test that must tell them apart looks in `attrs`.
  std::string attr(const std::string& key) const {
    const auto it = attrs.find(key);
    return it == attrs.end() ? std::string() : it->second;
  }
  // Visits this element first and then its children in order, so matches come out in document
  // order. `cls` must equal the whole class attribute, not one word of it, and an empty `cls`
  // accepts any class.
  void find_all(const std::string& tag, const std::string& cls, std::vector<const Element*>& out) const {
    if (name == tag && (cls.empty() || attr("class") == cls)) out.push_back(this);
    for (const auto& c : children) c->find_all(tag, cls, out);
  }
  // The pointers refer into the tree and own nothing, so the root must stay alive while they are
  // used.
  std::vector<const Element*> all(const std::string& tag, const std::string& cls = "") const {
    std::vector<const Element*> out;
    find_all(tag, cls, out);
    return out;
  }
};

// Recursive descent over a single position `i_`. Each parsing step leaves `i_` just past what it
// accepted, and a null result means that `error()` holds the reason.
class XmlParser {
 public:
  explicit XmlParser(std::string_view text) : s_(text) {}

  std::unique_ptr<Element> parse_document() {
    skip_space();
    if (s_.substr(i_, 5) == "<?xml") {
      const auto end = s_.find("?>", i_);
      if (end == std::string_view::npos) return fail("unclosed declaration");
      i_ = end + 2;
    }
    skip_misc();
    auto root = parse_element();
    if (!root) return nullptr;
    skip_misc();
    // Anything but spaces and comments after the root, such as a second root element, makes the
    // document fail.
    if (i_ != s_.size()) return fail("text after the root element");
    return root;
  }
  const std::string& error() const { return error_; }

 private:
  // Records only the first reason, with the offset reached at that moment, and returns null so
  // that a caller can report and leave in one statement.
  std::unique_ptr<Element> fail(std::string why) {
    if (error_.empty()) error_ = why + " at offset " + std::to_string(i_);
    return nullptr;
  }
  void skip_space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  void skip_misc() {
    for (;;) {
      skip_space();
      if (s_.substr(i_, 4) != "<!--") return;
      const auto end = s_.find("-->", i_);
      // With no end marker the position goes to the end of the text, so inside an element the next
      // search for '<' finds nothing and parsing fails.
      i_ = end == std::string_view::npos ? s_.size() : end + 3;
    }
  }
  static bool name_char(char c) {
    // The cast matters because `std::isalnum` is undefined for negative values, which a plain
    // `char` can hold for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
  }
  // Returns an empty string and leaves the position alone when no name starts here; the callers
  // turn that into an error.
  std::string name() {
    const std::size_t start = i_;
    while (i_ < s_.size() && name_char(s_[i_])) ++i_;
    return std::string(s_.substr(start, i_ - start));
  }
  // Resolves references in text or in an attribute value, and gives `nullopt` for a bare '<', an
  // '&' without a ';' or an unknown entity.
  std::optional<std::string> decode(std::string_view raw) {
    std::string out;
    for (std::size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] == '<') return std::nullopt;
      if (raw[k] != '&') {
        out += raw[k];
        continue;
      }
      const auto semi = raw.find(';', k);
      if (semi == std::string_view::npos) return std::nullopt;
      const std::string_view ent = raw.substr(k + 1, semi - k - 1);
      static const std::map<std::string_view, char> named = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      if (const auto it = named.find(ent); it != named.end()) {
        out += it->second;
      } else if (ent.size() > 1 && ent[0] == '#' && ent.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        // A decimal reference is checked for form only and becomes one '?', so `&#39;` still
        // counts as one character when a label's length is measured. Hexadecimal references are
        // refused.
        out += '?';
      } else {
        return std::nullopt;
      }
      // Resumes at the ';', which the loop's increment then steps over.
      k = semi;
    }
    return out;
  }
  // Expects the position at '<' and, on success, leaves it after "/>" or after the matching end
  // tag.
  std::unique_ptr<Element> parse_element() {
    if (i_ >= s_.size() || s_[i_] != '<') return fail("expected '<'");
    ++i_;
    auto e = std::make_unique<Element>();
    e->name = name();
    if (e->name.empty()) return fail("expected an element name");
    for (;;) {
      skip_space();
      if (i_ >= s_.size()) return fail("unclosed start tag");
      if (s_.substr(i_, 2) == "/>") {
        i_ += 2;
        return e;
      }
      if (s_[i_] == '>') {
        ++i_;
        break;
      }
      const std::string key = name();
      if (key.empty()) return fail("expected an attribute name");
      skip_space();
      if (i_ >= s_.size() || s_[i_] != '=') return fail("expected '=' after " + key);
      ++i_;
      skip_space();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return fail("expected a quoted value");
      const char quote = s_[i_++];
      const auto end = s_.find(quote, i_);
      if (end == std::string_view::npos) return fail("unclosed attribute value");
      auto value = decode(s_.substr(i_, end - i_));
      if (!value) return fail("bad attribute value of " + key);
      // `emplace` does not replace an existing key, so a false `second` reveals a repeated
      // attribute, which XML forbids.
      if (!e->attrs.emplace(key, *value).second) return fail("repeated attribute " + key);
      i_ = end + 1;
    }
    for (;;) {
      const auto lt = s_.find('<', i_);
      if (lt == std::string_view::npos) return fail("unclosed element " + e->name);
      auto text = decode(s_.substr(i_, lt - i_));
      if (!text) return fail("bad text in " + e->name);
      e->text += *text;
      i_ = lt;
      // Comments must be caught before the call for a child, where '!' is no name character and
      // would end in "expected an element name". CDATA sections and processing instructions do end
      // that way.
      if (s_.substr(i_, 4) == "<!--") {
        skip_misc();
        continue;
      }
      if (s_.substr(i_, 2) == "</") {
        i_ += 2;
        if (name() != e->name) return fail("mismatched end tag for " + e->name);
        skip_space();
        if (i_ >= s_.size() || s_[i_] != '>') return fail("expected '>'");
        ++i_;
        return e;
      }
      auto child = parse_element();
      // The nested call has already recorded its error, so null is simply passed up.
      if (!child) return nullptr;
      e->children.push_back(std::move(child));
    }
  }

  // Only a view: the parsed text must outlive the parser. The elements copy their strings, so the
  // tree does not depend on it.
  std::string_view s_;
  // Never exceeds `s_.size()`; `substr` would throw beyond that, while at exactly the end it
  // yields an empty view that matches no marker.
  std::size_t i_ = 0;
  std::string error_;
};

// Reads `x,y` pairs separated by white space; a missing `points` attribute gives an empty vector.
std::vector<std::pair<double, double>> points_of(const Element& e) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(e.attr("points"));
  std::string pair;
  while (in >> pair) {
    const auto comma = pair.find(',');
    out.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
  }
  return out;
}

PlotTrack track_of(SizeClass size, std::int64_t id, std::vector<TrackPoint> points) {
  return {size, id, std::make_shared<const TrackSet>(std::move(TrackSet::from_points(std::move(points))).value())};
}

// A crossing from below left to beyond the top right: lead-in, a course with a half step, a held record, lead-out.
PlotTrack crossing() {
  // Rotation follows the direction of travel in degrees clockwise from up: a step of (6, 3) heads
  // atan(6/3), about 63. The single step (3, 1) keeps 63 and ends at record 1 + 30 + 20 + 1 = 52.
  // After 60 more steps record 112 is copied as 113, and the last 40 steps bring the total to 153.
  std::vector<TrackPoint> p{{-150, -120, 45, -2}};
  auto go = [&](int steps, int dx, int dy, int rotation) {
    for (int i = 0; i < steps; ++i) p.push_back({p.back().x + dx, p.back().y + dy, rotation, -2});
  };
  go(30, 4, 4, 45);
  go(20, 6, 3, 63);
  go(1, 3, 1, 63);
  go(60, 6, 4, 56);
  p.push_back(p.back());
  go(40, 5, 4, 51);
  return track_of(SizeClass::big, 30054, std::move(p));
}

std::unique_ptr<Element> plot(std::span<const PlotTrack> tracks) {
  std::ostringstream out;
  write_plot_svg(out, tracks);
  // Needs a name of its own, since the parser keeps a view into it.
  const std::string text = out.str();
  XmlParser parser(text);
  auto root = parser.parse_document();
  // `ASSERT_TRUE` cannot be used in a function that returns a value, so a malformed picture is
  // reported here and null goes back; callers assert on the result before using it.
  EXPECT_TRUE(root) << parser.error();
  return root;
}

TEST(SvgPlot, IsWellFormedWithTheFieldToScaleAndOnePointPerRecord) {
  const PlotTrack t = crossing();
  const auto svg = plot(std::span(&t, 1));
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->name, "svg");
  EXPECT_EQ(svg->attr("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(svg->attr("viewBox"), "0 0 " + svg->attr("width") + " " + svg->attr("height"));

  const auto fields = svg->all("rect", "field");
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->attr("width"), "1136");
  EXPECT_EQ(fields[0]->attr("height"), "640");

  const auto groups = svg->all("g", "track");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->attr("data-size"), "big");
  EXPECT_EQ(groups[0]->attr("data-id"), "30054");
  const auto paths = groups[0]->all("polyline", "path");
  ASSERT_EQ(paths.size(), 1u);
  const auto points = points_of(*paths[0]);
  ASSERT_EQ(points.size(), t.track->size());

  // One unit per design unit, y flipped: the field's bottom-left corner (0, 0) sits at the rectangle's lower left,
  // and every record lies where that corner and its own coordinates put it.
  const double left = std::stod(fields[0]->attr("x"));
  // SVG's y grows downward, so the field's lower edge is its `y` plus its height, and a record
  // with y = -120 is drawn 120 below that edge.
  const double bottom = std::stod(fields[0]->attr("y")) + 640;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(points[i].first, left + t.track->points()[i].x);
    EXPECT_DOUBLE_EQ(points[i].second, bottom - t.track->points()[i].y);
  }
  // The record drawn highest is the one with the largest y.
  EXPECT_LT(points.back().second, points.front().second);
}

TEST(SvgPlot, MarksTheStretchesAndTheIrregularSteps) {
  const PlotTrack t = crossing();
  const auto svg = plot(std::span(&t, 1));
  ASSERT_TRUE(svg);
  std::vector<std::string> marked;
  for (const Element* e : svg->all("path", "stretch-mark")) marked.push_back(e->attr("data-record"));
  EXPECT_THAT(marked, testing::ElementsAre("31", "114"));
  ASSERT_EQ(svg->all("circle", "repeat").size(), 1u);
  EXPECT_EQ(svg->all("circle", "repeat")[0]->attr("data-record"), "113");
  ASSERT_EQ(svg->all("circle", "half-step").size(), 1u);
  EXPECT_EQ(svg->all("circle", "half-step")[0]->attr("data-record"), "52");
  EXPECT_EQ(svg->all("circle", "start").size(), 1u);
  EXPECT_EQ(svg->all("rect", "end").size(), 1u);

  // The speed runs together cover every step once, and the runs off the course are dashed.
  std::size_t steps = 0;
  for (const Element* run : svg->all("polyline", "speed")) {
    // A run of n points covers n - 1 steps, so neighbouring runs have to share their boundary
    // point for the sum to reach 152.
    steps += points_of(*run).size() - 1;
    EXPECT_FALSE(run->attr("stroke").empty());
  }
  EXPECT_EQ(steps, t.track->size() - 1);
  EXPECT_TRUE(svg->all("polyline", "speed").front()->attrs.count("stroke-dasharray"));

  // An arrow about every 200 units travelled along the 995 units of the crossing, one path for them all.
  const auto facing = svg->all("path", "facing");
  ASSERT_EQ(facing.size(), 1u);
  const std::string d = facing[0]->attr("d");
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 5);
  // The distance counts from the previous arrow, not from fixed multiples of 200: record 36 lies
  // 203.2 units along, 66 at 408.0, 94 at 609.9 and 124 at 810.1. A sixth would need about 1010,
  // more than the track has.
  EXPECT_EQ(facing[0]->attr("data-records"), "1 36 66 94 124");

  // The caption tells ID, size class and length.
  std::string captions;
  for (const Element* g : svg->all("g", "caption"))
    for (const Element* text : g->all("text")) {
      captions += text->text;
      for (const auto& span : text->children) captions += span->text;
    }
  EXPECT_THAT(captions, testing::HasSubstr("big 30054"));
  EXPECT_THAT(captions, testing::HasSubstr("153 records"));
  EXPECT_THAT(captions, testing::HasSubstr("Short crossings"));
}

TEST(SvgPlot, OverlaysSeveralTracksInDistinctColours) {
  // Besides the crossing, these are the small cases: a track that only turns on the spot, and one
  // with a single record, which still has to yield a path of one point.
  const PlotTrack tracks[] = {crossing(), track_of(SizeClass::small, 101, {{568, 320, 360, -2}, {568, 320, 359, -2}}),
                              track_of(SizeClass::small, 102, {{1700, 900, 200, -2}})};
  const auto svg = plot(tracks);
  ASSERT_TRUE(svg);
  const auto groups = svg->all("g", "track");
  ASSERT_EQ(groups.size(), 3u);
  std::vector<std::string> colours;
  for (const Element* g : groups) {
    const auto paths = g->all("polyline", "path");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(points_of(*paths[0]).size(), std::stoul(g->attr("data-records")));
    colours.push_back(paths[0]->attr("stroke"));
  }
  EXPECT_NE(colours[0], colours[1]);
  EXPECT_NE(colours[1], colours[2]);
  EXPECT_NE(colours[0], colours[2]);
  // The picture grows to hold a record far beyond the field's top right.
  EXPECT_GE(std::stoi(svg->attr("width")), 1700);
}

// A ring of radius 100 about the centre swum three times round at one unit per record.
PlotTrack slow_ring(std::int64_t id, int laps) {
  std::vector<TrackPoint> p;
  // One lap is 2π · 100, about 628 records, so three laps give 1884 after truncation. Each record
  // advances 0.01 radian on a radius of 100, and 314 records turn the rotation by 180 degrees.
  const int records = static_cast<int>(laps * 2 * std::acos(-1.0) * 100);
  for (int i = 0; i < records; ++i) {
    const double a = i / 100.0;
    p.push_back({static_cast<std::int32_t>(std::lround(568 + 100 * std::sin(a))),
                 static_cast<std::int32_t>(std::lround(320 + 100 * std::cos(a))), (90 + i * 180 / 314) % 360, -2});
  }
  return track_of(SizeClass::small, id, std::move(p));
}

std::vector<std::size_t> facing_records(const Element& track) {
  std::vector<std::size_t> out;
  // `at(0)` throws if the track has no facing path, which fails the test instead of reading past
  // the vector.
  std::istringstream in(track.all("path", "facing").at(0)->attr("data-records"));
  for (std::size_t r; in >> r;) out.push_back(r);
  return out;
}

TEST(SvgPlot, ThinsTheFacingArrowsOfSlowAndTurningTracks) {
  std::vector<TrackPoint> spin;
  for (int i = 0; i < 400; ++i) spin.push_back({568, 320, 360 - i % 360, -2});
  // The crossing is drawn last and runs through the ring. Its record 124, at (508, 345), is only
  // 65 units from the spin at (568, 320), so the arrow it gets when drawn alone would break the
  // 90-unit rule checked below.
  const PlotTrack tracks[] = {slow_ring(10023, 3), track_of(SizeClass::small, 10101, std::move(spin)), crossing()};
  const auto svg = plot(tracks);
  ASSERT_TRUE(svg);
  const auto groups = svg->all("g", "track");
  ASSERT_EQ(groups.size(), 3u);
  // The ring of 628 units a lap gets no more arrows over three laps than one lap needs: later laps pass the
  // places that have theirs.
  const std::vector<std::size_t> ring = facing_records(*groups[0]);
  // Arrows 200 units apart on the ring stand about 168 apart in a straight line. One at 600 units
  // would be within about 28 of the first, too near to be drawn.
  EXPECT_GE(ring.size(), 3u);
  EXPECT_LE(ring.size(), 4u);
  // The spin stands at the centre of the ring, clear of its arrows: one arrow; it never travels to another.
  EXPECT_THAT(facing_records(*groups[1]), testing::ElementsAre(1));
  // No two arrows of any of the tracks stand nearer than 90 units.
  std::vector<TrackPoint> at;
  for (std::size_t g = 0; g < 3; ++g)
    for (std::size_t r : facing_records(*groups[g])) at.push_back(tracks[g].track->record(r));
  for (std::size_t i = 0; i < at.size(); ++i)
    for (std::size_t j = i + 1; j < at.size(); ++j)
      EXPECT_GE(std::hypot(at[i].x - at[j].x, at[i].y - at[j].y), 90) << i << ' ' << j;
}

TEST(SvgPlot, GivesTwentyTracksTwentyColoursAndTheirLabelsRoomOfTheirOwn) {
  // Twenty tracks that all start within 30 units of one another and end side by side, as the school does.
  std::vector<PlotTrack> tracks;
  for (int i = 0; i < 20; ++i) {
    std::vector<TrackPoint> p;
    // Starts form a grid of five columns and four rows, 6 apart, so the farthest two are hypot(24,
    // 18) = 30 units apart. Each track then drops 119 · 8 = 952 units, ending below the field.
    for (int k = 0; k < 120; ++k) p.push_back({585 + i % 5 * 6, 940 - i / 5 * 6 - 8 * k, 180, -2});
    tracks.push_back(track_of(SizeClass::small, 11101 + i, std::move(p)));
  }
  const auto svg = plot(tracks);
  ASSERT_TRUE(svg);
  std::set<std::string> outlines;
  for (const Element* g : svg->all("g", "track")) outlines.insert(g->all("polyline", "path").at(0)->attr("stroke"));
  EXPECT_EQ(outlines.size(), 20u);
  EXPECT_EQ(track_colour(20), track_colour(0));  // only past twenty do they come round again

  // Each label's box, estimated wide (0.62 of the font size a character, as the layout does), overlaps no other
  // and stays inside the plot, left of the legend.
  struct Box {
    double l, t, r, b;
  };
  std::vector<Box> boxes;
  // The rightmost 420 units of the picture are counted as the legend's.
  const double plot_right = std::stod(svg->attr("width")) - 420;
  std::size_t starts = 0;
  for (const Element* text : svg->all("text", "label")) {
    const double x = std::stod(text->attr("x")), y = std::stod(text->attr("y")), fs = std::stod(text->attr("font-size"));
    const double w = 0.62 * fs * static_cast<double>(text->text.size());
    const bool end = text->attr("text-anchor") == "end";
    // `y` is the text's baseline, so the box reaches 0.8 of the font size above it and 0.25 below.
    // With the anchor at the end, `x` is the right edge and the box extends to the left. Ten
    // characters at size 10 come to 62 units.
    boxes.push_back({end ? x - w : x, y - 0.8 * fs, end ? x : x + w, y + 0.25 * fs});
    EXPECT_GE(boxes.back().l, 0) << text->text;
    EXPECT_LE(boxes.back().r, plot_right) << text->text;
    starts += text->text.find(" start") != std::string::npos;
  }
  // Not all twenty are required, so the layout may leave out a label that finds no room.
  EXPECT_GE(starts, 10u) << "most starts keep their label";
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      // The comparisons are strict, so boxes that merely touch do not count as overlapping.
      EXPECT_FALSE(a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b) << "labels " << i << " and " << j << " overlap";
    }
}

TEST(SvgPlot, SpeedBandsCoverEverySpeedInOrder) {
  EXPECT_EQ(speed_band(0), 0u);
  EXPECT_EQ(speed_band(1), 1u);
  EXPECT_EQ(speed_band(2.24), 2u);
  EXPECT_EQ(speed_band(13.6), speed_bands().size() - 1);
  for (std::size_t b = 1; b < speed_bands().size(); ++b) {
    EXPECT_LT(speed_bands()[b - 1].from_speed, speed_bands()[b].from_speed);
    // A band's lower limit belongs to that band, not to the one before it.
    EXPECT_EQ(speed_band(speed_bands()[b].from_speed), b);
  }
}

// The '&' produced by an escape must not be escaped again: '<' becomes `&lt;`, not `&amp;lt;`.
TEST(SvgPlot, EscapesMarkupInTexts) { EXPECT_EQ(xml_escape("a<b & \"c\"'"), "a&lt;b &amp; &quot;c&quot;&#39;"); }

}  // namespace
}  // namespace reef::viz

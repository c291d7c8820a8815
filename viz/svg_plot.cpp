#include "viz/svg_plot.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include <reef/tracks/track_point.hpp>

#include "viz/track_families.hpp"
#include "viz/track_shape.hpp"

namespace reef::viz {

namespace {

constexpr SpeedBand kSpeedBands[] = {
    {0.0, "#8a8a8a", "still"},      {0.5, "#313695", "0.5 to 1.5"}, {1.5, "#4575b4", "1.5 to 2.5"},
    {2.5, "#74add1", "2.5 to 3.5"}, {3.5, "#fee090", "3.5 to 5"},   {5.0, "#fdae61", "5 to 7"},
    {7.0, "#f46d43", "7 to 10"},    {10.0, "#a50026", "10 and more"},
};

// The outlines of overlaid tracks: twenty that tell apart at a glance, dark ones first so that a few tracks keep the
// speed colours readable on top. The first is the near-black outline of a lone track.
constexpr std::string_view kTrackColours[] = {
    "#222222", "#7b3294", "#1b7837", "#c51b7d", "#8c510a", "#01665e", "#08306b", "#b35806", "#67001f", "#3f007d",
    "#e7298a", "#66a61e", "#1f78b4", "#a6761d", "#17becf", "#bc80bd", "#80cdc1", "#dfc27d", "#e6ab02", "#b8e186"};

constexpr int kPad = 60;            // design units of the area beyond the field kept around the outermost record
constexpr int kLegendWidth = 420;   // to the right of the plot
constexpr int kCaptionLine = 26;    // one caption line per track above the plot
constexpr double kFacingTick = 16;  // design units from the record to the tip of its arrowhead
// Facing arrows go by the way travelled rather than by records, so that a slow track gets no more of them than a
// fast one, and none comes nearer than kFacingClear to another, of its own track or any other: a ring swum round
// and round, or a fish turning on the spot, keeps the arrows of its first pass only.
constexpr double kFacingEvery = 200;
constexpr double kFacingClear = 90;

std::string num(double v) {
  char buf[32];
  const double rounded = std::round(v * 10) / 10;
  const auto [end, ec] = rounded == std::floor(rounded)
                             ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(rounded))
                             : std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 1);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

std::string grouped(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return v < 0 ? "-" + digits : digits;
}

enum class Stretch { lead_in, course, lead_out };

// The stretch a step belongs to, named by the record it leaves from.
Stretch stretch_of(const TrackShape& shape, std::size_t from_record) noexcept {
  if (from_record < shape.lead_in.last) return Stretch::lead_in;
  if (from_record >= shape.lead_out.first) return Stretch::lead_out;
  return Stretch::course;
}

// Maps design coordinates onto the picture: one unit each, y flipped so that it grows upward.
struct Frame {
  int min_x;
  int max_y;
  int top;
  int width;  // of the plot, without the legend
  double sx(double x) const { return x - min_x; }
  double sy(double y) const { return top + (max_y - y); }
  std::string at(const TrackPoint& p) const { return num(sx(p.x)) + "," + num(sy(p.y)); }
};

// Where the labels of every track go: each takes the first of a few places beside its mark that runs into no label
// or mark placed before it and stays inside the plot; a label with no such place is left out (the caption still names
// its track).
class LabelLayout {
 public:
  LabelLayout(double left, double top, double right, double bottom) : area_{left, top, right, bottom} {}

  // Keeps labels off a mark of radius `r` at (x, y).
  void block(double x, double y, double r) { placed_.push_back({x - r, y - r, x + r, y + r}); }

  // The labels placed, to be written over every track.
  std::string markup() const { return out_.str(); }

  // Places `text` beside the mark at (x, y) of the picture, preferring `dy` below it (negative: above). Returns
  // whether it found a place.
  bool place(double x, double y, double dy, double font_size, std::string_view style, std::string_view text) {
    const double w = width_of(text, font_size);
    // Room on the right first, unless the plot's right edge is near: then the left, where the legend is not.
    const bool left_first = x + 14 + w > area_.right;
    for (int k = 0; k <= 2 * kShifts; ++k) {
      const int shift = (k + 1) / 2 * (k % 2 ? 1 : -1);  // 0, 1, -1, 2, -2, ...
      const double ty = y + dy + shift * font_size * 1.2;
      for (const bool left : {left_first, !left_first}) {
        const Box box{left ? x - 14 - w : x + 14, ty - font_size * 0.8, left ? x - 14 : x + 14 + w,
                      ty + font_size * 0.25};
        if (!inside(box) || overlaps(box)) continue;
        placed_.push_back(box);
        out_ << "<text class=\"label\" x=\"" << num(left ? x - 14 : x + 14) << "\" y=\"" << num(ty) << "\""
            << (left ? " text-anchor=\"end\"" : "") << " font-size=\"" << num(font_size) << "\" " << style
            << " stroke=\"#ffffff\" stroke-width=\"3\" stroke-opacity=\"0.8\" paint-order=\"stroke\">" << text
            << "</text>\n";
        return true;
      }
    }
    return false;
  }

 private:
  struct Box {
    double left, top, right, bottom;
  };
  static constexpr int kShifts = 4;  // lines up and down a label may move from where it would stand

  // An estimate that errs wide: DejaVu Sans averages about 0.6 of the font size a character.
  static double width_of(std::string_view text, double font_size) {
    std::size_t chars = 0;
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 0.62 * font_size * static_cast<double>(chars);
  }
  bool inside(const Box& b) const {
    return b.left >= area_.left && b.right <= area_.right && b.top >= area_.top && b.bottom <= area_.bottom;
  }
  bool overlaps(const Box& b) const {
    return std::any_of(placed_.begin(), placed_.end(), [&](const Box& o) {
      return b.left < o.right && o.left < b.right && b.top < o.bottom && o.top < b.bottom;
    });
  }

  Box area_;
  std::vector<Box> placed_;
  std::ostringstream out_;
};

// The facing arrows of every track: about one each kFacingEvery units travelled, none within kFacingClear of another.
class FacingLayout {
 public:
  std::vector<std::size_t> records_of(std::span<const TrackPoint> p) {
    std::vector<std::size_t> records;
    double due = 0;  // travel still to go before the next arrow
    for (std::size_t r = 1; r <= p.size(); ++r) {
      if (r > 1) due -= std::hypot(double(p[r - 1].x - p[r - 2].x), double(p[r - 1].y - p[r - 2].y));
      if (due > 0 || crowded(p[r - 1])) continue;
      placed_.push_back(p[r - 1]);
      records.push_back(r);
      due = kFacingEvery;
    }
    return records;
  }

 private:
  bool crowded(const TrackPoint& q) const {
    return std::any_of(placed_.begin(), placed_.end(), [&](const TrackPoint& o) {
      return std::hypot(double(q.x - o.x), double(q.y - o.y)) < kFacingClear;
    });
  }
  std::vector<TrackPoint> placed_;
};

void write_field(std::ostream& out, const Frame& f, int width, int height) {
  out << "<rect class=\"beyond\" x=\"0\" y=\"" << f.top << "\" width=\"" << width << "\" height=\"" << height
      << "\" fill=\"#c9d3dc\"/>\n";
  // A grid every 100 units across the whole area, so distances beyond the field read off as easily as inside it.
  out << "<path class=\"grid\" stroke=\"#b3bfca\" stroke-width=\"1\" fill=\"none\" d=\"";
  for (int x = (f.min_x / 100) * 100; x <= f.min_x + width; x += 100)
    out << 'M' << num(f.sx(x)) << ',' << f.top << 'v' << height;
  for (int y = (f.max_y / 100) * 100; y >= f.max_y - height; y -= 100)
    out << 'M' << 0 << ',' << num(f.sy(y)) << 'h' << width;
  out << "\"/>\n";
  out << "<rect id=\"field\" class=\"field\" x=\"" << num(f.sx(0)) << "\" y=\"" << num(f.sy(kFieldHeight))
      << "\" width=\"" << kFieldWidth << "\" height=\"" << kFieldHeight
      << "\" fill=\"#eef7fb\" fill-opacity=\"0.85\" stroke=\"#33556b\" stroke-width=\"2\"/>\n";
  out << "<text x=\"" << num(f.sx(8)) << "\" y=\"" << num(f.sy(kFieldHeight - 22))
      << "\" font-size=\"16\" fill=\"#33556b\">visible field 1136 \u00d7 640</text>\n";
  out << "<text x=\"" << num(f.sx(0)) << "\" y=\"" << num(f.sy(kFieldHeight) - 8)
      << "\" font-size=\"15\" fill=\"#4a5a68\">beyond the field</text>\n";
  // Axis labels on the field's edges; y counts upward from the bottom edge.
  for (int x : {0, 200, 400, 600, 800, 1000, kFieldWidth})
    out << "<text class=\"axis\" x=\"" << num(f.sx(x)) << "\" y=\"" << num(f.sy(0) + 18)
        << "\" font-size=\"13\" text-anchor=\"middle\" fill=\"#33556b\">" << x << "</text>\n";
  for (int y : {0, 200, 400, kFieldHeight})
    out << "<text class=\"axis\" x=\"" << num(f.sx(0) - 6) << "\" y=\"" << num(f.sy(y) + 4)
        << "\" font-size=\"13\" text-anchor=\"end\" fill=\"#33556b\">" << y << "</text>\n";
  out << "<g id=\"centre\" stroke=\"#33556b\" stroke-width=\"1.5\" fill=\"none\">"
      << "<path d=\"M" << num(f.sx(kFieldCentreX - 18)) << ',' << num(f.sy(kFieldCentreY)) << "h36M"
      << num(f.sx(kFieldCentreX)) << ',' << num(f.sy(kFieldCentreY + 18)) << "v36\"/>"
      << "<circle cx=\"" << num(f.sx(kFieldCentreX)) << "\" cy=\"" << num(f.sy(kFieldCentreY))
      << "\" r=\"6\"/></g>\n";
  // Below left of the cross: tracks that start at the centre put their own label above right.
  out << "<text x=\"" << num(f.sx(kFieldCentreX - 10)) << "\" y=\"" << num(f.sy(kFieldCentreY) + 24)
      << "\" font-size=\"13\" text-anchor=\"end\" fill=\"#33556b\">centre (568, 320)</text>\n";
}

void write_track(std::ostream& out, const Frame& f, const PlotTrack& t, const TrackShape& shape, std::size_t index,
                 bool several, LabelLayout& labels, FacingLayout& facings) {
  const TrackSet& track = *t.track;
  const std::span<const TrackPoint> p = track.points();
  const std::string_view colour = track_colour(index);
  out << "<g class=\"track\" data-size=\"" << size_class_name(t.size) << "\" data-id=\"" << t.id
      << "\" data-records=\"" << p.size() << "\">\n";
  // The outline under the speed colours keeps light speeds readable on the field and tells overlays apart.
  out << "<polyline class=\"path\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << (several ? 7 : 6)
      << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" stroke-opacity=\"" << (several ? "0.9" : "0.75")
      << "\" points=\"";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? " " : "") << f.at(p[i]);
  out << "\"/>\n";

  // One polyline per run of steps of one speed band and one stretch; dashed off the course.
  for (std::size_t from = 1; from < p.size();) {
    const std::size_t band = speed_band(step_length(track, from));
    const Stretch stretch = stretch_of(shape, from);
    std::size_t to = from + 1;
    while (to < p.size() && speed_band(step_length(track, to)) == band && stretch_of(shape, to) == stretch) ++to;
    out << "<polyline class=\"speed\" data-band=\"" << band << "\" fill=\"none\" stroke=\""
        << kSpeedBands[band].colour << "\" stroke-width=\"3\" stroke-linejoin=\"round\"";
    if (stretch != Stretch::course) out << " stroke-dasharray=\"8 5\"";
    out << " points=\"";
    for (std::size_t r = from; r <= to; ++r) out << (r > from ? " " : "") << f.at(track.record(r));
    out << "\"/>\n";
    from = to;
  }

  // Arrowheads rather than ticks: the facing mostly runs along the path, where a line would vanish into it.
  const std::vector<std::size_t> facing = facings.records_of(p);
  out << "<path class=\"facing\" data-records=\"";
  for (std::size_t i = 0; i < facing.size(); ++i) out << (i ? " " : "") << facing[i];
  out << "\" fill=\"#ffffff\" stroke=\"" << colour << "\" stroke-width=\"1.5\" d=\"";
  for (std::size_t r : facing) {
    const TrackPoint& q = track.record(r);
    const double a = q.rotation * std::acos(-1.0) / 180;
    // Clockwise from up: facing a points along (sin a, cos a) in the design space; (cos a, -sin a) is its right.
    const double fx = std::sin(a), fy = std::cos(a), rx = std::cos(a), ry = -std::sin(a);
    const double tail = kFacingTick * 0.5, half_width = kFacingTick * 0.55;
    out << 'M' << num(f.sx(q.x + kFacingTick * fx)) << ',' << num(f.sy(q.y + kFacingTick * fy)) << 'L'
        << num(f.sx(q.x - tail * fx + half_width * rx)) << ',' << num(f.sy(q.y - tail * fy + half_width * ry)) << 'L'
        << num(f.sx(q.x - tail * fx - half_width * rx)) << ',' << num(f.sy(q.y - tail * fy - half_width * ry)) << 'Z';
  }
  out << "\"/>\n";

  for (std::size_t r : {shape.lead_in.last, shape.lead_out.first}) {
    if (r <= 1 || r >= p.size()) continue;
    const TrackPoint& q = track.record(r);
    out << "<path class=\"stretch-mark\" data-record=\"" << r << "\" fill=\"#ffffff\" stroke=\"" << colour
        << "\" stroke-width=\"2\" d=\"M" << num(f.sx(q.x)) << ',' << num(f.sy(q.y) - 8) << "l8,8l-8,8l-8,-8z\"/>\n";
  }
  for (std::size_t r : shape.standing)
    out << "<circle class=\"repeat\" data-record=\"" << r << "\" cx=\"" << num(f.sx(track.record(r).x))
        << "\" cy=\"" << num(f.sy(track.record(r).y)) << "\" r=\"9\" fill=\"none\" stroke=\"#d01c8b\""
        << " stroke-width=\"2.5\"/>\n";
  for (std::size_t r : shape.half_steps)
    out << "<circle class=\"half-step\" data-record=\"" << r << "\" cx=\"" << num(f.sx(track.record(r).x))
        << "\" cy=\"" << num(f.sy(track.record(r).y)) << "\" r=\"3\" fill=\"#000000\"/>\n";
  for (const RecordRange& range : shape.turns_in_place) {
    const TrackPoint& q = track.record(range.first);
    out << "<circle class=\"turn-in-place\" data-first=\"" << range.first << "\" data-last=\"" << range.last
        << "\" cx=\"" << num(f.sx(q.x)) << "\" cy=\"" << num(f.sy(q.y))
        << "\" r=\"16\" fill=\"none\" stroke=\"#d01c8b\" stroke-width=\"2\" stroke-dasharray=\"4 3\"/>\n";
    labels.place(f.sx(q.x) + 6, f.sy(q.y), 22, 13, "fill=\"#7a0f52\"",
                 "turns in place, records " + std::to_string(range.first) + "\u2013" + std::to_string(range.last));
  }

  const TrackPoint& first = p.front();
  const TrackPoint& last = p.back();
  out << "<circle class=\"start\" cx=\"" << num(f.sx(first.x)) << "\" cy=\"" << num(f.sy(first.y))
      << "\" r=\"9\" fill=\"#1a9850\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
  out << "<rect class=\"end\" x=\"" << num(f.sx(last.x) - 8) << "\" y=\"" << num(f.sy(last.y) - 8)
      << "\" width=\"16\" height=\"16\" fill=\"#d73027\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
  const std::string fill = "fill=\"" + std::string(colour) + "\"";
  labels.place(f.sx(first.x), f.sy(first.y), -12, 15, "font-weight=\"bold\" " + fill,
               std::string(size_class_name(t.size)) + ' ' + std::to_string(t.id) + " start");
  // Below the end mark: a lead-out runs into the mark from one side, so a label level with it would sit on the path.
  labels.place(f.sx(last.x), f.sy(last.y), 26, 15, fill, "end, record " + std::to_string(p.size()));
  out << "</g>\n";
}

void write_caption(std::ostream& out, const PlotTrack& t, const TrackShape& shape, std::size_t index, int y) {
  const std::size_t n = t.track->size();
  const auto in_steps = static_cast<long long>(shape.lead_in.last - 1);
  const auto course_steps = static_cast<long long>(shape.lead_out.first - shape.lead_in.last);
  const auto out_steps = static_cast<long long>(n - shape.lead_out.first);
  out << "<g class=\"caption\"><rect x=\"12\" y=\"" << y - 13 << "\" width=\"26\" height=\"14\" fill=\""
      << track_colour(index) << "\"/>"
      << "<text x=\"46\" y=\"" << y << "\" font-size=\"18\" fill=\"#111111\"><tspan font-weight=\"bold\">"
      << size_class_name(t.size) << ' ' << t.id << "</tspan>: " << grouped(static_cast<long long>(n))
      << " records, " << grouped(std::llround(shape.length)) << " units long; lead-in " << grouped(in_steps)
      << " steps, course " << grouped(course_steps) << " steps, lead-out "
      << grouped(out_steps) << " steps";
  if (const TrackGroup* g = track_group(t.size, t.id)) {
    out << "; " << g->title;
    if (!g->part.empty()) out << ", " << g->part;
  }
  out << "</text></g>\n";
}

void write_legend(std::ostream& out, int x, int y, std::span<const PlotTrack> tracks) {
  out << "<g class=\"legend\" font-size=\"15\" fill=\"#111111\">\n";
  out << "<text x=\"" << x << "\" y=\"" << y << "\" font-weight=\"bold\">speed, units per record</text>\n";
  y += 26;
  for (std::size_t b = 0; b < std::size(kSpeedBands); ++b, y += 24)
    out << "<path d=\"M" << x << ',' << y - 5 << "h40\" stroke=\"" << kSpeedBands[b].colour
        << "\" stroke-width=\"6\"/><text x=\"" << x + 50 << "\" y=\"" << y << "\">" << kSpeedBands[b].label
        << "</text>\n";
  y += 14;
  out << "<text x=\"" << x << "\" y=\"" << y << "\" font-weight=\"bold\">stretches</text>\n";
  y += 26;
  out << "<path d=\"M" << x << ',' << y - 5 << "h40\" stroke=\"#4575b4\" stroke-width=\"3\"/><text x=\"" << x + 50
      << "\" y=\"" << y << "\">course</text>\n";
  y += 24;
  out << "<path d=\"M" << x << ',' << y - 5 << "h40\" stroke=\"#4575b4\" stroke-width=\"3\" stroke-dasharray=\"8 5\"/>"
      << "<text x=\"" << x + 50 << "\" y=\"" << y << "\">lead-in, lead-out</text>\n";
  y += 24;
  out << "<path d=\"M" << x + 20 << ',' << y - 13 << "l8,8l-8,8l-8,-8z\" fill=\"#ffffff\" stroke=\"#222222\""
      << " stroke-width=\"2\"/><text x=\"" << x + 50 << "\" y=\"" << y << "\">course begins / lead-out begins</text>\n";
  y += 38;
  out << "<text x=\"" << x << "\" y=\"" << y << "\" font-weight=\"bold\">marks</text>\n";
  y += 26;
  out << "<circle cx=\"" << x + 20 << "\" cy=\"" << y - 5 << "\" r=\"8\" fill=\"#1a9850\"/><text x=\"" << x + 50
      << "\" y=\"" << y << "\">start (record 1)</text>\n";
  y += 24;
  out << "<rect x=\"" << x + 12 << "\" y=\"" << y - 13 << "\" width=\"16\" height=\"16\" fill=\"#d73027\"/>"
      << "<text x=\"" << x + 50 << "\" y=\"" << y << "\">end (last record)</text>\n";
  y += 24;
  out << "<path d=\"M" << x + 12 << ',' << y - 12 << "l16,7l-16,7z\" fill=\"#ffffff\" stroke=\"#222222\""
      << " stroke-width=\"1.5\"/><text x=\""
      << x + 50 << "\" y=\"" << y << "\">facing, about every " << kFacingEvery << " units travelled</text>\n";
  y += 24;
  out << "<circle cx=\"" << x + 20 << "\" cy=\"" << y - 5 << "\" r=\"8\" fill=\"none\" stroke=\"#d01c8b\""
      << " stroke-width=\"2.5\"/><text x=\"" << x + 50 << "\" y=\"" << y << "\">repeated record (held one tick)</text>\n";
  y += 24;
  out << "<circle cx=\"" << x + 20 << "\" cy=\"" << y - 5 << "\" r=\"3\" fill=\"#000000\"/><text x=\"" << x + 50
      << "\" y=\"" << y << "\">half step</text>\n";
  y += 24;
  out << "<circle cx=\"" << x + 20 << "\" cy=\"" << y - 5 << "\" r=\"9\" fill=\"none\" stroke=\"#d01c8b\""
      << " stroke-width=\"2\" stroke-dasharray=\"4 3\"/><text x=\"" << x + 50 << "\" y=\"" << y
      << "\">turn in place</text>\n";
  if (tracks.size() > 1) {
    y += 38;
    out << "<text x=\"" << x << "\" y=\"" << y << "\" font-weight=\"bold\">tracks (outline)</text>\n";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      y += 24;
      out << "<path d=\"M" << x << ',' << y - 5 << "h40\" stroke=\"" << track_colour(i)
          << "\" stroke-width=\"7\"/><text x=\"" << x + 50 << "\" y=\"" << y << "\">"
          << size_class_name(tracks[i].size) << ' ' << tracks[i].id << "</text>\n";
    }
  }
  out << "<text x=\"" << x << "\" y=\"" << y + 38 << "\" font-size=\"13\" fill=\"#4a5a68\">"
      << "design units, y grows upward; grid every 100</text>\n";
  out << "</g>\n";
}

}  // namespace

std::span<const SpeedBand> speed_bands() noexcept { return kSpeedBands; }

std::size_t speed_band(double speed) noexcept {
  std::size_t band = 0;
  while (band + 1 < std::size(kSpeedBands) && speed >= kSpeedBands[band + 1].from_speed) ++band;
  return band;
}

std::string_view track_colour(std::size_t index) noexcept { return kTrackColours[index % std::size(kTrackColours)]; }

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

void write_plot_svg(std::ostream& out, std::span<const PlotTrack> tracks) {
  std::vector<TrackShape> shapes;
  int min_x = 0, min_y = 0, max_x = kFieldWidth, max_y = kFieldHeight;
  for (const PlotTrack& t : tracks) {
    shapes.push_back(analyse_track(*t.track));
    min_x = std::min(min_x, shapes.back().bounds.min_x);
    min_y = std::min(min_y, shapes.back().bounds.min_y);
    max_x = std::max(max_x, shapes.back().bounds.max_x);
    max_y = std::max(max_y, shapes.back().bounds.max_y);
  }
  min_x -= kPad;
  min_y -= kPad;
  max_x += kPad;
  max_y += kPad;
  const int top = 20 + kCaptionLine * static_cast<int>(std::max<std::size_t>(tracks.size(), 1));
  const int plot_width = max_x - min_x;
  const Frame frame{min_x, max_y, top, plot_width};
  const int plot_height = max_y - min_y;
  const int width = plot_width + kLegendWidth;
  // The legend may run taller than a flat plot.
  const int height = std::max(top + plot_height, top + 560 + 24 * static_cast<int>(tracks.size()));

  std::string title = "track ";
  for (std::size_t i = 0; i < tracks.size(); ++i)
    title += (i ? ", " : "") + std::string(size_class_name(tracks[i].size)) + ' ' + std::to_string(tracks[i].id);

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"DejaVu Sans, Arial, sans-serif\""
      << " data-min-x=\"" << min_x << "\" data-max-y=\"" << max_y << "\" data-top=\"" << top << "\">\n"
      << "<title>" << xml_escape(title) << "</title>\n"
      << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#ffffff\"/>\n";
  write_field(out, frame, plot_width, plot_height);
  LabelLayout labels(0, top, plot_width, top + plot_height);
  for (const PlotTrack& t : tracks)
    for (const TrackPoint& q : {t.track->points().front(), t.track->points().back()})
      labels.block(frame.sx(q.x), frame.sy(q.y), 10);
  FacingLayout facings;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    write_track(out, frame, tracks[i], shapes[i], i, tracks.size() > 1, labels, facings);
  // Over every track, so that no later path runs across an earlier track's label.
  out << "<g class=\"labels\">\n" << labels.markup() << "</g>\n";
  for (std::size_t i = 0; i < tracks.size(); ++i)
    write_caption(out, tracks[i], shapes[i], i, 30 + kCaptionLine * static_cast<int>(i));
  write_legend(out, plot_width + 20, top + 24, tracks);
  out << "</svg>\n";
}

}  // namespace reef::viz

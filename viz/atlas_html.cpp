#include "viz/atlas_html.hpp"

#include <cstddef>
#include <map>
#include <utility>

#include "tracks/catalogue.hpp"
#include "viz/track_shape.hpp"

namespace reef::viz {

namespace {

// JSON text for a string that holds nothing but printable ASCII, as every name here does; "<" is escaped so that
// no text can close the script element it stands in.
void write_json_text(std::ostream& out, std::string_view text) {
  out << '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c == '<') {
      out << "\\u003c";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out << ' ';
    } else {
      out << c;
    }
  }
  out << '"';
}

template <class T>
void write_list(std::ostream& out, const std::vector<T>& values) {
  out << '[';
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
  out << ']';
}

// Positions go out as differences from the record before: steps are small numbers, which keeps the page to about
// half the size of absolute coordinates.
void write_track_json(std::ostream& out, const PlotTrack& t, const TrackShape& shape) {
  const std::span<const TrackPoint> p = t.track->points();
  out << "{\"size\":\"" << size_class_name(t.size) << "\",\"id\":" << t.id << ",\"family\":\""
      << family_name(shape.family) << "\",\"leadIn\":" << shape.lead_in_end << ",\"leadOut\":" << shape.lead_out_start
      << ",\"length\":" << static_cast<long long>(shape.length + 0.5) << ",\"repeats\":";
  write_list(out, shape.repeats);
  out << ",\"halfSteps\":";
  write_list(out, shape.half_steps);
  out << ",\"x\":[";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].x - (i ? p[i - 1].x : 0);
  out << "],\"y\":[";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].y - (i ? p[i - 1].y : 0);
  out << "],\"r\":[";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].rotation;
  out << "]}";
}

void write_data(std::ostream& out, const AtlasContents& c, const std::vector<TrackShape>& shapes) {
  out << "{\"bands\":[";
  const auto bands = speed_bands();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    out << (b ? "," : "") << "{\"from\":" << bands[b].from_speed << ",\"colour\":";
    write_json_text(out, bands[b].colour);
    out << ",\"label\":";
    write_json_text(out, bands[b].label);
    out << '}';
  }
  out << "],\n\"catalogue\":{";
  for (SizeClass size : kSizeClasses) {
    out << (size == SizeClass::big ? "" : ",") << '"' << size_class_name(size) << "\":[";
    const auto ids = catalogue(size);
    for (std::size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
    out << ']';
  }
  out << "},\n\"kinds\":[";
  for (std::size_t k = 0; k < c.kinds.size(); ++k) {
    out << (k ? "," : "") << "{\"kind\":" << c.kinds[k].kind << ",\"circles\":[";
    for (std::size_t i = 0; i < c.kinds[k].circles.size(); ++i) {
      const HitCircle& h = c.kinds[k].circles[i];
      out << (i ? "," : "") << '[' << h.x << ',' << h.y << ',' << h.radius << ']';
    }
    out << "]}";
  }
  out << "],\n\"tracks\":[\n";
  for (std::size_t i = 0; i < c.tracks.size(); ++i) {
    if (i) out << ",\n";
    write_track_json(out, c.tracks[i], shapes[i]);
  }
  out << "\n]}";
}

void write_gallery(std::ostream& out, const AtlasContents& c, const std::vector<TrackShape>& shapes) {
  // Size class, then family in the enum's order, then catalogue order within a family.
  std::map<std::pair<SizeClass, Family>, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < c.tracks.size(); ++i) groups[{c.tracks[i].size, shapes[i].family}].push_back(i);

  out << "<nav aria-label=\"Groups\"><ul>";
  for (const auto& [key, members] : groups)
    out << "<li><a href=\"#" << size_class_name(key.first) << '-' << family_name(key.second) << "\">"
        << size_class_name(key.first) << ": " << family_title(key.second) << " (" << members.size() << ")</a></li>";
  out << "</ul></nav>\n<main id=\"gallery\">\n";
  for (SizeClass size : kSizeClasses) {
    std::size_t count = 0;
    for (const PlotTrack& t : c.tracks) count += t.size == size;
    out << "<section class=\"size\" aria-labelledby=\"size-" << size_class_name(size) << "\"><h2 id=\"size-"
        << size_class_name(size) << "\">" << size_class_name(size) << " <span class=\"count\">" << count << " of "
        << catalogue(size).size() << " tracks</span></h2>\n";
    for (const auto& [key, members] : groups) {
      if (key.first != size) continue;
      out << "<section class=\"family\" id=\"" << size_class_name(size) << '-' << family_name(key.second)
          << "\"><h3>" << family_title(key.second) << " <span class=\"count\">" << members.size()
          << "</span></h3>\n<ul class=\"thumbs\">\n";
      for (std::size_t i : members) {
        const PlotTrack& t = c.tracks[i];
        out << "<li><button type=\"button\" class=\"thumb\" data-index=\"" << i << "\" data-size=\""
            << size_class_name(t.size) << "\" data-id=\"" << t.id << "\" aria-label=\"" << size_class_name(t.size)
            << ' ' << t.id << ", " << family_name(shapes[i].family) << ", " << t.track->size()
            << " records\"><canvas width=\"176\" height=\"110\" aria-hidden=\"true\"></canvas><span class=\"name\">"
            << t.id << "</span><span class=\"meta\">" << t.track->size() << " rec</span></button></li>\n";
      }
      out << "</ul></section>\n";
    }
    out << "</section>\n";
  }
  out << "</main>\n";
}

void write_viewer(std::ostream& out) {
  out << R"(<dialog id="viewer" aria-labelledby="viewer-title">
<header><h2 id="viewer-title">Track</h2><p id="viewer-facts"></p>
<button type="button" id="close" aria-label="Close the viewer">Close</button></header>
<svg id="stage" role="img" aria-label="The track in the design space, y growing upward"></svg>
<div class="controls">
<button type="button" id="play" aria-keyshortcuts="Space">Play</button>
<label>Speed <select id="speed"><option value="0.25">0.25&#215;</option><option value="0.5">0.5&#215;</option>
<option value="1" selected>1&#215; (60 records/s)</option><option value="2">2&#215;</option>
<option value="4">4&#215;</option><option value="8">8&#215;</option></select></label>
<label class="scrub">Record <input type="range" id="scrub" min="1" max="1" value="1" step="1"></label>
<label>Fish kind <select id="kind"></select></label>
</div>
<p class="readout" aria-live="off">record <output id="rec">1</output> &#183; position <output id="pos">(0, 0)</output>
&#183; rotation <output id="rot">0</output>&#176;</p>
<p class="legend" id="legend"></p>
<p class="keys">Space: play or pause &#183; &#8592; &#8594;: one record (Shift: ten) &#183; Home, End &#183;
Esc: close</p>
</dialog>
)";
}

}  // namespace

void write_atlas_html(std::ostream& out, const AtlasContents& contents) {
  std::vector<TrackShape> shapes;
  shapes.reserve(contents.tracks.size());
  for (const PlotTrack& t : contents.tracks) shapes.push_back(analyse_track(*t.track));
  std::size_t total = 0;
  for (SizeClass size : kSizeClasses) total += catalogue(size).size();

  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>reefhunt track atlas</title>\n<link rel=\"icon\" href=\"data:,\">\n<style>\n"
      << atlas_asset("atlas.css") << "</style>\n</head>\n<body>\n<header class=\"page\"><h1>Track atlas</h1>\n<p>"
      << contents.tracks.size() << " of " << total
      << " tracks. Positions in design units, y growing upward; the light rectangle is the visible field, 1136 by "
         "640. Choose a track to swim a fish along it.</p>\n";
  if (!contents.missing.empty()) {
    out << "<details class=\"note\"><summary>" << contents.missing.size()
        << " catalogue entries have no module yet</summary><p>";
    for (std::size_t i = 0; i < contents.missing.size(); ++i) out << (i ? ", " : "") << contents.missing[i];
    out << ".</p></details>\n";
  }
  if (!contents.problems.empty()) {
    out << "<ul class=\"problems\">";
    for (const std::string& p : contents.problems) out << "<li>" << xml_escape(p) << "</li>";
    out << "</ul>\n";
  }
  if (contents.kinds.empty() && !contents.kinds_note.empty())
    out << "<p class=\"note\">No hit circles: " << xml_escape(contents.kinds_note) << "</p>\n";
  out << "</header>\n";
  write_gallery(out, contents, shapes);
  write_viewer(out);
  out << "<script type=\"application/json\" id=\"atlas-data\">";
  write_data(out, contents, shapes);
  out << "</script>\n<script>\n" << atlas_asset("atlas.js") << "</script>\n</body>\n</html>\n";
}

}  // namespace reef::viz

/*
 * Writes the track atlas to a stream as text: a whole HTML page, the JSON object its data consists
 * of, or the JSON of one track. Shapes and family groups are derived per track into vectors that
 * run parallel to the contents' tracks, so one index finds a track, its shape, its group and,
 * where there are any, its notes. The gallery regroups those indices by size class and family but
 * keeps the numbers, which ties each thumbnail to its place in the data. A self-contained page
 * embeds the data ahead of its script; a served page goes out without it. Nothing is kept between
 * calls.
 */
#include "viz/atlas_html.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <span>
#include <utility>

#include <reef/tracks/catalogue.hpp>

#include "viz/track_families.hpp"
#include "viz/track_shape.hpp"
#include "viz/track_words.hpp"

namespace reef::viz {

namespace {

// JSON text for a string that holds nothing but printable ASCII, as every name here does; "<" is escaped so that
// no text can close the script element it stands in.
void write_json_text(std::ostream& out, std::string_view text) {
  out << '"';
  for (char c : text) {
    // The two characters JSON reserves inside a string get a backslash before them: 6 "exactly"
    // goes out as 6 \"exactly\".
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c == '<') {
      // A JSON parser turns the escape back into the same character, so readers of the data see
      // the text unchanged.
      out << "\\u003c";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // JSON allows no raw control characters in a string. A tab or newline becomes a plain space
      // here, so line breaks in a message do not survive. The cast keeps bytes above 0x7F from
      // counting as negative, and so as control characters, where char is signed.
      out << ' ';
    } else {
      out << c;
    }
  }
  out << '"';
}

// The family heading and part of a track, as the gallery and the viewer name it.
std::string_view title_of(const TrackGroup* g) noexcept { return g ? g->title : std::string_view("Unlisted"); }
// Empty both for a track in no group and for a group whose part has no name, so callers that test
// for emptiness treat the two alike.
std::string_view part_of(const TrackGroup* g) noexcept { return g ? g->part : std::string_view(); }

// Writes the values as a JSON array, [] when there are none. They are streamed bare, without
// quotes or escapes, so this suits numbers only; text has to go through write_json_text.
template <class T>
void write_list(std::ostream& out, const std::vector<T>& values) {
  out << '[';
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
  out << ']';
}

// Positions go out as differences from the record before: steps are small numbers, which keeps the page to about
// half the size of absolute coordinates.
void write_notes_json(std::ostream& out, const AtlasNotes& notes) {
  // Opens with a comma because it continues an object the caller has begun and will close; at
  // least one field must stand before it.
  out << ",\"lint\":[";
  for (std::size_t i = 0; i < notes.findings.size(); ++i) {
    const AtlasFinding& f = notes.findings[i];
    out << (i ? "," : "") << "{\"record\":" << f.record << ",\"rule\":";
    write_json_text(out, f.rule);
    out << ",\"message\":";
    write_json_text(out, f.message);
    out << '}';
  }
  out << "],\"facts\":[";
  for (std::size_t i = 0; i < notes.facts.size(); ++i) {
    const AtlasFact& f = notes.facts[i];
    out << (i ? "," : "") << "{\"says\":";
    write_json_text(out, f.says);
    // Spelled out, since a bool streams as 1 or 0 by default and the data is to hold a JSON
    // boolean.
    out << ",\"held\":" << (f.held ? "true" : "false") << ",\"found\":";
    write_json_text(out, f.found);
    out << ",\"record\":" << f.record << '}';
  }
  out << ']';
}

// Writes one track as a JSON object. The shape must have been derived from this same track. A null
// group gives the family "Unlisted" and an empty part; null notes leave out both the lint and the
// facts fields, which tells "not checked" apart from "nothing found".
void write_track_json(std::ostream& out, const PlotTrack& t, const TrackShape& shape, const TrackGroup* group,
                      const AtlasNotes* notes) {
  const std::span<const TrackPoint> p = t.track->points();
  out << "{\"size\":\"" << size_class_name(t.size) << "\",\"id\":" << t.id << ",\"family\":";
  write_json_text(out, title_of(group));
  out << ",\"part\":";
  write_json_text(out, part_of(group));
  // Where a stretch is missing, the page says why in the words of `reef track`.
  if (shape.lead_in.steps() == 0) {
    out << ",\"noLeadIn\":";
    write_json_text(out, why_no_lead_in(shape));
  }
  if (shape.lead_out.steps() == 0) {
    out << ",\"noLeadOut\":";
    write_json_text(out, why_no_lead_out(shape));
  }
  // Both are record numbers counted from 1, not indices into p: a lead-in whose last record is 1
  // has no steps. Adding 0.5 before the cast rounds the length to the nearest whole unit, 12.4 to
  // 12 and 12.5 to 13.
  out << ",\"leadIn\":" << shape.lead_in.last << ",\"leadOut\":" << shape.lead_out.first
      << ",\"length\":" << static_cast<long long>(shape.length + 0.5) << ",\"repeats\":";
  write_list(out, shape.standing);
  out << ",\"halfSteps\":";
  write_list(out, shape.half_steps);
  out << ",\"field\":[" << shape.enters_field << ',' << shape.leaves_field << ']';
  out << ",\"x\":[";
  // The first record is taken against 0 and so goes out as it stands: x of -379, -373, -367
  // becomes -379, 6, 6. A reader gets positions back by a running sum, so leaving out or
  // reordering a record would shift all that follow.
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].x - (i ? p[i - 1].x : 0);
  out << "],\"y\":[";
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].y - (i ? p[i - 1].y : 0);
  out << "],\"r\":[";
  // Rotations are absolute, unlike x and y: 90, 90, 89 goes out unchanged and must not be summed.
  for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].rotation;
  // aux is one value on every shipped track: one number then, and a list only where it varies.
  out << "],\"aux\":";
  // Compares each record with the first, so the track needs at least one record. The type of the
  // field depends on the result: -2 throughout gives the number -2, while -2, -1 gives the list
  // [-2,-1], and a reader has to accept both.
  const bool one_aux = std::all_of(p.begin(), p.end(), [&](const TrackPoint& q) { return q.aux == p[0].aux; });
  if (one_aux) {
    out << p[0].aux;
  } else {
    out << '[';
    for (std::size_t i = 0; i < p.size(); ++i) out << (i ? "," : "") << p[i].aux;
    out << ']';
  }
  if (notes) write_notes_json(out, *notes);
  out << '}';
}

// The relations come from the built-in table and not from the page's contents, so every page
// carries the same list and a relation may name IDs of tracks the page does not hold.
void write_relations_json(std::ostream& out) {
  // Indexed by the numeric value of a relation's map, so the names must stay in the order of that
  // enumeration, and a new enumerator needs its name here or the lookup runs past the end.
  constexpr std::string_view kMaps[] = {"none", "mirror-x", "mirror-y", "half-turn"};
  out << '[';
  const auto relations = track_relations();
  for (std::size_t i = 0; i < relations.size(); ++i) {
    const TrackRelation& r = relations[i];
    out << (i ? ",\n" : "") << "{\"size\":\"" << size_class_name(r.size) << "\",\"kind\":";
    write_json_text(out, r.kind);
    out << ",\"says\":";
    write_json_text(out, r.says);
    out << ",\"ids\":";
    // Copied into a vector because write_list takes nothing else.
    write_list(out, std::vector<std::int32_t>(r.ids.begin(), r.ids.end()));
    out << ",\"records\":" << r.records << ",\"map\":\"" << kMaps[static_cast<std::size_t>(r.map)]
        << "\",\"a\":" << r.a << ",\"b\":" << r.b << ",\"dx\":" << r.dx << ",\"dy\":" << r.dy << '}';
  }
  out << ']';
}

// The tracks of a size class the page's counts are out of.
std::span<const std::int32_t> listed_ids(const AtlasContents& c, SizeClass size) {
  // Slot 0 is big and slot 1 small, the order AtlasContents fixes for its lists.
  const std::vector<std::int32_t>& ids = c.listed[size == SizeClass::big ? 0 : 1];
  // The span owns nothing: it views either the contents' own list or the catalogue, so the
  // contents must outlive its use.
  return ids.empty() ? catalogue(size) : std::span<const std::int32_t>(ids);
}

// Writes the whole data object. Shapes and groups need one entry for each track, in the same
// order, as they are indexed without a check; only the notes may be shorter.
void write_data(std::ostream& out, const AtlasContents& c, const std::vector<TrackShape>& shapes,
                const std::vector<const TrackGroup*>& groups) {
  out << "{\"bands\":[";
  const auto bands = speed_bands();
  for (std::size_t b = 0; b < bands.size(); ++b) {
    // Only the lower bound goes out. A band ends where the next begins, so the order of the table
    // matters: a speed of 1.5 falls in the band from 1.5, not in the one from 0.5.
    out << (b ? "," : "") << "{\"from\":" << bands[b].from_speed << ",\"colour\":";
    write_json_text(out, bands[b].colour);
    out << ",\"label\":";
    write_json_text(out, bands[b].label);
    out << '}';
  }
  out << "],\n\"catalogue\":{";
  for (SizeClass size : kSizeClasses) {
    // The comma goes before every class but big, which gives valid JSON only while big comes first
    // in kSizeClasses.
    out << (size == SizeClass::big ? "" : ",") << '"' << size_class_name(size) << "\":[";
    const auto ids = listed_ids(c, size);
    for (std::size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
    out << ']';
  }
  out << "},\n\"kinds\":[";
  for (std::size_t k = 0; k < c.kinds.size(); ++k) {
    out << (k ? "," : "") << "{\"kind\":" << c.kinds[k].kind << ",\"circles\":[";
    for (std::size_t i = 0; i < c.kinds[k].circles.size(); ++i) {
      const HitCircle& h = c.kinds[k].circles[i];
      // Each circle is a bare triple whose meaning lies in its order, x, y, radius: [1,28,22] is a
      // circle of radius 22 at (1, 28).
      out << (i ? "," : "") << '[' << h.x << ',' << h.y << ',' << h.radius << ']';
    }
    out << "],\"big\":" << (c.kinds[k].big ? "true" : "false") << '}';
  }
  out << "],\n\"relations\":";
  write_relations_json(out);
  out << ",\n\"tracks\":[\n";
  for (std::size_t i = 0; i < c.tracks.size(); ++i) {
    if (i) out << ",\n";
    write_track_json(out, c.tracks[i], shapes[i], groups[i], i < c.notes.size() ? &c.notes[i] : nullptr);
  }
  out << "\n]}";
}

// Writes one gallery button. The index is the track's place in the contents, the same as in the
// data's track list, and not its place in the gallery, which is ordered by family. Title and part
// are written without escaping, so the family table must hold text that can stand in HTML and in
// an attribute as it is.
void write_thumb(std::ostream& out, const PlotTrack& t, std::size_t index, const TrackGroup* g) {
  out << "<li><button type=\"button\" class=\"thumb\" data-index=\"" << index << "\" data-size=\""
      << size_class_name(t.size) << "\" data-id=\"" << t.id << "\" aria-label=\"" << size_class_name(t.size) << ' '
      << t.id << ", " << title_of(g);
  // A nameless part drops its comma too: "small 11113, Crossings, the school, 2 records" against
  // "big 10014, Short crossings, 3 records".
  if (!part_of(g).empty()) out << ", " << part_of(g);
  out << ", " << t.track->size()
      << " records\"><canvas width=\"176\" height=\"110\" aria-hidden=\"true\"></canvas><span class=\"name\">" << t.id
      << "</span><span class=\"meta\">" << t.track->size() << " rec</span></button></li>\n";
}

// One family of one size class as the gallery shows it: its parts in table order, each with the tracks found.
struct FamilySection {
  SizeClass size;
  // Joined to the size class, this forms the section's id in the page, such as big-short, so it
  // must be unique within a class and fit for a link.
  std::string_view key;
  std::string_view title;
  // Each part's name with the indices of its tracks in the contents.
  std::vector<std::pair<std::string_view, std::vector<std::size_t>>> parts;
  // The tracks of all parts together.
  std::size_t count = 0;
};

// Families in table order, then whatever the table does not list; catalogue order within a part. Families and
// parts with no track found are left out.
std::vector<FamilySection> gallery_sections(const AtlasContents& c, const std::vector<const TrackGroup*>& groups) {
  std::vector<FamilySection> sections;
  // Appends one part, opening a new section when size or family differs from the last one. Only
  // the last section is looked at, so the parts of a family must stand next to each other in the
  // table; split up, they would give two sections with the same id.
  auto add = [&](SizeClass size, std::string_view key, std::string_view title, std::string_view part,
                 std::vector<std::size_t> members) {
    // Returns before a section is opened, so a family with no tracks found leaves no heading
    // behind.
    if (members.empty()) return;
    if (sections.empty() || sections.back().size != size || sections.back().key != key)
      sections.push_back({size, key, title, {}, 0});
    // Counted before the move below, which leaves members without its contents.
    sections.back().count += members.size();
    sections.back().parts.emplace_back(part, std::move(members));
  };
  for (SizeClass size : kSizeClasses) {
    for (const TrackGroup& g : track_groups()) {
      if (g.size != size) continue;
      std::vector<std::size_t> members;
      // Groups are matched by address, not by content, so the pointers must lead into the very
      // table walked here. Going through the tracks in order keeps their order within the part.
      for (std::size_t i = 0; i < c.tracks.size(); ++i)
        if (groups[i] == &g) members.push_back(i);
      add(size, g.family, g.title, g.part, std::move(members));
    }
    // With no group to tell the size class, it is checked on the track itself; otherwise an
    // unlisted track would show up under both classes.
    std::vector<std::size_t> unlisted;
    for (std::size_t i = 0; i < c.tracks.size(); ++i)
      if (!groups[i] && c.tracks[i].size == size) unlisted.push_back(i);
    add(size, "unlisted", title_of(nullptr), "", std::move(unlisted));
  }
  return sections;
}

// Writes the family links and then the gallery, both from the same sections, so that a link and
// its target cannot disagree on which families exist.
void write_gallery(std::ostream& out, const AtlasContents& c, const std::vector<const TrackGroup*>& groups) {
  const std::vector<FamilySection> sections = gallery_sections(c, groups);
  out << "<nav aria-label=\"Families\"><ul>";
  // The link target is put together from size class and key exactly as the section's id is further
  // down; a change to one needs the same change to the other.
  for (const FamilySection& f : sections)
    out << "<li><a href=\"#" << size_class_name(f.size) << '-' << f.key << "\">" << size_class_name(f.size) << ": "
        << f.title << " (" << f.count << ")</a></li>";
  // A link to a track the page does not hold says so here, above the gallery it falls back to.
  out << "</ul></nav>\n<main id=\"gallery\">\n<p id=\"link-note\" class=\"link-note\" role=\"alert\" hidden></p>\n";
  for (SizeClass size : kSizeClasses) {
    std::size_t count = 0;
    // The comparison adds 1 or 0. Both size classes get their heading, even one that counts 0
    // tracks.
    for (const PlotTrack& t : c.tracks) count += t.size == size;
    out << "<section class=\"size\" aria-labelledby=\"size-" << size_class_name(size) << "\"><h2 id=\"size-"
        << size_class_name(size) << "\">" << size_class_name(size) << " <span class=\"count\">" << count << " of "
        << listed_ids(c, size).size() << " tracks</span></h2>\n";
    for (const FamilySection& f : sections) {
      if (f.size != size) continue;
      out << "<section class=\"family\" id=\"" << size_class_name(size) << '-' << f.key << "\"><h3>" << f.title
          << " <span class=\"count\">" << f.count << "</span></h3>\n";
      for (const auto& [part, members] : f.parts) {
        // Tracks of a part without a name stand directly under the family heading.
        if (!part.empty()) out << "<h4>" << part << " <span class=\"count\">" << members.size() << "</span></h4>\n";
        out << "<ul class=\"thumbs\">\n";
        for (std::size_t i : members) write_thumb(out, c.tracks[i], i, groups[i]);
        out << "</ul>\n";
      }
      out << "</section>\n";
    }
    out << "</section>\n";
  }
  out << "</main>\n";
}

// Writes the viewer dialog, the same for every page: its outputs, lists and drawings hold
// placeholders and no track's values.
void write_viewer(std::ostream& out) {
  // The raw literal ends at the first closing parenthesis directly followed by a double quote, so
  // the markup must not contain that pair.
  out << R"(<dialog id="viewer" aria-labelledby="viewer-title">
<header><h2 id="viewer-title">Track</h2><p id="viewer-facts"></p>
<button type="button" id="close" aria-label="Close the viewer">Close</button></header>
<div class="bench">
<div class="work">
<div class="stage" id="stage-box"><svg id="stage" role="img" aria-label="The track in the design space, y growing upward"></svg>
<svg id="overlay" aria-hidden="true"></svg>
<div class="view-tools"><button type="button" id="zoom-in" aria-label="Zoom in">+</button><button type="button"
id="zoom-out" aria-label="Zoom out">&#8722;</button><button type="button" id="reset">Reset view</button></div>
<p id="hover" class="hover" hidden></p></div>
<div class="graph" id="speed-graph"><span class="graph-title">speed, units per record</span><canvas></canvas>
<div class="cursor"></div></div>
<div class="graph" id="rotation-graph"><span class="graph-title">rotation, degrees</span><canvas></canvas>
<div class="cursor"></div></div>
<div class="controls">
<button type="button" id="play" aria-keyshortcuts="Space">Play</button>
<label>Speed <select id="speed"><option value="0.25">0.25&#215;</option><option value="0.5">0.5&#215;</option>
<option value="1" selected>1&#215; (60 records/s)</option><option value="2">2&#215;</option>
<option value="4">4&#215;</option><option value="8">8&#215;</option></select></label>
<label class="scrub">Record <input type="range" id="scrub" min="1" max="1" value="1" step="1"
list="scrub-ends"></label><datalist id="scrub-ends"></datalist><span id="ends" class="ends" hidden></span>
<label>Fish kind <select id="kind"></select></label>
</div>
<p class="readout" aria-live="off">record <output id="rec">1</output> &#183; position <output id="pos">(0, 0)</output>
&#183; rotation <output id="rot">0</output>&#176; &#183; speed <output id="spd">0</output>
<span id="pair-readout" hidden> &#183; <output id="other-rec"></output> &#183; apart <output id="distance"></output>
<span id="image-readout"> &#183; off the image <output id="off-image"></output></span></span></p>
<p class="legend" id="legend"></p>
<p class="keys">Space: play or pause &#183; &#8592; &#8594;: one record (Shift: ten) &#183; Home, End &#183; wheel or
pinch, + and &#8722;: zoom &#183; drag: pan &#183; 0: reset the view &#183; click the track or a graph: seek &#183; Esc: close</p>
</div>
<aside class="side">
<section><h3 class="side-title">Compare</h3><label>Overlay <select id="compare"><option value="">none</option></select></label>
<div id="relations"></div></section>
<section><h3 class="side-title">Lint <span class="count" id="lint-count"></span></h3><ul id="lint" class="notes"></ul></section>
<section><h3 class="side-title">Stated facts <span class="count" id="facts-count"></span></h3><ul id="facts" class="notes"></ul></section>
<section><h3 class="side-title">Export</h3><button type="button" id="export-csv">Records as CSV</button>
<button type="button" id="export-png">View as PNG</button></section>
</aside>
</div>
</dialog>
)";
}

}  // namespace

void write_atlas_data(std::ostream& out, const AtlasContents& contents) {
  std::vector<TrackShape> shapes;
  shapes.reserve(contents.tracks.size());
  std::vector<const TrackGroup*> groups;
  for (const PlotTrack& t : contents.tracks) {
    // Shape and group are added in the same pass, which keeps both in step with the tracks.
    shapes.push_back(analyse_track(*t.track));
    groups.push_back(track_group(t.size, t.id));
  }
  write_data(out, contents, shapes, groups);
}

// Uses the same writer as the full data, so the object equals the track's entry there, but
// analyses this one track only.
void write_atlas_track(std::ostream& out, const AtlasContents& contents, std::size_t index) {
  // Throws std::out_of_range for an index past the end, before anything has been written.
  const PlotTrack& t = contents.tracks.at(index);
  write_track_json(out, t, analyse_track(*t.track), track_group(t.size, t.id),
                   index < contents.notes.size() ? &contents.notes[index] : nullptr);
}

// Writes the page from top to bottom. Inline scripts run as the browser reaches them, so the
// gallery, the viewer and any embedded data have to come before the scripts.
void write_atlas_html(std::ostream& out, const AtlasContents& contents, AtlasPage page) {
  std::vector<const TrackGroup*> groups;
  for (const PlotTrack& t : contents.tracks) groups.push_back(track_group(t.size, t.id));
  std::size_t total = 0;
  // Counts what is listed in both size classes, whether found or not, for the "of" figure in the
  // header.
  for (SizeClass size : kSizeClasses) total += listed_ids(contents, size).size();

  // The icon's empty data address keeps browsers from requesting one on their own, so opening the
  // page fetches nothing.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>reefhunt track atlas</title>\n<link rel=\"icon\" href=\"data:,\">\n<style>\n"
      << atlas_asset("atlas.css") << "</style>\n</head>\n<body>\n<header class=\"page\"><h1>Track atlas</h1>\n<p>"
      << contents.tracks.size() << " of " << total
      << " tracks. Positions in design units, y growing upward; the light rectangle is the visible field, 1136 by "
         "640. Choose a track to swim a fish along it.</p>\n"
      << "<div class=\"finder\"><label>Find <input type=\"search\" id=\"search\" placeholder=\"ID, family or size "
         "class\" autocomplete=\"off\"></label> <output id=\"found\"></output> <label><input type=\"checkbox\" "
         "id=\"fit\"> fit each thumbnail to its track (otherwise one scale for all)</label></div>\n";
  if (!contents.missing.empty()) {
    out << "<details class=\"note\"><summary>" << contents.missing.size()
        << " listed tracks have no module yet</summary><p>";
    for (std::size_t i = 0; i < contents.missing.size(); ++i) out << (i ? ", " : "") << contents.missing[i];
    out << ".</p></details>\n";
  }
  if (!contents.problems.empty()) {
    out << "<ul class=\"problems\">";
    // Problem texts can quote whatever a module contained, markup included, so they are escaped
    // for HTML; the JSON escaping used in the data would not do here.
    for (const std::string& p : contents.problems) out << "<li>" << xml_escape(p) << "</li>";
    out << "</ul>\n";
  }
  // The reason is shown only while there are no kinds; a note left beside a filled list is
  // ignored.
  if (contents.kinds.empty() && !contents.kinds_note.empty())
    out << "<p class=\"note\">No hit circles: " << xml_escape(contents.kinds_note) << "</p>\n";
  // A served page says whether it follows the tree, and what of the tree could not be read since it opened.
  if (page == AtlasPage::served)
    out << "<div class=\"live\" id=\"live\"><p id=\"live-status\" role=\"status\">connecting to reef "
           "serve&#8230;</p><ul id=\"live-problems\" class=\"problems\" hidden></ul></div>\n";
  out << "</header>\n";
  write_gallery(out, contents, groups);
  write_viewer(out);
  if (page == AtlasPage::self_contained) {
    // A script element of this type is kept as text and not run. The browser still ends it at the
    // first closing script tag, which is why the JSON writer escapes the character that begins
    // one.
    out << "<script type=\"application/json\" id=\"atlas-data\">";
    write_atlas_data(out, contents);
    out << "</script>\n<script>\n" << atlas_asset("atlas.js") << "</script>\n";
  } else {
    // The viewer first, then what fetches its data and follows the server's changes, then the edit form.
    out << "<script>\n" << atlas_asset("atlas.js") << "</script>\n<script>\n" << atlas_asset("atlas_live.js")
        << "</script>\n<script>\n" << atlas_asset("atlas_edit.js")
        << "</script>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace reef::viz

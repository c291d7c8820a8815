/*
 * Turns track records into module text and names the place such a module has on disk. A designed
 * track is first built through the registry, and a failure there goes back to the caller before
 * any text is made. Nothing here opens or writes a file.
 */
#include "authoring/writer.hpp"

#include <charconv>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// The longest value, -2147483648, takes 11 characters, so the buffer cannot run short and the
// error code needs no check.
void append_int(std::string& out, std::int32_t v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace

std::string track_module_text(std::span<const TrackPoint> records) {
  std::string out;
  out.reserve(32 + records.size() * 24);
  out += "local TrackSet = \n{\n";
  for (const TrackPoint& p : records) {
    out += "    {";
    append_int(out, p.x);
    out += ',';
    append_int(out, p.y);
    out += ',';
    append_int(out, p.rotation);
    out += ',';
    append_int(out, p.aux);
    out += "},\n";
  }
  out += "}\nreturn TrackSet\n";
  return out;
}

std::filesystem::path track_file(const std::filesystem::path& root, SizeClass size, std::int32_t id) {
  return root / (track_module_path(size, id).value() + ".cfg");  // designs carry positive IDs
}

Result<std::string> generated_module(SizeClass size, std::int32_t id) {
  const Result<std::vector<TrackPoint>> track = built_track(size, id);
  if (!track) return track.error();
  return track_module_text(*track);
}

}  // namespace reef::authoring

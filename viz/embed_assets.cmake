# Writes OUT, a C++ source defining reef::viz::atlas_asset(name) over the bytes of each file in ASSETS, so that the
# atlas page needs no file beside the tool. Bytes rather than a raw string: no delimiter can clash with the text.
# ASSETS comes joined with "|": a ";" would not survive the build tool's shell.
string(REPLACE "|" ";" ASSETS "${ASSETS}")
set(body "")
set(table "")
foreach(asset IN LISTS ASSETS)
  get_filename_component(name ${asset} NAME)
  string(MAKE_C_IDENTIFIER ${name} ident)
  file(READ ${asset} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('[^']*',){24})" "\\1\n  " bytes "${bytes}")
  string(APPEND body "constexpr char k_${ident}[] = {\n  ${bytes}'\\0'};\n")
  string(APPEND table "  {\"${name}\", std::string_view(k_${ident}, ${size})},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Generated from tools/atlas by viz/embed_assets.cmake; edit the assets, not this file.
#include \"viz/atlas_html.hpp\"

#include <string_view>

namespace reef::viz {

namespace {

${body}
struct Asset {
  std::string_view name;
  std::string_view bytes;
};

constexpr Asset kAssets[] = {
${table}};

}  // namespace

std::string_view atlas_asset(std::string_view name) noexcept {
  for (const Asset& a : kAssets)
    if (a.name == name) return a.bytes;
  return {};
}

}  // namespace reef::viz
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

#pragma once

#include <string>
#include <string_view>

#include <reef/modules/result.hpp>

namespace reef::viz {

/// The program that turns the plots into PNG pictures, looked up on PATH when one is asked for: Debian ships it in
/// librsvg2-bin.
inline constexpr std::string_view kRasterizer = "rsvg-convert";
inline constexpr std::string_view kRasterizerPackage = "librsvg2-bin";

/// The first `folder/name` that is an executable file, folder by folder through `path_list` (`:`-separated, as
/// PATH); empty when there is none. Empty entries are skipped rather than taken for the current folder.
std::string find_program(std::string_view name, std::string_view path_list);

/// Writes `svg` as a PNG into the open, empty file `png_fd` through the rasterizer at `program`, started without a
/// shell, fed the SVG on its standard input from an unnamed temporary file and writing the PNG to its standard
/// output: the program opens no file by name, so it can leave none behind. The caller makes `png_fd` a temporary
/// file and moves it into place once this succeeds. Fails with an io error about `where` (the picture's name)
/// naming the program when it cannot start, exits other than 0 or gives no PNG.
Status write_png(std::string_view svg, int png_fd, const std::string& where, const std::string& program);

}  // namespace reef::viz

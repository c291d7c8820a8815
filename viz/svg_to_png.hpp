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

/// The PNG of `svg`, made by the rasterizer at `program`: started without a shell, fed the SVG on its standard
/// input from an unnamed temporary file, its standard output read back. The program opens no file by name, so it
/// leaves none behind, and the caller writes the picture itself, with its own checks. Fails with an io error about
/// the program when it cannot start, exits other than 0 or gives no PNG.
Result<std::string> render_png(std::string_view svg, const std::string& program);

}  // namespace reef::viz

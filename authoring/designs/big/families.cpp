// The big families that fill: each row of designs/big/families.toml laid out by `big_rows::lay_out`; and the big
// tracks laid piece by piece, designs/big/pieces.toml and the short crossings, designs/big/short_crossings.toml.
#include <string_view>
#include <utility>

#include "authoring/designs/big/member.hpp"
#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

const bool kRegistered =
    (register_designs_of_file(big_rows::kFamiliesFile, &big_rows::lay_out_row<&big_rows::lay_out>), true);

using big_rows::kPiecesFile;
using big_rows::kShortCrossingsFile;

template <const std::string_view* kFile>
Design lay_pieces(Design design) {
  return pieces::lay_row(std::move(design), *kFile, "tracks");
}

const bool kPiecesRegistered = (register_designs_of_file(kPiecesFile, &lay_pieces<&kPiecesFile>), true);
const bool kShortCrossingsRegistered =
    (register_designs_of_file(kShortCrossingsFile, &lay_pieces<&kShortCrossingsFile>), true);

}  // namespace
}  // namespace reef::authoring

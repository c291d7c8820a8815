// The big families that fill: each row of designs/big/families.toml laid out by `big_rows::lay_out`; and the big
// tracks laid piece by piece, designs/big/pieces.toml. The members laid out by hand stand in their family's file.
#include <string_view>
#include <utility>

#include "authoring/designs/big/member.hpp"
#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

const bool kRegistered =
    (register_designs_of_file(big_rows::kFamiliesFile, &big_rows::lay_out_row<&big_rows::lay_out>), true);

constexpr std::string_view kPiecesFile = "designs/big/pieces.toml";

Design lay_pieces(Design design) { return pieces::lay_row(std::move(design), kPiecesFile, "tracks"); }

const bool kPiecesRegistered = (register_designs_of_file(kPiecesFile, &lay_pieces), true);

}  // namespace
}  // namespace reef::authoring

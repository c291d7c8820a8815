// The big families that fill: each row of designs/big/families.toml laid out by `big_rows::lay_out`; the members
// laid out by hand stand in their family's file.
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

const bool kRegistered =
    (register_designs_of_file(big_rows::kFamiliesFile, &big_rows::lay_out_row<&big_rows::lay_out>), true);

}  // namespace
}  // namespace reef::authoring

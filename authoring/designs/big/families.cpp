// The big families' tables, each row laid out by `big_rows::lay_out`; the members laid out by hand stand in their
// family's file.
#include "authoring/designs/big/families.hpp"
#include "authoring/rows.hpp"

namespace reef::authoring {
namespace {

REEF_TRACK_ROWS(big, big_rows::kRisingLowerLeft, big_rows::lay_out);
REEF_TRACK_ROWS(big, big_rows::kFallingUpperLeft, big_rows::lay_out);
REEF_TRACK_ROWS(big, big_rows::kBriskLeft, big_rows::lay_out);
REEF_TRACK_ROWS(big, big_rows::kRisingLowerRight, big_rows::lay_out);
REEF_TRACK_ROWS(big, big_rows::kRisingBelowRight, big_rows::lay_out);
REEF_TRACK_ROWS(big, big_rows::kFallingAboveRight, big_rows::lay_out);

}  // namespace
}  // namespace reef::authoring

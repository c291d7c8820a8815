// The small families laid piece by piece: the dashes, the cruises of the 30000 series with 10002 and 10013 and the
// whole cruises, the whole crossings and the U-turns. Each is a file of rows, a track's `id` and its `pieces`, read
// while the tool runs; a track's design is its row's pieces laid in order. Each file and the key its rows stand
// under are named here once, for the designs and for the facts that read the rows.
#include <cstdint>

#include "authoring/designs/small/crossings_whole.hpp"
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/designs/small/dashes.hpp"
#include "authoring/designs/small/uturns.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {
namespace {

constexpr pieces::PieceFile kDashes{dashes::kFile, "dashes", SizeClass::small};
constexpr pieces::PieceFile kCruises{piece_cruises::kFile, "cruises", SizeClass::small};
constexpr pieces::PieceFile kWholeCrossings{whole_crossings::kFile, "crossings", SizeClass::small};
constexpr pieces::PieceFile kUTurns{uturns::kFile, "uturns", SizeClass::small};

const bool kRegistered = pieces::register_piece_file<kDashes>() && pieces::register_piece_file<kCruises>() &&
                         pieces::register_piece_file<kWholeCrossings>() && pieces::register_piece_file<kUTurns>();

}  // namespace

Result<DataRow> dashes::row(std::int32_t id) { return kDashes.row(id); }
Result<DataRow> piece_cruises::row(std::int32_t id) { return kCruises.row(id); }
Result<DataRow> whole_crossings::row(std::int32_t id) { return kWholeCrossings.row(id); }
Result<DataRow> uturns::row(std::int32_t id) { return kUTurns.row(id); }

}  // namespace reef::authoring

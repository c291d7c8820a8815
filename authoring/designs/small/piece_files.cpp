// The small families laid piece by piece: the dashes, the cruises of the 30000 series with 10002 and 10013 and the
// whole cruises, the whole crossings and the U-turns. Each is a file of rows, a track's `id` and its `pieces`, read
// while the tool runs; a track's design is its row's pieces laid in order (the file and the key its rows stand under
// are each family's `kRows`, which its facts read the rows by too).
#include "authoring/designs/small/crossings_whole.hpp"
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/designs/small/dashes.hpp"
#include "authoring/designs/small/uturns.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {
namespace {

const bool kRegistered = pieces::register_piece_file<dashes::kRows>() &&
                         pieces::register_piece_file<piece_cruises::kRows>() &&
                         pieces::register_piece_file<whole_crossings::kRows>() &&
                         pieces::register_piece_file<uturns::kRows>();

}  // namespace
}  // namespace reef::authoring

// What an atlas page shows of a tree, read once: every catalogued track, its lint and its facts, and the fish
// kinds. `reef atlas` writes it into a page; `reef serve` keeps it and reads it again when the tree changes.
#pragma once

#include <reef/modules/loader.hpp>

#include "tools/reef/tree_tracks.hpp"
#include "viz/atlas_html.hpp"

namespace reef::cli {

/// Reads every track `listed` names through `loader`, with the lint's findings and the stated facts of each (the
/// facts read the designs under the design root), and the fish kinds of toll 1.
viz::AtlasContents gather_atlas_contents(ModuleLoader& loader, const TreeTracks& listed);

}  // namespace reef::cli

// The edit form's API: a track's design row as a form (GET /api/tracks/SIZE/ID/row), a change tried out in memory
// (POST .../apply), written into the design file with its modules regenerated (POST .../save), and the last save
// gone back on (POST /api/undo). Each change is a JSON object `{"fields": {"straight": 80, "pieces[2].by": -6}}`;
// a value of the wrong kind, a field the row does not have and a value the design reader refuses are 400 with the
// field named; a row the family cannot lay is 422 with the error `reef gen` gives.
#pragma once

#include "tools/reef/serve/api.hpp"

namespace reef::serve {

void answer_row(Call& call);
void answer_apply(Call& call);
void answer_save(Call& call);
void answer_undo(Call& call);

}  // namespace reef::serve

/*
 * Words the reason for a missing lead-in or lead-out; neither function checks that the stretch is
 * in fact missing.
 */
#include "viz/track_words.hpp"

namespace reef::viz {

std::string why_no_lead_in(const TrackShape& shape) {
  if (shape.records == 1) return "a track of one record";
  switch (shape.opening) {
    case Opening::spin:
      return "it turns in place from record 1";
    case Opening::ring:
      return "it starts on a circle inside the field";
    // Leaves the switch for the last return, the remaining reason.
    case Opening::lead_in:
      break;
  }
  return "the facing changes at record 2";
}

std::string why_no_lead_out(const TrackShape& shape) {
  return shape.records == 1 ? "a track of one record" : "the lead-in runs to the end";
}

}  // namespace reef::viz

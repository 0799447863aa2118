#include "pelmkit/ui/gfx/PelmEmblemArtworkProductivity.h"

namespace pelm::PelmEmblemArtworkProductivity {

bool draw(PelmAppIdentity /*identity*/, FlatCanvas& /*canvas*/, const PelmEmblemTone& /*tone*/) {
    return false;
}

}  // namespace pelm::PelmEmblemArtworkProductivity

#include "pelmkit/ui/gfx/PelmEmblemArtworkMedia.h"

namespace pelm::PelmEmblemArtworkMedia {

bool draw(PelmAppIdentity /*identity*/, FlatCanvas& /*canvas*/, const PelmEmblemTone& /*tone*/) {
    return false;
}

}  // namespace pelm::PelmEmblemArtworkMedia

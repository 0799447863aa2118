#include "pelmkit/ui/gfx/PelmEmblemArtworkSystemNet.h"

namespace pelm::PelmEmblemArtworkSystemNet {

bool draw(PelmAppIdentity /*identity*/, FlatCanvas& /*canvas*/, const PelmEmblemTone& /*tone*/) {
    return false;
}

}  // namespace pelm::PelmEmblemArtworkSystemNet

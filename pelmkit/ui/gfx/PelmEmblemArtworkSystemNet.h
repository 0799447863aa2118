#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/gfx/FlatCanvas.h"

namespace pelm::PelmEmblemArtworkSystemNet {

// The emblems of rows 49 to 81, the system and network applications: draws the row's emblem in
// design space and returns true, or draws nothing and returns false for a row of another block.
bool draw(PelmAppIdentity identity, FlatCanvas& canvas, const PelmEmblemTone& tone);

}  // namespace pelm::PelmEmblemArtworkSystemNet

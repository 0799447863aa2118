#pragma once

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/design/PelmEmblemTone.h"
#include "pelmkit/ui/gfx/FlatCanvas.h"

namespace pelm::PelmEmblemArtworkMedia {

// The emblems of rows 31 to 33 and 35 to 48, the media applications (row 34 is the renderer's own):
// draws the row's emblem in design space and returns true, or draws nothing and returns false for a
// row of another block.
bool draw(PelmAppIdentity identity, FlatCanvas& canvas, const PelmEmblemTone& tone);

}  // namespace pelm::PelmEmblemArtworkMedia

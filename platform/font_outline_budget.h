// What one outline-font build may spend, so that whatever a face holds it is
// built in about a second and a few tens of megabytes: bounds per glyph and
// for the whole face, far above what real faces need. A glyph beyond them is
// left empty; its metrics and advance stand.
#pragma once

#include <cstddef>

#include "font_glyph_outline.h"

// Per glyph: points after the curves are flattened, places where the outline
// crosses itself, and pairs of edges the count of crossings may look at. The
// Latin-1 glyphs of the common faces (DejaVu, Liberation, Noto, URW, FreeFont
// and others) stay under 310 points, 3 crossings and 2,000 pairs at the
// finest flattening.
const size_t kMaxGlyphPoints = 8000;
const size_t kMaxGlyphCrossings = 2000;
const size_t kMaxGlyphPairs = 2000000;
// Per face, over all the glyphs of one build, filled or not: the same three
// figures, as far as each glyph got. Those faces take under 27,000 points,
// 10 crossings and 160,000 pairs for codes 0-254.
const size_t kMaxFacePoints = 200000;
const size_t kMaxFaceCrossings = 20000;
const size_t kMaxFacePairs = 20000000;

class OutlineBudget {
public:
    // The points the next glyph may flatten to.
    size_t PointsAllowed() const;
    // Whether the flattened glyph may be filled: its points and crossings fit
    // in what is left of the glyph's and the face's bounds, and so do the
    // pairs of edges looked at to count the crossings. Whatever was counted
    // is charged to the face, whether the glyph is filled or not.
    bool Admit(const GlyphOutline& glyph);

private:
    size_t points_ = 0;
    size_t crossings_ = 0;
    size_t pairs_ = 0;
};

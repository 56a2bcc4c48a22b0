/*
 * Charges each glyph's flattened points, crossings and edge pairs against per-glyph and per-face
 * bounds, so glyphs later in a build get less once the face's share runs low.
 */
#include "font_outline_budget.h"

#include <algorithm>

#include "font_outline_crossings.h"

size_t OutlineBudget::PointsAllowed() const
{
    // points_ never exceeds kMaxFacePoints, so this never wraps; with 199,000 spent, the next
    // glyph gets 1,000.
    return std::min(kMaxGlyphPoints, kMaxFacePoints - points_);
}

bool OutlineBudget::Admit(const GlyphOutline& glyph)
{
    const size_t allowed = PointsAllowed();
    if (glyph.pointsOverBound) {
        points_ += allowed;  // flattened that far before it stopped
        return false;
    }
    size_t points = 0;
    for (const std::vector<FlatPoint>& contour : glyph.contours)
        points += contour.size();
    // Capped at what was allowed, which keeps points_ within the face bound.
    points_ += std::min(points, allowed);
    if (points > allowed)
        return false;

    const size_t crossingsLeft = kMaxFaceCrossings - crossings_;
    const size_t pairsLeft = kMaxFacePairs - pairs_;
    const CrossingCount count = CountCrossings(glyph.contours, std::min(kMaxGlyphCrossings, crossingsLeft),
                                               std::min(kMaxGlyphPairs, pairsLeft));
    // The same caps keep crossings_ and pairs_ within their face bounds.
    crossings_ += std::min(count.crossings, crossingsLeft);
    pairs_ += std::min(count.pairs, pairsLeft);
    return count.complete;
}

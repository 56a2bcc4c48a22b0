// Where a glyph's flattened outline crosses itself, counted before GLU's
// tessellator sees it: the tessellator's time and output grow with the
// crossings, and its sweep with the edges that overlap along x.
#pragma once

#include <cstddef>
#include <vector>

#include "font_glyph_outline.h"

struct CrossingCount {
    size_t crossings = 0;  // pairs of edges that cross inside both (touching is not crossing)
    size_t pairs = 0;      // pairs of edges looked at
    bool complete = false;  // false: stopped at a limit, the figures are a lower bound
};

// Sweeps the edges of the closed contours along x and tests each against
// those whose x ranges overlap it, as the tessellator's own sweep meets
// them. Stops once more than maxCrossings crossings are found or more than
// maxPairs pairs are looked at. Contours have three points or more.
CrossingCount CountCrossings(const std::vector<std::vector<FlatPoint>>& contours, size_t maxCrossings,
                             size_t maxPairs);

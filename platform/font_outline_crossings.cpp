#include "font_outline_crossings.h"

#include <algorithm>

namespace {

struct Edge {
    FlatPoint a, b;
    double xMin, xMax, yMin, yMax;
};

// The sign of the turn from a to b to c.
int Turn(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c)
{
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (cross > 0) - (cross < 0);
}

// Each edge's ends lie strictly on either side of the other: edges that
// only touch, share an end or run along each other do not count.
bool Cross(const Edge& p, const Edge& q)
{
    return Turn(p.a, p.b, q.a) * Turn(p.a, p.b, q.b) < 0 && Turn(q.a, q.b, p.a) * Turn(q.a, q.b, p.b) < 0;
}

}  // namespace

CrossingCount CountCrossings(const std::vector<std::vector<FlatPoint>>& contours, size_t maxCrossings,
                             size_t maxPairs)
{
    CrossingCount count;
    // The first two edges of any contour share an end, so their x ranges overlap.
    if (maxPairs == 0 && !contours.empty())
        return count;
    std::vector<Edge> edges;
    for (const std::vector<FlatPoint>& contour : contours)
        for (size_t i = 0; i < contour.size(); i++) {
            const FlatPoint& a = contour[i];
            const FlatPoint& b = contour[(i + 1) % contour.size()];
            edges.push_back(Edge{a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                                 std::max(a.y, b.y)});
        }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.xMin < r.xMin; });

    std::vector<const Edge*> active;
    for (const Edge& edge : edges) {
        for (size_t i = 0; i < active.size();) {
            const Edge& other = *active[i];
            if (other.xMax < edge.xMin) {  // passed for good: the sweep only moves on
                active[i] = active.back();
                active.pop_back();
                continue;
            }
            if (++count.pairs > maxPairs)
                return count;
            if (other.yMin <= edge.yMax && edge.yMin <= other.yMax && Cross(edge, other) &&
                ++count.crossings > maxCrossings)
                return count;
            i++;
        }
        active.push_back(&edge);
    }
    count.complete = true;
    return count;
}

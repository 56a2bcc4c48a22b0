// What an outline font's display list draws, read back through GL's feedback
// mode in the current context, in the units it was compiled in.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <vector>

struct Vertex {
    float x, y;
};
typedef std::vector<Vertex> Triangle;

struct Drawing {
    std::vector<Triangle> triangles;  // each polygon GL fed back
    size_t vertices = 0;
};

Drawing Draw(GLuint list);

// The modelview translation a list leaves behind, called from the identity.
struct Advance {
    float x, y, z;
};
Advance AdvanceOf(GLuint list);

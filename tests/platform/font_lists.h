// Outline fonts for the tests: built into display lists as the picture echo
// builds its font, and what a list draws, read back through GL's feedback
// mode in the current context, in the units it was compiled in.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "test_window.h"
#include "win_font.h"
#include "win_types.h"

// One test window for a whole suite, its GL context current.
class FontWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static TestWindow window_;
};

// The picture echo's logical font, in the face and weight given.
HFONT PictureEchoFont(const char* face, int weight = FW_BOLD);

// A face's codes 0-254 in 256 fresh lists; metrics entries start as 0x7F bytes.
struct BuiltFont {
    BOOL result = FALSE;
    GLuint base = 0;
    GLYPHMETRICSFLOAT metrics[256];
};
BuiltFont BuildFont(HDC dc, const char* face, int weight = FW_BOLD, FLOAT deviation = 0.0f);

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

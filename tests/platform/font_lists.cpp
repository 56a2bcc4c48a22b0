/*
 * Builds a face's outline glyphs into display lists the way the picture echo does, and reads back
 * what a list draws and how far it moves. BuildFont selects the picture echo's font into the
 * shared window's DC and compiles codes 0-254. Draw replays a list in feedback mode and maps the
 * vertices back to em units. AdvanceOf reads the translation a list leaves.
 */
#include "font_lists.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An orthographic view that maps one em to 100 pixels, from (200, 200).
const float kScale = 100.0f;
const float kOrigin = 200.0f;

}  // namespace

TestWindow FontWindowTest::window_;

void FontWindowTest::SetUpTestSuite()
{
    // window_ is static, so the first suite opens it and later suites reuse it.
    if (window_.hdc)
        return;
    ASSERT_TRUE(OpenTestWindow(window_));
}

HFONT PictureEchoFont(const char* face, int weight)
{
    return CreateFontA(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

BuiltFont BuildFont(HDC dc, const char* face, int weight, FLOAT deviation)
{
    BuiltFont built;
    memset(built.metrics, 0x7F, sizeof built.metrics);
    built.base = glGenLists(256);
    SelectObject(dc, PictureEchoFont(face, weight));
    built.result = wglUseFontOutlinesA(dc, 0, 255, built.base, deviation, 0.0f, WGL_FONT_POLYGONS,
                                       built.metrics);
    return built;
}

Drawing Draw(GLuint list)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(kOrigin, kOrigin, 0.0f);
    glScalef(kScale, kScale, 1.0f);

    std::vector<GLfloat> buffer(1 << 20);
    // In GL_2D feedback each polygon comes back as a token, a vertex count, then x,y window
    // coordinates per vertex.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    // On overflow this count is negative and the loop below reads nothing.
    const GLint used = glRenderMode(GL_RENDER);
    glLoadIdentity();

    Drawing drawing;
    for (GLint at = 0; at < used;) {
        const GLenum token = static_cast<GLenum>(buffer[at++]);
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const int count = static_cast<int>(buffer[at++]);
        Triangle polygon;
        for (int i = 0; i < count; i++, at += 2)
            polygon.push_back(Vertex{(buffer[at] - kOrigin) / kScale, (buffer[at + 1] - kOrigin) / kScale});
        drawing.vertices += polygon.size();
        drawing.triangles.push_back(polygon);
    }
    return drawing;
}

Advance AdvanceOf(GLuint list)
{
    glMatrixMode(GL_MODELVIEW);
    // Starting from identity leaves only the list's own translation in the matrix.
    glLoadIdentity();
    glCallList(list);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glLoadIdentity();
    return Advance{m[12], m[13], m[14]};
}

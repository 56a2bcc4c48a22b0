#!/usr/bin/python3
"""Writes a font whose glyphs are all one crafted shape, with fontTools'
FontBuilder, for the tests of the outline-font layer; and beside it
OUTPUT.metrics, each code's glyph box and advance as fontTools finds them.

Every character code 1-255 (and the Unicode value code page 1252 gives each
of 0x80-0x9F) maps to one of --glyphs glyphs in turn, each the shape turned
a little further; code 0 and .notdef are the shape unturned. The family name
and weight are the ones asked for, so fontconfig offers the font for them.

Shapes (count is a number of points):
  star       one self-crossing star polygon: every edge crosses all but the
             three nearest, count * (count - 3) / 2 crossings
  circle     one contour on a circle, crossing nothing
  strips     count / 4 long thin bars one above the other, crossing nothing,
             all spanning the same width
  arcs       TrueType: one contour of count off-curve points, each pair a
             quadratic curve that bends as far as the coordinates allow;
             CFF (--cff): count / 3 cubic curves whose control points swing
             far out
  composite  count references to one 64-point star, each moved a little
"""
import argparse
import math

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1000
ADVANCE = 600
CENTRE = (300, 350)
RADIUS = 280
FAR = 16000


def unicode_of(code):
    """The character code page 1252 puts at a code; its five unassigned
    codes keep their own values."""
    try:
        return ord(bytes([code]).decode("cp1252"))
    except UnicodeDecodeError:
        return code


def polygon(pen, points):
    for i, xy in enumerate(points):
        (pen.moveTo if i == 0 else pen.lineTo)(xy)
    pen.closePath()


def on_circle(radius, angle):
    return (round(CENTRE[0] + radius * math.cos(angle)), round(CENTRE[1] + radius * math.sin(angle)))


def star(pen, points, turn):
    step = (points - 1) // 2
    polygon(pen, [on_circle(RADIUS, turn + 2 * math.pi * i * step / points) for i in range(points)])


def circle(pen, points, turn):
    polygon(pen, [on_circle(FAR, turn + 2 * math.pi * i / points) for i in range(points)])


def strips(pen, points, turn):
    count = max(1, points // 4)
    for i in range(count):
        y = CENTRE[1] - FAR + (2 * FAR * i) // count
        polygon(pen, [(-FAR, y), (-FAR, y + 1), (FAR, y + 1), (FAR, y)])


def arcs_quadratic(pen, points, turn):
    # Off-curve points only, so each pair's midpoint is on the curve; they
    # alternate between far out and the centre.
    ring = [on_circle(FAR if i % 2 == 0 else 0, turn + 2 * math.pi * i / points) for i in range(points)]
    pen.qCurveTo(*ring, None)
    pen.closePath()


def arcs_cubic(pen, points, turn):
    curves = max(1, points // 3)
    pen.moveTo(CENTRE)
    for i in range(curves):
        far = on_circle(FAR, turn + 2 * math.pi * i / curves)
        back = (2 * CENTRE[0] - far[0], 2 * CENTRE[1] - far[1])
        pen.curveTo(far, back, CENTRE)
    pen.closePath()


SHAPES = {"star": star, "circle": circle, "strips": strips, "arcs": None, "composite": None}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("shape", choices=sorted(SHAPES))
    parser.add_argument("count", type=int)
    parser.add_argument("--family", default="Impact")
    parser.add_argument("--weight", type=int, default=700)
    parser.add_argument("--glyphs", type=int, default=255, help="distinct glyphs the codes share in turn")
    parser.add_argument("--cff", action="store_true", help="CFF outlines (OpenType) instead of TrueType")
    args = parser.parse_args()
    if args.shape == "composite" and args.cff:
        parser.error("composite glyphs are TrueType's")

    shape = SHAPES[args.shape] or (arcs_cubic if args.cff else arcs_quadratic)

    def draw(pen, turn):
        shape(pen, args.count, turn)

    codes = range(1, 256)
    names = [".notdef"] + ["g%03d" % g for g in range(min(args.glyphs, len(codes)))]
    glyph_of = {0: ".notdef"}
    cmap = {}
    for c in codes:
        glyph_of[c] = names[1 + (c - 1) % (len(names) - 1)]
        cmap[c] = glyph_of[c]
        cmap[unicode_of(c)] = glyph_of[c]

    fb = FontBuilder(UNITS_PER_EM, isTTF=not args.cff)
    fb.setupGlyphOrder(names + (["part"] if args.shape == "composite" else []))
    fb.setupCharacterMap(cmap)
    if args.cff:
        charstrings = {}
        for i, name in enumerate(names):
            pen = T2CharStringPen(ADVANCE, None)
            draw(pen, i * 0.01)
            charstrings[name] = pen.getCharString()
        fb.setupCFF("Crafted-" + args.shape, {"FullName": "Crafted " + args.shape}, charstrings, {})
        fb.setupHorizontalMetrics({name: (ADVANCE, 0) for name in names})
    else:
        glyphs = {}
        if args.shape == "composite":
            pen = TTGlyphPen(None)
            star(pen, 64, 0.0)
            glyphs["part"] = pen.glyph()
        for i, name in enumerate(names):
            pen = TTGlyphPen(glyphs)
            if args.shape == "composite":
                for k in range(args.count):
                    pen.addComponent("part", (1, 0, 0, 1, (k * 7 + i) % 50, (k * 3) % 50))
            else:
                draw(pen, i * 0.01)
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
        glyf = fb.font["glyf"]
        fb.setupHorizontalMetrics({name: (ADVANCE, getattr(glyf[name], "xMin", 0)) for name in glyphs})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    style = "Bold" if args.weight >= 600 else "Regular"
    fb.setupNameTable(
        {
            "familyName": args.family,
            "styleName": style,
            "uniqueFontIdentifier": "Crafted %s %s %d" % (args.family, args.shape, args.count),
            "fullName": "%s %s" % (args.family, style),
            "psName": "%s-%s" % (args.family.replace(" ", ""), style),
            "version": "Version 1.0",
        }
    )
    fb.setupOS2(
        usWeightClass=args.weight,
        fsSelection=0x20 if args.weight >= 600 else 0x40,
        sTypoAscender=800,
        sTypoDescender=-200,
        usWinAscent=800,
        usWinDescent=200,
    )
    fb.updateHead(macStyle=1 if args.weight >= 600 else 0)
    fb.setupPost()
    fb.save(args.output)

    # The curves' own extremes, not their control points', as a glyph's
    # black box is measured.
    glyph_set = fb.font.getGlyphSet()
    boxes = {}
    for name in names:
        pen = BoundsPen(glyph_set)
        glyph_set[name].draw(pen)
        boxes[name] = pen.bounds or (0, 0, 0, 0)
    with open(args.output + ".metrics", "w") as out:
        out.write("# code xMin yMin xMax yMax advance, in units of %d to the em\n" % UNITS_PER_EM)
        for code in range(256):
            out.write("%d %r %r %r %r %d\n" % ((code,) + tuple(boxes[glyph_of[code]]) + (ADVANCE,)))


if __name__ == "__main__":
    main()

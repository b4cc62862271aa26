#!/usr/bin/env python3
"""Draws the system's own pictures and writes them as XPM files beside this script.

The XPM files are the pictures the platform builds in (picture.cpp includes them); run this
script again only to change a drawing.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = None
WHITE = "#FFFFFF"
BLACK = "#000000"
RED = "#E01010"
DARK_RED = "#800000"
NAVY = "#000080"
DARK_NAVY = "#000050"
CYAN = "#00C0C0"
DARK_CYAN = "#008080"
GREY = "#C0C0C0"
DARK_GREY = "#808080"
GREEN = "#00C000"
BLUE = "#0000A0"


def canvas(size=16):
    return [[CLEAR] * size for _ in range(size)]


def disc(px, fill, edge):
    n = len(px)
    c = (n - 1) / 2.0
    r = n / 2.0 - 0.6
    inside = [[math.hypot(x - c, y - c) <= r for x in range(n)] for y in range(n)]
    for y in range(n):
        for x in range(n):
            if not inside[y][x]:
                continue
            border = any(
                not (0 <= x + dx < n and 0 <= y + dy < n and inside[y + dy][x + dx])
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            )
            px[y][x] = edge if border else fill


def rect(px, x0, y0, x1, y1, fill, edge=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            on_edge = x in (x0, x1) or y in (y0, y1)
            px[y][x] = edge if (edge and on_edge) else fill


def error():
    px = canvas()
    disc(px, RED, DARK_RED)
    cross = ["oo....oo",  # a white cross
             "ooo..ooo",
             ".oooooo.",
             "..oooo..",
             "..oooo..",
             ".oooooo.",
             "ooo..ooo",
             "oo....oo"]
    for y, line in enumerate(cross):
        for x, c in enumerate(line):
            if c == "o":
                px[4 + y][4 + x] = WHITE
    return px


def group():
    px = canvas()
    rect(px, 6, 1, 14, 9, GREY, DARK_GREY)
    rect(px, 4, 3, 12, 11, CYAN, DARK_CYAN)
    rect(px, 1, 5, 10, 14, WHITE, DARK_GREY)
    for y in (7, 9, 11):  # lines of text on the front sheet
        for x in range(3, 9):
            px[y][x] = GREY
    return px


def information():
    px = canvas()
    disc(px, NAVY, DARK_NAVY)
    for x in (7, 8):
        px[3][x] = px[4][x] = WHITE  # the dot
        for y in range(6, 12):
            px[y][x] = WHITE  # the stem
    for x in range(6, 10):
        px[12][x] = WHITE  # its foot
    px[6][6] = WHITE
    return px


def printer():
    px = canvas()
    rect(px, 4, 1, 11, 6, WHITE, DARK_GREY)  # the sheet going in
    rect(px, 1, 6, 14, 12, GREY, BLACK)  # the body
    rect(px, 3, 11, 12, 14, WHITE, DARK_GREY)  # the sheet coming out
    for x in range(3, 13):
        px[8][x] = DARK_GREY  # the slot
    px[7][12] = GREEN  # the light
    return px


def window():
    px = canvas()
    rect(px, 0, 1, 15, 14, WHITE, DARK_GREY)  # frame and client area
    rect(px, 1, 2, 14, 4, BLUE)  # title bar
    for x in (12, 13):
        px[3][x] = WHITE  # its close box
    rect(px, 2, 6, 13, 13, WHITE, GREY)
    return px


def write_xpm(name, px):
    colours = []
    for row in px:
        for c in row:
            if c not in colours:
                colours.append(c)
    codes = " .XoO+@#$%&*=-;:>,<1234567890"
    code = {c: codes[i] for i, c in enumerate(colours)}
    lines = ['"%d %d %d 1",' % (len(px[0]), len(px), len(colours))]
    for c in colours:
        lines.append('"%s c %s",' % (code[c], "None" if c is None else c))
    for row in px:
        lines.append('"%s",' % "".join(code[c] for c in row))
    lines[-1] = lines[-1].rstrip(",")
    text = "/* XPM */\nstatic const char* const %s_xpm[] = {\n%s\n};\n" % (name, "\n".join(lines))
    with open(os.path.join(HERE, name + ".xpm"), "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    for name, draw in (("error", error), ("group", group), ("information", information),
                       ("printer", printer), ("window", window)):
        write_xpm(name, draw())

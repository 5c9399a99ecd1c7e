#!/usr/bin/env python3
"""Writes the example metafile examples/bracket.cgm: the bracket's outline,
its hole and a note's frame, in the binary encoding with integer VDC."""
import struct
import sys


def element(cls, ident, params=b""):
    head = cls << 12 | ident << 5
    if len(params) < 31:
        out = struct.pack(">H", head | len(params))
    else:
        out = struct.pack(">HH", head | 31, len(params))
    out += params
    if len(params) % 2:
        out += b"\0"
    return out


def text(s):
    data = s.encode("ascii")
    return bytes([len(data)]) + data


def words(*values):
    return b"".join(struct.pack(">h", v) for v in values)


def metafile():
    out = element(0, 1, text("bracket"))                 # BEGIN METAFILE
    out += element(1, 1, words(1))                       # METAFILE VERSION
    out += element(1, 2, text("bracket, drawn by the project's generator"))
    out += element(1, 3, words(0))                       # VDC TYPE integer
    out += element(1, 4, words(16))                      # INTEGER PRECISION
    out += element(1, 13, text("plain") + text("bold"))  # FONT LIST
    out += element(0, 3, text("front"))                  # BEGIN PICTURE
    out += element(2, 6, words(0, 0, 1000, 800))         # VDC EXTENT
    out += element(0, 4)                                 # BEGIN PICTURE BODY
    out += element(5, 2, words(1))                       # LINE TYPE solid
    out += element(5, 3, words(2))                       # LINE WIDTH
    out += element(5, 4, bytes([0, 0, 0]))               # LINE COLOUR
    out += element(4, 1, words(100, 105, 300, 105, 300, 290, 105, 290, 105, 105))  # POLYLINE
    out += element(5, 4, bytes([0, 0, 153]))
    out += element(4, 12, words(200, 200, 20))           # CIRCLE: the hole
    out += element(4, 15, words(200, 200, 20, 0, 0, 20, 30))  # CIRCULAR ARC CENTRE
    out += element(4, 11, words(400, 450, 480, 470))     # RECTANGLE: the note's frame
    out += element(4, 7, words(500, 100, 800, 100, 800, 400, 500, 400))  # POLYGON: the top face
    out += element(0, 5)                                 # END PICTURE
    out += element(0, 2)                                 # END METAFILE
    return out


if __name__ == "__main__":
    path = sys.argv[1] if len(sys.argv) > 1 else "examples/bracket.cgm"
    with open(path, "wb") as f:
        f.write(metafile())

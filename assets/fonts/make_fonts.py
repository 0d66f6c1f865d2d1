#!/usr/bin/python3
"""Makes the three "esamanru" faces of the installation from Debian's Nanum fonts.

The real esamanru files are not free to ship here; NanumSquare covers Korean and Latin, so
its faces are copied with the family renamed to "esamanru". Style sheets and the font
database then find "esamanru" as if the real files were installed, and the real files
can replace these under the same names.

usage: make_fonts.py OUTPUT_DIR [NANUM_DIR]
"""

import os
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("make_fonts.py: python3-fonttools is missing (scripts/setup.sh installs it)")

FAMILY = "esamanru"
# face file -> (Nanum source, subfamily, OS/2 weight class, bold)
FACES = {
    "esamanru-Light.ttf": ("NanumSquareR.ttf", "Light", 300, False),
    "esamanru-Medium.ttf": ("NanumSquareR.ttf", "Medium", 500, False),
    "esamanru-Bold.ttf": ("NanumSquareB.ttf", "Bold", 700, True),
}
RENAMED = (1, 2, 3, 4, 6, 16, 17)


def make(src, dst, sub, weight, bold):
    font = TTFont(src)
    name = font["name"]
    name.names = [n for n in name.names if n.nameID not in RENAMED]
    legacy_sub = "Bold" if bold else "Regular"
    values = {
        1: FAMILY,
        2: legacy_sub,
        3: "{}-{};substitute".format(FAMILY, sub),
        4: "{} {}".format(FAMILY, sub),
        6: "{}-{}".format(FAMILY, sub),
        16: FAMILY,
        17: sub,
    }
    for name_id, value in values.items():
        name.setName(value, name_id, 3, 1, 0x409)
        name.setName(value, name_id, 1, 0, 0)
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | (0b100000 if bold else 0b1000000)
    font["head"].macStyle = 1 if bold else 0
    font.save(dst)


def main():
    out = sys.argv[1]
    nanum = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts/truetype/nanum"
    os.makedirs(out, exist_ok=True)
    for face, (src, sub, weight, bold) in FACES.items():
        make(os.path.join(nanum, src), os.path.join(out, face), sub, weight, bold)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Builds the launcher's three embedded fonts from free fonts in Debian packages.

    TAHOMABD.TTF          DejaVu Sans Condensed Bold (fonts-dejavu-extra),
                          subset to Latin and Vietnamese, renamed "Tahoma" Bold.
    FzTitleGameV2.ttf     Noto Serif Display Regular (fonts-noto-core),
                          subset to Latin and Vietnamese, renamed.
    Philosopher-Bold.otf  Linux Biolinum O Bold (fonts-linuxlibertine), CFF
                          outlines, subset to Latin and Vietnamese, renamed.

The licence texts of the sources are copied into resources/LICENSES/.
Timestamps are fixed and nothing random goes in, so two runs on the same
source files give byte-identical output.
"""

import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.misc.timeTools import timestampFromString
from fontTools.ttLib import TTFont

DEJAVU_SANS_CONDENSED_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
NOTO_SERIF_DISPLAY = "/usr/share/fonts/truetype/noto/NotoSerifDisplay-Regular.ttf"
BIOLINUM_BOLD = "/usr/share/fonts/opentype/linux-libertine/LinBiolinum_RB.otf"

FONT_DIR = "resources/data/Res/UI_KESTRALUNE"
LICENSE_DIR = "resources/LICENSES"

# head.created and head.modified of every output.
TIMESTAMP = timestampFromString("Mon Jan  1 00:00:00 2024")

# Name records kept from a source: copyright, version, trademark, maker,
# designer, URLs, licence. Every record that names the face is replaced.
KEPT_NAME_IDS = {0, 5, 7, 8, 9, 11, 12, 13, 14}
WINDOWS_ENGLISH = (3, 1, 0x409)

# Tables whose content no longer holds after renaming and subsetting:
# the signature, and FontForge's build timestamps.
DROPPED_TABLES = ["DSIG", "FFTM"]

# Latin, the Vietnamese letters and the punctuation and signs of the UI.
SUBSET_UNICODES = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x180))
    + [0x1A0, 0x1A1, 0x1AF, 0x1B0]
    + list(range(0x2C6, 0x2DE))
    + list(range(0x300, 0x30A)) + [0x31B, 0x323]
    + list(range(0x1EA0, 0x1EFA))
    + list(range(0x2010, 0x2027)) + list(range(0x2030, 0x203B))
    + [0x20AB, 0x20AC, 0x2122, 0x2212, 0x25C6]
)


def load(path):
    return TTFont(path, recalcTimestamp=False)


def drop_tables(font):
    for tag in DROPPED_TABLES:
        if tag in font:
            del font[tag]


def make_subset(path):
    font = load(path)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += DROPPED_TABLES
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=SUBSET_UNICODES)
    subsetter.subset(font)
    return font


def rename(font, family, style, weight, ps_name):
    name = font["name"]
    kept = {}
    for record in name.names:
        key = (record.platformID, record.platEncID, record.langID)
        if key == WINDOWS_ENGLISH and (record.nameID in KEPT_NAME_IDS or record.nameID >= 256):
            kept[record.nameID] = record.toUnicode()
    full = family if style == "Regular" else f"{family} {style}"
    version = kept.get(5, "Version 1.000").split(";")[0].strip()
    kept.update({
        1: family, 2: style, 3: f"{version};{ps_name}", 4: full, 6: ps_name,
        16: family, 17: style,
    })
    name.names = []
    for name_id in sorted(kept):
        name.setName(kept[name_id], name_id, *WINDOWS_ENGLISH)

    bold = weight >= 700
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    os2.usWidthClass = 5
    os2.fsSelection &= ~(1 | 1 << 5 | 1 << 6)  # italic, bold, regular
    os2.fsSelection |= 1 << 5 if bold else 1 << 6
    os2.recalcUnicodeRanges(font)
    head = font["head"]
    head.macStyle = 1 if bold else 0
    head.created = head.modified = TIMESTAMP

    if "CFF " in font:
        cff = font["CFF "].cff
        top = cff[cff.fontNames[0]]
        top.FamilyName = family
        top.FullName = full
        top.Weight = style
        cff.fontNames[0] = ps_name
    return font


def make_tahoma_bold():
    # Subset like the others: registering the font is on the start-up path and
    # its cost grows with the glyph count; other scripts fall back to the
    # system's fonts.
    return rename(make_subset(DEJAVU_SANS_CONDENSED_BOLD), "Tahoma", "Bold", 700, "Tahoma-Bold")


def make_title():
    return rename(make_subset(NOTO_SERIF_DISPLAY), "Fz Title Game V2", "Regular", 400,
                  "FzTitleGameV2-Regular")


def make_philosopher_bold():
    return rename(make_subset(BIOLINUM_BOLD), "Philosopher", "Bold", 700, "Philosopher-Bold")


FONTS = {
    "TAHOMABD.TTF": make_tahoma_bold,
    "FzTitleGameV2.ttf": make_title,
    "Philosopher-Bold.otf": make_philosopher_bold,
}


def read(path):
    return pathlib.Path(path).read_text(encoding="utf-8")


def dejavu_licence():
    # The Debian file omits the Arev licence; the font's own licence record has both.
    notice = load(DEJAVU_SANS_CONDENSED_BOLD)["name"].getDebugName(13)
    return (read("/usr/share/doc/fonts-dejavu-extra/copyright")
            + "\n\nLicence record of DejaVuSansCondensed-Bold.ttf:\n\n" + notice + "\n")


LICENCES = {
    "dejavu-sans.txt": dejavu_licence,
    "noto-serif-display.txt": lambda: read("/usr/share/doc/fonts-noto-core/copyright"),
    "linux-biolinum.txt": lambda: read("/usr/share/doc/fonts-linuxlibertine/copyright"),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2],
                        help="repository root (default: two levels above this script)")
    root = parser.parse_args().root
    (root / FONT_DIR).mkdir(parents=True, exist_ok=True)
    (root / LICENSE_DIR).mkdir(parents=True, exist_ok=True)
    for file_name, make in FONTS.items():
        target = root / FONT_DIR / file_name
        make().save(str(target))
        print(target)
    for file_name, text in LICENCES.items():
        target = root / LICENSE_DIR / file_name
        target.write_text(text(), encoding="utf-8")
        print(target)
    return 0


if __name__ == "__main__":
    sys.exit(main())

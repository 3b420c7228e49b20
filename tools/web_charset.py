#!/usr/bin/env python3
"""The characters the game can draw, for the browser build's font subset and its checks.

Every character of every text of the text catalogues (assets/text/*.tsv, every text the player reads), and
all printable ASCII.

  web_charset.py list SOURCE-ROOT OUT.txt        writes the characters, UTF-8, in code point order
  web_charset.py glyphs FONT CHARS.txt            fails unless the font has a glyph for every character
  web_charset.py sjis CHARS.txt OUT.txt           writes each character's Shift_JIS (code page 932) bytes in hex
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import text_catalogue  # noqa: E402


def characters(root):
    found = {chr(c) for c in range(0x20, 0x7F)}
    catalogues = sorted((pathlib.Path(root) / "assets" / "text").glob("*.tsv"))
    # Japanese first: the reference the other languages are checked against.
    catalogues.sort(key=lambda path: path.stem != "ja")
    found.update(text_catalogue.characters([str(path) for path in catalogues]))
    # The scripts' piece separator is no character of the texts.
    found.discard("|")
    found.update(chr(c) for c in range(0x20, 0x7F))
    return sorted(found)


def read(path):
    return [ch for ch in pathlib.Path(path).read_text(encoding="utf-8") if ch != "\n"]


def main(argv):
    if len(argv) == 4 and argv[1] == "list":
        chars = characters(argv[2])
        pathlib.Path(argv[3]).write_text("".join(chars) + "\n", encoding="utf-8")
        print(f"{len(chars)} characters")
        return 0
    if len(argv) == 4 and argv[1] == "glyphs":
        from fontTools.ttLib import TTFont

        cmap = TTFont(argv[2]).getBestCmap()
        missing = [ch for ch in read(argv[3]) if ch != " " and ord(ch) not in cmap]
        if missing:
            print("no glyph for: " + " ".join(f"{ch} (U+{ord(ch):04X})" for ch in missing), file=sys.stderr)
            return 1
        print(f"every one of {len(read(argv[3]))} characters has a glyph in {pathlib.Path(argv[2]).name}")
        return 0
    if len(argv) == 4 and argv[1] == "sjis":
        lines = [f"U+{ord(ch):04X} {ch.encode('cp932').hex()}" for ch in read(argv[2])]
        pathlib.Path(argv[3]).write_text("\n".join(lines) + "\n", encoding="utf-8")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The characters the game can draw, for the browser build's font subset and its checks.

Every character of every string literal in the game's sources (the screens, the story's tables and scripts), and
all printable ASCII.

  web_charset.py list SOURCE-ROOT OUT.txt        writes the characters, UTF-8, in code point order
  web_charset.py glyphs FONT CHARS.txt            fails unless the font has a glyph for every character
  web_charset.py sjis CHARS.txt OUT.txt           writes each character's Shift_JIS (code page 932) bytes in hex
"""
import pathlib
import re
import sys

FOLDERS = ("app", "sequence", "stage", "story", "world", "ui", "platform")
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def characters(root):
    found = {chr(c) for c in range(0x20, 0x7F)}
    for folder in FOLDERS:
        for path in sorted((pathlib.Path(root) / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for literal in LITERAL.findall(path.read_text(encoding="utf-8")):
                text = re.sub(r"\\.", "", literal)  # escapes are ASCII or control characters
                found.update(ch for ch in text if ch >= " ")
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

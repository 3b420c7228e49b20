#!/usr/bin/env python3
"""The game's text catalogue: one file per language (assets/text/<language>.tsv), every text the player reads.

Each line is an id, a tab and the text in UTF-8; blank lines and lines starting with "#" are left out. Every id
is in every language, once; the first file given is the reference the others are compared with. A script has
one line a page, "<script>.<page>" numbered from 1, its pieces (each ended by a click) between "|".

  text_catalogue.py cpp OUT.inc LANG.tsv...             the table the game is built with (base/texts.cpp)
  text_catalogue.py svg-table OUT.tsv PREFIX FROM.tsv TO.tsv
                                                        "text in FROM<TAB>text in TO" of the ids under PREFIX,
                                                        the table svg_translate writes a picture's texts from
  text_catalogue.py js OUT.js PREFIX LANG.tsv...         window.mirelundeWords = {lang: {name: text}} of the ids
                                                        under PREFIX, for the browser page
  text_catalogue.py check LANG.tsv...                   only the checks

Any check that fails stops with status 1 and says which file, line and id.
"""
import json
import pathlib
import sys


class CatalogueError(Exception):
    pass


def read(path):
    """The entries of one language as an ordered dict id -> text."""
    entries = {}
    for number, line in enumerate(pathlib.Path(path).read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        if "\t" not in line:
            raise CatalogueError(f"{path}:{number}: no tab between the id and the text")
        key, text = line.split("\t", 1)
        if not key or key != key.strip() or "\t" in text:
            raise CatalogueError(f"{path}:{number}: a malformed line")
        if key in entries:
            raise CatalogueError(f"{path}:{number}: {key} is there twice")
        if "\r" in text:
            raise CatalogueError(f"{path}:{number}: {key} ends in a carriage return")
        entries[key] = text
    return entries


def language(path):
    return pathlib.Path(path).stem


def load(paths):
    """Every language's entries, checked against the first one's ids."""
    if not paths:
        raise CatalogueError("no language given")
    catalogues = [(language(path), read(path)) for path in paths]
    reference_name, reference = catalogues[0]
    for name, entries in catalogues[1:]:
        missing = [key for key in reference if key not in entries]
        extra = [key for key in entries if key not in reference]
        if missing:
            raise CatalogueError(f"{name} has no text for: " + ", ".join(missing))
        if extra:
            raise CatalogueError(f"{name} has texts {reference_name} does not have: " + ", ".join(extra))
    for name, entries in catalogues:
        for key, text in entries.items():
            if key.startswith("page."):
                continue  # the browser draws these itself
            try:
                text.encode("cp932")
            except UnicodeEncodeError as error:
                raise CatalogueError(f"{name}: {key}: {text[error.start]!r} has no Shift_JIS form") from None
    return catalogues


def characters(paths):
    """Every character of every text of the languages given."""
    found = set()
    for _, entries in load(paths):
        for text in entries.values():
            found.update(ch for ch in text if ch >= " ")
    return found


def cpp_literal(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "?":
            out.append("\\?")  # no trigraphs, whatever the compiler
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def write_cpp(out, paths):
    catalogues = load(paths)
    ids = sorted(catalogues[0][1])
    lines = ["// Made by tools/text_catalogue.py from " + ", ".join(pathlib.Path(p).name for p in paths) +
             "; not to be edited.",
             "inline constexpr const char* kCatalogueLanguages[] = {" +
             ", ".join(cpp_literal(name) for name, _ in catalogues) + "};",
             f"inline constexpr int kCatalogueLanguageCount = {len(catalogues)};",
             "// Sorted by id, for a binary search.",
             "inline constexpr CatalogueRow kCatalogue[] = {"]
    for key in ids:
        texts = ", ".join(cpp_literal(entries[key]) for _, entries in catalogues)
        lines.append(f"    {{{cpp_literal(key)}, {{{texts}}}}},")
    lines.append("};")
    write_if_changed(out, "\n".join(lines) + "\n")


def write_svg_table(out, prefix, from_path, to_path):
    (_, source), (_, target) = load([from_path, to_path])
    lines = [f"# Made by tools/text_catalogue.py from the ids {prefix}* of {pathlib.Path(from_path).name} and "
             f"{pathlib.Path(to_path).name}; not to be edited."]
    seen = set()
    for key, text in source.items():
        if not key.startswith(prefix):
            continue
        if text in seen:
            raise CatalogueError(f"{key}: {text} is there twice under {prefix}")
        seen.add(text)
        lines.append(text + "\t" + target[key])
    if len(lines) == 1:
        raise CatalogueError(f"no id begins with {prefix}")
    write_if_changed(out, "\n".join(lines) + "\n")


def write_js(out, prefix, paths):
    words = {name: {key[len(prefix):]: text for key, text in entries.items() if key.startswith(prefix)}
             for name, entries in load(paths)}
    text = ("// Made by tools/text_catalogue.py from the ids " + prefix + "* of the text catalogue; not to be "
            "edited.\nwindow.mirelundeWords = " + json.dumps(words, ensure_ascii=False, sort_keys=True) + ";\n")
    write_if_changed(out, text)


def write_if_changed(out, text):
    path = pathlib.Path(out)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv):
    try:
        if len(argv) >= 4 and argv[1] == "cpp":
            write_cpp(argv[2], argv[3:])
        elif len(argv) == 6 and argv[1] == "svg-table":
            write_svg_table(argv[2], argv[3], argv[4], argv[5])
        elif len(argv) >= 5 and argv[1] == "js":
            write_js(argv[2], argv[3], argv[4:])
        elif len(argv) >= 3 and argv[1] == "check":
            load(argv[2:])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except CatalogueError as error:
        print(f"text catalogue: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

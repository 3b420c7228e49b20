#!/usr/bin/env python3
"""Checks that the game's includes point down the layers only.

The source folders form a stack, highest first:

    app -> sequence -> stage -> story -> world -> ui -> platform

A file may include headers of its own folder and of the folders below it, never of a folder above it
(sequence/game/ belongs to sequence). Tests, tools and benchmarks sit outside the stack and are not checked.
Prints every offending include and exits with status 1 when there is one.

Usage: tools/check_layers.py [source root]   (default: the folder above this script)
"""

import os
import re
import sys

LAYERS = ["app", "sequence", "stage", "story", "world", "ui", "platform"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(relative_path):
    """The layer a path relative to the root belongs to, or None outside the stack."""
    first = relative_path.replace(os.sep, "/").split("/", 1)[0]
    return first if first in LAYERS else None


def resolve(root, including_file, target):
    """The included file relative to the root: beside the including file if it is there, else from the root
    (the include path every target is given)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    if os.path.exists(beside):
        return os.path.relpath(beside, root)
    return os.path.normpath(target)


def violations(root):
    found = []
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target_layer = layer_of(resolve(root, path, match.group(1)))
                        if target_layer is not None and LAYERS.index(target_layer) < LAYERS.index(layer):
                            found.append(
                                f"{os.path.relpath(path, root)}:{number}: {layer}/ includes "
                                f'"{match.group(1)}" from {target_layer}/, a higher layer'
                            )
    return found


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    if not any(os.path.isdir(os.path.join(root, layer)) for layer in LAYERS):
        print(f"check_layers: no source folder under {root}", file=sys.stderr)
        return 2
    found = violations(root)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"check_layers: {len(found)} include(s) point up the layers "
              f"({' -> '.join(LAYERS)})", file=sys.stderr)
        return 1
    print(f"check_layers: every include points down ({' -> '.join(LAYERS)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

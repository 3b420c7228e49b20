#!/usr/bin/env python3
"""Checks that the game's includes point down the layers only.

The source folders form a stack, highest first:

    app -> sequence -> stage -> story -> world -> ui -> platform

A file may include headers of its own folder and of the folders below it, never of a folder above it
(sequence/game/ belongs to sequence). Tests, tools and benchmarks sit outside the stack and are not checked.

Only the frame loop (app/) pumps window messages and reads the input devices; every other folder gets the
frame's input handed down. A call of one of the platform operations in FRAME_LOOP_ONLY outside app/ and
platform/ is an offence too.

Prints every offence and exits with status 1 when there is one.

Usage: tools/check_layers.py [source root]   (default: the folder above this script)
"""

import os
import re
import sys

LAYERS = ["app", "sequence", "stage", "story", "world", "ui", "platform"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# Platform operations that pump messages, wait, or read the keyboard, the mouse or the pads.
FRAME_LOOP_ONLY = [
    "PumpMessages",
    "Idle",
    "IsKeyDown",
    "IsAnyInputDown",
    "WasAnyInputPressed",
    "IsAnyInputHeld",
    "GetMousePosition",
    "GetMouseButtons",
    "GetPadState",
]
FRAME_LOOP_LAYERS = ("app", "platform")
CALL = re.compile(r"\b(" + "|".join(FRAME_LOOP_ONLY) + r")\s*\(")
LINE_COMMENT = re.compile(r"//.*$")
STRING = re.compile(r'"(?:\\.|[^"\\])*"')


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


def input_calls(layer, path, root, number, line):
    """Calls of frame-loop-only operations on one line, outside comments and string literals."""
    if layer in FRAME_LOOP_LAYERS:
        return []
    code = LINE_COMMENT.sub("", STRING.sub('""', line))
    return [
        f"{os.path.relpath(path, root)}:{number}: {layer}/ calls {match.group(1)}, which only the frame loop "
        f"(app/) may call; read the frame's input instead"
        for match in CALL.finditer(code)
    ]


def violations(root):
    found = []
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as source:
                    in_block_comment = False
                    for number, line in enumerate(source, 1):
                        code = line
                        if in_block_comment:
                            end = code.find("*/")
                            if end < 0:
                                continue
                            code = code[end + 2 :]
                            in_block_comment = False
                        start = code.find("/*")
                        if start >= 0 and code.find("*/", start) < 0:
                            in_block_comment = True
                            code = code[:start]
                        found.extend(input_calls(layer, path, root, number, code))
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
        print(f"check_layers: {len(found)} offence(s): includes must point down the layers "
              f"({' -> '.join(LAYERS)}) and only app/ may pump messages or read input", file=sys.stderr)
        return 1
    print(f"check_layers: every include points down ({' -> '.join(LAYERS)}); only app/ reads input")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the game's includes point down the layers only.

The source folders form a stack, highest first; under the game's folders are the rooms of the platform:

    app -> sequence -> stage -> story -> world -> ui -> platform -> render/audio -> base

platform/ is the SDL host (window, input, audio device, screenshots, the browser page's glue), render/ the
pictures, the composition and text, audio/ the sounds and the mixer, base/ the paths, the data folder,
Shift_JIS, random numbers and handles. A file may include headers of its own folder and of the folders below
it, never of a folder above it, nor of a folder beside it on the same level (render/ and audio/ know nothing
of each other); sequence/game/ belongs to sequence. So no chain of includes between folders can come round
in a circle. Tests, tools and benchmarks sit outside the stack and are not checked.

Each room offers the folders above it only the headers listed in ROOM_HEADERS, some of them to the host alone
(render/frame.h, audio/device.h); its other headers (internal.h, picture.h, input.h, ...) are its internals,
which nothing outside the room includes. Inside the host, the
input part (platform/input.cpp) records the window's own keys as requests and never calls into the window
part: it does not include the window part's header (KEPT_APART).

Only the frame loop (app/) pumps window messages and reads the input devices, through the host (platform/),
where the pumping lives; every other folder gets the frame's input handed down. A call of one of the
operations in FRAME_LOOP_ONLY (the platform's, or SDL's own) outside app/ and platform/ is an offence too.

Prints every offence and exits with status 1 when there is one.

Usage: tools/check_layers.py [source root]   (default: the folder above this script)
"""

import os
import re
import sys

# Highest first; the folders of one level sit side by side.
LEVELS = [("app",), ("sequence",), ("stage",), ("story",), ("world",), ("ui",), ("platform",), ("render", "audio"),
          ("base",)]
LAYERS = [folder for level in LEVELS for folder in level]
LEVEL_OF = {folder: index for index, level in enumerate(LEVELS) for folder in level}
STACK = " -> ".join("/".join(level) for level in LEVELS)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# The headers each room offers the folders above it, to all of them (None) or to those named; any other
# header of the room is internal to it.
ROOM_HEADERS = {
    "platform": {"platform.h": None, "testing.h": None},
    "render": {"render.h": None, "testing.h": None, "frame.h": ("platform",)},
    "audio": {"audio.h": None, "testing.h": None, "device.h": ("platform",)},
    "base": {"base.h": None, "paths.h": None, "sjis.h": None, "testing.h": None, "handles.h": ("render", "audio"),
             "user_dirs.h": ("platform",), "files.h": None},
}
# Parts of a room that are kept apart inside it: the file never includes the headers listed.
KEPT_APART = {
    "platform/input.cpp": ("platform/internal.h",),
}

# Operations that pump messages, wait, or read the keyboard, the mouse or the pads: the platform's, and SDL's
# own beneath them.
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
    "SDL_PollEvent",
    "SDL_WaitEvent",
    "SDL_WaitEventTimeout",
    "SDL_PumpEvents",
    "SDL_PeepEvents",
    "SDL_GetKeyboardState",
    "SDL_GetModState",
    "SDL_GetMouseState",
    "SDL_GetGlobalMouseState",
    "SDL_GetRelativeMouseState",
    "SDL_JoystickUpdate",
    "SDL_JoystickGetButton",
    "SDL_JoystickGetHat",
    "SDL_JoystickGetAxis",
    "SDL_GameControllerUpdate",
    "SDL_GameControllerGetButton",
    "SDL_GameControllerGetAxis",
]
# The frame loop, and the host room where the pumping lives.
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
        f"(app/) and the host (platform/) may call; read the frame's input instead"
        for match in CALL.finditer(code)
    ]


def include_offence(layer, relative, number, target, included):
    """What is wrong with the file `relative` (in `layer`) including `target` (resolved: `included`) on line
    `number`, or None."""
    target_layer = layer_of(included)
    if target_layer is None:
        return None
    included = included.replace(os.sep, "/")
    where = f'{relative}:{number}: {layer}/ includes "{target}"'
    if LEVEL_OF[target_layer] < LEVEL_OF[layer]:
        return f"{where} from {target_layer}/, a higher layer"
    if target_layer != layer and LEVEL_OF[target_layer] == LEVEL_OF[layer]:
        return f"{where} from {target_layer}/, a room beside it"
    offered = ROOM_HEADERS.get(target_layer)
    if target_layer != layer and offered is not None:
        name = included.split("/", 1)[1]
        if name not in offered:
            return f"{where}, an internal header of {target_layer}/ (it offers {', '.join(offered)})"
        if offered[name] is not None and layer not in offered[name]:
            return f"{where}, which {target_layer}/ offers only to {', '.join(f + '/' for f in offered[name])}"
    if included in KEPT_APART.get(relative, ()):
        return f"{where}, the header of a part of {layer}/ that it is kept apart from"
    return None


def violations(root):
    found = []
    for layer in LAYERS:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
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
                        offence = include_offence(layer, relative, number, match.group(1),
                                                  resolve(root, path, match.group(1)))
                        if offence:
                            found.append(offence)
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
        print(f"check_layers: {len(found)} offence(s): includes must point down the layers ({STACK}), never "
              f"beside them nor at a room's internal headers, and only app/ and platform/ may pump messages "
              f"or read input", file=sys.stderr)
        return 1
    print(f"check_layers: every include points down ({STACK}), none beside or at a room's internals, so no "
          f"circle; only app/ and the host (platform/) read input")
    return 0


if __name__ == "__main__":
    sys.exit(main())

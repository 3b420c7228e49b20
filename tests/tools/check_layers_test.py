#!/usr/bin/env python3
"""The layer check's own test: small source trees, each with one kind of offence, and one without any.

Usage: check_layers_test.py [path of check_layers.py]   (default: tools/check_layers.py beside tests/)
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 and sys.argv[1].endswith(".py") else
                         os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check_layers.py"))

# A tree that keeps every rule: each room includes its own headers and the offered ones below it.
CLEAN = {
    "app/main.cpp": '#include "platform/platform.h"\n#include "render/render.h"\nint main() { PumpMessages(); }\n',
    "ui/cursor.cpp": '#include "platform/platform.h"\n#include "render/render.h"\n#include "base/sjis.h"\n',
    "platform/platform.h": "",
    "platform/internal.h": "",
    "platform/input.h": "",
    "platform/input.cpp": '#include "platform/input.h"\nvoid F() { SDL_PollEvent(nullptr); }\n',
    "platform/window.cpp": '#include "platform/internal.h"\n#include "render/frame.h"\n#include "audio/device.h"\n',
    "render/render.h": "",
    "render/frame.h": "",
    "render/internal.h": "",
    "render/compose.cpp": '#include "render/internal.h"\n#include "base/handles.h"\n// SDL_PollEvent(\n',
    "audio/audio.h": "",
    "audio/device.h": "",
    "audio/sound.cpp": '#include "audio/audio.h"\n#include "base/paths.h"\nconst char* s = "PumpMessages()";\n',
    "base/base.h": "",
    "base/handles.h": "",
    "base/paths.h": "",
    "base/sjis.h": "",
    "base/internal.h": "",
    "base/paths.cpp": '#include "base/internal.h"\n#include "base/paths.h"\n',
}


class CheckLayers(unittest.TestCase):
    def run_check(self, extra):
        with tempfile.TemporaryDirectory() as root:
            for name, text in {**CLEAN, **extra}.items():
                path = os.path.join(root, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as file:
                    file.write(text)
            result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            return result.returncode, result.stdout + result.stderr

    def expect_offence(self, extra, words):
        status, output = self.run_check(extra)
        self.assertEqual(status, 1, output)
        self.assertIn("1 offence(s)", output)
        self.assertIn(words, output)

    def test_a_clean_tree_passes_and_names_the_rooms(self):
        status, output = self.run_check({})
        self.assertEqual(status, 0, output)
        self.assertIn("ui -> platform -> render/audio -> base", output)

    def test_an_include_up_the_stack(self):
        self.expect_offence({"base/random.cpp": '#include "render/render.h"\n'}, "from render/, a higher layer")
        self.expect_offence({"render/text.cpp": '#include "platform/platform.h"\n'},
                            "from platform/, a higher layer")

    def test_an_include_of_the_room_beside(self):
        self.expect_offence({"render/text.cpp": '#include "audio/audio.h"\n'}, "from audio/, a room beside it")
        self.expect_offence({"audio/sound.cpp": '#include "render/render.h"\n'}, "from render/, a room beside it")

    def test_an_include_of_another_rooms_internals(self):
        self.expect_offence({"ui/cursor.cpp": '#include "render/internal.h"\n'}, "an internal header of render/")
        self.expect_offence({"app/main.cpp": '#include "platform/input.h"\n'}, "an internal header of platform/")
        self.expect_offence({"render/png.cpp": '#include "base/internal.h"\n'}, "an internal header of base/")

    def test_a_header_offered_to_the_host_alone(self):
        self.expect_offence({"ui/cursor.cpp": '#include "render/frame.h"\n'}, "offers only to platform/")
        self.expect_offence({"app/main.cpp": '#include "audio/device.h"\n'}, "offers only to platform/")

    def test_the_input_part_kept_apart_from_the_window_part(self):
        self.expect_offence({"platform/input.cpp": '#include "platform/internal.h"\n'}, "kept apart")

    def test_input_read_outside_the_frame_loop_and_the_host(self):
        self.expect_offence({"render/text.cpp": "void F() { SDL_PollEvent(nullptr); }\n"},
                            "render/ calls SDL_PollEvent")
        self.expect_offence({"audio/sound.cpp": "void F() { PumpMessages(); }\n"}, "audio/ calls PumpMessages")
        self.expect_offence({"world/world.cpp": "int F() { return IsKeyDown(1); }\n"}, "world/ calls IsKeyDown")


if __name__ == "__main__":
    unittest.main()

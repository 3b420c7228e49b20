#!/usr/bin/env python3
"""svg_translate's own test: texts are replaced from the table, markup in a table entry is kept, the faces turn
proportional, and a Japanese text that the table does not know fails with its name.

Usage: svg_translate_test.py PATH_OF_SVG_TRANSLATE
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1))

SOURCE = """<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50">
  <g font-family="IPAGothic"><text x="1" y="10">にっき</text><text x="1" y="20">100</text></g>
  <text font-family="IPAMincho"><tspan x="2" y="30">記</tspan><tspan x="2" y="40">録</tspan></text>
</svg>
"""

TABLE = ("# a comment\n"
         "にっき\tDiary\n"
         '<tspan x="2" y="30">記</tspan><tspan x="2" y="40">録</tspan>\t<tspan x="2" y="35">SAVE</tspan>\n')


class SvgTranslate(unittest.TestCase):
    def run_on(self, table, source):
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, name) for name in ("table.tsv", "in.svg", "out.svg")]
            for path, text in zip(paths, (table, source)):
                with open(path, "w", encoding="utf-8") as file:
                    file.write(text)
            result = subprocess.run([PROGRAM] + paths, capture_output=True, text=True)
            out = None
            if os.path.exists(paths[2]):
                with open(paths[2], encoding="utf-8") as file:
                    out = file.read()
            return result, out

    def test_every_text_is_replaced_and_the_faces_turn_proportional(self):
        result, out = self.run_on(TABLE, SOURCE)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('<text x="1" y="10">Diary</text>', out)
        self.assertIn('<text x="1" y="20">100</text>', out)  # no Japanese, no entry needed
        self.assertIn('<text font-family="IPAPMincho"><tspan x="2" y="35">SAVE</tspan></text>', out)
        self.assertIn('font-family="IPAPGothic"', out)
        self.assertNotIn('"IPAGothic"', out)
        self.assertFalse(any(0xE3 <= b <= 0xE9 for b in out.encode("utf-8")), "Japanese left in the output")

    def test_a_japanese_text_without_english_fails_and_writes_nothing(self):
        result, out = self.run_on(TABLE.replace("にっき\tDiary\n", ""), SOURCE)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('no English for "にっき"', result.stderr)
        self.assertIsNone(out)

    def test_a_table_line_without_a_tab_fails(self):
        result, _ = self.run_on(TABLE + "天然水 Water\n", SOURCE)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("without a tab", result.stderr)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The text catalogue's own test: the game's catalogues pass, and each kind of fault stops the build.

Usage: text_catalogue_test.py [path of text_catalogue.py] [folder of the catalogues]
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 and sys.argv[1].endswith(".py") else
                         os.path.join(HERE, "..", "..", "tools", "text_catalogue.py"))
CATALOGUES = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                             os.path.join(HERE, "..", "..", "assets", "text"))


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)


class TextCatalogue(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
        return path

    def test_the_games_catalogues_make_the_table(self):
        out = os.path.join(self.folder.name, "table.inc")
        result = run("cpp", out, os.path.join(CATALOGUES, "ja.tsv"), os.path.join(CATALOGUES, "en.tsv"))
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, encoding="utf-8") as file:
            self.assertIn('{"title.start", {"はじめる", "New Game"}}', file.read())

    def test_every_fault_stops_it_and_says_where(self):
        good = "a\tあ\n# a comment\n\nb\tい|う\n"
        cases = {
            "an id missing from a language": ("a\tA\n", "has no text for: b"),
            "an id only one language has": ("a\tA\nb\tB\nc\tC\n", "does not have: c"),
            "an id twice": ("a\tA\nb\tB\na\tA\n", "a is there twice"),
            "a line without a tab": ("a\tA\nb B\n", "no tab"),
            "a character with no Shift_JIS form": ("a\tA\nb\t\u00e9\u0101\n", "no Shift_JIS form"),
        }
        ja = self.write("ja.tsv", good)
        for name, (english, said) in cases.items():
            with self.subTest(name):
                en = self.write("en.tsv", english)
                result = run("check", ja, en)
                self.assertEqual(result.returncode, 1, name)
                self.assertIn(said, result.stderr)
        en = self.write("en.tsv", "a\tA\nb\tB|C\n")
        self.assertEqual(run("check", ja, en).returncode, 0)

    def test_picture_and_page_tables_come_from_the_same_ids(self):
        ja = self.write("ja.tsv", "howto.1\tしらべる\npage.mute\t消音\n")
        en = self.write("en.tsv", "howto.1\tLook\npage.mute\tMute\n")
        table = os.path.join(self.folder.name, "howto.tsv")
        self.assertEqual(run("svg-table", table, "howto.", ja, en).returncode, 0)
        with open(table, encoding="utf-8") as file:
            self.assertEqual(file.read().splitlines()[1:], ["しらべる\tLook"])
        words = os.path.join(self.folder.name, "words.js")
        self.assertEqual(run("js", words, "page.", ja, en).returncode, 0)
        with open(words, encoding="utf-8") as file:
            self.assertIn('"en": {"mute": "Mute"}', file.read())


if __name__ == "__main__":
    unittest.main()

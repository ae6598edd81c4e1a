#!/usr/bin/env python3
"""How many words come back exactly from Latin into Cyrillic.

  latin_accuracy.py VELMORA_CONVERT [--tuning] [--show N]

Real Bulgarian text that nobody on the team wrote, fortunes-bg (Debian,
GPL-1 or later): the files bgauthors, history and others, kept aside (never
counted for the word weights by scripts/count-words, never used to choose the
readings' costs). --tuning measures the other files instead (bgproverb,
intauthors, intproverb), the ones the choices were tuned on.

Each text is put into Latin by velmora-convert itself, with the default table
(the official system) and with profiles/shlyokavitsa.ini (the chat style),
and converted back with --to-cyrillic; a word counts when it comes back
letter for letter, capitals included. --show prints up to N words that did
not, as "original -> latin -> back".
"""
import os
import re
import subprocess
import sys

FORTUNES = "/usr/share/games/fortunes/bg"
HELD_OUT = ["bgauthors.u8", "history.u8", "others.u8"]
TUNING = ["bgproverb.u8", "intauthors.u8", "intproverb.u8"]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CYRILLIC_WORD = re.compile(r"[\u0400-\u04FF]+")
ANY_WORD = re.compile(r"[\u0400-\u04FFA-Za-z0-9`]+")


def run(convert, args, text):
    return subprocess.run([convert] + args, input=text.encode("utf-8"), check=True,
                          capture_output=True).stdout.decode("utf-8")


def compare(original, latin, back, misses):
    total = right = 0
    for o, l, b in zip(original.split(), latin.split(), back.split()):
        words = CYRILLIC_WORD.findall(o)
        got = ANY_WORD.findall(b)
        latin_words = ANY_WORD.findall(l)
        for i, word in enumerate(words):
            total += 1
            if i < len(got) and got[i] == word:
                right += 1
            else:
                misses.append((word, latin_words[i] if i < len(latin_words) else "?",
                               got[i] if i < len(got) else "?"))
    return total, right


def main():
    convert = sys.argv[1]
    files = TUNING if "--tuning" in sys.argv else HELD_OUT
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    text = ""
    for name in files:
        with open(os.path.join(FORTUNES, name), encoding="utf-8") as f:
            text += f.read().replace("%\n", "\n")
    for label, args in [("official system (default table)", []),
                        ("chat style (shlyokavitsa.ini)",
                         ["-p", os.path.join(ROOT, "profiles", "shlyokavitsa.ini")])]:
        latin = run(convert, args, text)
        back = run(convert, ["--to-cyrillic"], latin)
        misses = []
        total, right = compare(text, latin, back, misses)
        print(f"{label}: {right} of {total} words back exactly: {100.0 * right / total:.2f}%")
        for miss in misses[:show]:
            print("   ", " -> ".join(miss))


if __name__ == "__main__":
    main()

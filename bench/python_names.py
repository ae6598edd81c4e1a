#!/usr/bin/python3
"""The Python module on many short names, against its peers, in one run.

  PYTHONPATH=<build>/python python_names.py [COUNT] [--repeat N]

COUNT names (200,000 unless given), each a word of Debian's Bulgarian
hunspell dictionary (hunspell-bg) capitalised, the same every run, are put
into Latin letters with the default table:

  convert_many        Converter.convert_many(names): the whole list in one call
  convert             [converter.convert(n) for n in names]
  to_latin            [velmora.to_latin(n) for n in names]
  str.translate       [n.translate(table) for n in names], table being our
                      default table's letters (the same result here: no
                      combination of the default table can match)
  PyICU BGN           ICU's Transliterator "Bulgarian-Latin/BGN" (python3-icu),
                      transliterate() for each name, when installed
  empty call          len() of a Profile for each name: a pybind11 call that
                      does nothing, the floor of any call per name
  new strs only       list(map(bytes.decode, latin)), latin being the results
                      as UTF-8 bytes: making the list of result strs and
                      nothing else, the floor of any list form

Each is timed as the best of --repeat runs (5), the methods taking turns;
the figure is microseconds a name, results included, and the ratio is to
convert_many.

The run is made twice: with Python's own allocator, as programs run, and
again with PYTHONMALLOC=malloc. Python's allocator gives each run's strs
fresh memory from the system (it returns what the previous run freed), and
where the first touch of a page is dear, as in a virtual machine, that
memory costs every method more than its conversion does; the C allocator
keeps the freed memory for the next run, which shows what the methods
themselves cost.
"""
import argparse
import os
import random
import subprocess
import sys
import time

import velmora

DICTIONARY = "/usr/share/hunspell/bg_BG.dic"


def names(count):
    with open(DICTIONARY, encoding="utf-8") as f:
        next(f)
        words = sorted({line.split("/")[0].strip() for line in f} - {""})
    rng = random.Random(2009)
    return [rng.choice(words).capitalize() for _ in range(count)]


def best_times(repeat, runs):
    """The best time of each run, and whether its result is the expected one.

    The runs take turns, so that each meets the memory that the others leave
    as often as they do: a run right after its own twin finds Python's
    allocator in another state."""
    best = {label: float("inf") for label, _ in runs}
    results = {}
    for turn in range(repeat):
        for label, run in runs:
            start = time.perf_counter()
            result = run()
            best[label] = min(best[label], time.perf_counter() - start)
            if turn == 0:
                results[label] = result
            del result
    return best, results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("count", type=int, nargs="?", default=200_000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--one-allocator", action="store_true",
                        help="only the run with the allocator this process has")
    args = parser.parse_args()

    data = names(args.count)
    converter = velmora.Converter()
    profile = velmora.Profile()
    table = str.maketrans({key: value for _, key, value in profile.entries() if len(key) == 1})
    expected = converter.convert_many(data)

    runs = [
        ("convert_many", lambda: converter.convert_many(data)),
        ("convert", lambda: [converter.convert(n) for n in data]),
        ("to_latin", lambda: [velmora.to_latin(n) for n in data]),
        ("str.translate", lambda: [n.translate(table) for n in data]),
    ]
    try:
        import icu

        bgn = icu.Transliterator.createInstance("Bulgarian-Latin/BGN")
        runs.append(("PyICU BGN", lambda: [bgn.transliterate(n) for n in data]))
    except ImportError:
        print("(PyICU is not installed: apt-get install python3-icu)")
    runs.append(("empty call", lambda: [len(profile) for n in data]))
    latin = [n.encode() for n in expected]
    runs.append(("new strs only", lambda: list(map(bytes.decode, latin))))

    print("%d names, %.1f letters on average; velmora %s, Python %s, PYTHONMALLOC=%s" %
          (len(data), sum(map(len, data)) / len(data), velmora.__version__,
           sys.version.split()[0], os.environ.get("PYTHONMALLOC", "(Python's own)")))
    print("%-15s %10s %10s   %s" % ("", "µs a name", "ratio", "same result"))
    best, results = best_times(args.repeat, runs)
    first = best["convert_many"]
    for label, _ in runs:
        result = results[label]
        same = "" if label in ("empty call", "new strs only") else ("yes" if result == expected else "no (%d differ)" %
                                                 sum(a != b for a, b in zip(result, expected)))
        print("%-15s %10.3f %9.2fx   %s" % (label, best[label] / len(data) * 1e6,
                                          best[label] / first, same))
    sys.stdout.flush()
    if not args.one_allocator:
        print()
        subprocess.run([sys.executable, __file__, str(args.count), "--repeat", str(args.repeat),
                        "--one-allocator"], env=dict(os.environ, PYTHONMALLOC="malloc"),
                       check=True)


if __name__ == "__main__":
    main()

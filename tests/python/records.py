"""Customer records to convert: Bulgarian names and addresses, generated.

The words come from Debian's Bulgarian word list (hunspell-bg's bg_BG.dic,
or the wbulgarian list), so the names and streets are real Bulgarian words
spelled as Bulgarian spells them; the mix of capitals, numbers and
punctuation is that of an address book.
"""

import csv
import random
import re

_WORD_LISTS = ("/usr/share/hunspell/bg_BG.dic", "/usr/share/dict/bulgarian")
_TOWNS = ("София", "Пловдив", "Варна", "Бургас", "Русе", "Стара Загора", "Плевен",
          "Велико Търново", "Шумен", "Благоевград", "Габрово", "Смолян")
_STREETS = ("ул.", "бул.", "ж.к.", "пл.")


def bulgarian_words():
    """The lower-case Cyrillic words of the first word list found."""
    for path in _WORD_LISTS:
        try:
            with open(path, "rb") as file:
                raw = file.read()
        except OSError:
            continue
        text = raw.decode("cp1251" if path.endswith(".dic") else "utf-8", errors="ignore")
        # A word of three small letters or more, before its affix classes.
        words = re.findall(r"^([а-я]{3,})(?:/|$)", text, re.MULTILINE)
        if words:
            return words
    raise OSError("no Bulgarian word list in " + ", ".join(_WORD_LISTS))


def records(count, seed=2026):
    """count (name, address) pairs, the same for the same seed."""
    rng = random.Random(seed)
    words = bulgarian_words()
    first = rng.choices(words, k=count)
    last = rng.choices(words, k=count)
    capitals = rng.choices((False, True), weights=(9, 1), k=count)
    streets = rng.choices(_STREETS, k=count)
    street_names = rng.choices(words, k=count)
    numbers = rng.choices(range(1, 251), k=count)
    towns = rng.choices(_TOWNS, k=count)
    codes = rng.choices(range(1000, 10000), k=count)
    result = []
    for i in range(count):
        name = first[i].capitalize() + " " + last[i].capitalize()
        address = "%s %s %d, %s %d" % (streets[i], street_names[i].capitalize(), numbers[i],
                                       towns[i], codes[i])
        result.append((name.upper() if capitals[i] else name, address))
    return result


def write_csv(path, rows):
    """A CSV file of (name, address) rows, with a header line."""
    with open(path, "w", newline="", encoding="utf-8") as file:
        writer = csv.writer(file)
        writer.writerow(("name", "address"))
        writer.writerows(rows)

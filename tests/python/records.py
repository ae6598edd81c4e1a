"""Customer records to convert: Bulgarian names and addresses, generated.

The words come from Debian's Bulgarian word list (hunspell-bg's bg_BG.dic,
or the wbulgarian list), so the names and streets are real Bulgarian words
spelled as Bulgarian spells them; the mix of capitals, numbers and
punctuation is that of an address book.
"""

import csv
import random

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
        words = [line.split("/")[0] for line in text.splitlines()]
        words = [w for w in words if len(w) > 2 and w.isalpha() and w.islower()
                 and all("а" <= c <= "я" for c in w)]
        if words:
            return words
    raise OSError("no Bulgarian word list in " + ", ".join(_WORD_LISTS))


def records(count, seed=2026):
    """count (name, address) pairs, the same for the same seed."""
    rng = random.Random(seed)
    words = bulgarian_words()
    pick = rng.choice
    result = []
    for _ in range(count):
        name = pick(words).capitalize() + " " + pick(words).capitalize()
        if rng.random() < 0.1:
            name = name.upper()
        address = "%s %s %d, %s %d" % (pick(_STREETS), pick(words).capitalize(),
                                       rng.randint(1, 250), pick(_TOWNS), rng.randint(1000, 9999))
        result.append((name, address))
    return result


def write_csv(path, count, seed=2026):
    """A CSV file of count records with the columns name and address."""
    with open(path, "w", newline="", encoding="utf-8") as file:
        writer = csv.writer(file)
        writer.writerow(("name", "address"))
        writer.writerows(records(count, seed))

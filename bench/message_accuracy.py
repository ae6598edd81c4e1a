#!/usr/bin/env python3
"""How many words and whole messages come back from Latin into Cyrillic, on
everyday messages as people write them (bench/messages/: written by the
Velmora team for this measurement, each in three Latin forms).

  message_accuracy.py VELMORA_CONVERT [--tuning] [--form FORM]... [--show N] [--kinds]

Measures the held-out half unless --tuning is given: every choice of the
engine (weights, costs, lists) is made on the tuning half only, and the
held-out half reports what users meet. FORM is official, chat or lazy
(default: all three). Each form is converted by `VELMORA_CONVERT
--to-cyrillic`, all messages of the half in one run, a blank line between
them, and by a naive letter-by-letter reverse of the official table for
comparison.

What counts: the tokens of what the writer meant (the original message, or
the lazy writer's reference: in small letters, some punctuation dropped),
compared letter for letter, capitals included, with the tokens of what came
back at the same place. A token is a word with what joins it inside
("ж.к", "д-р", "deadline-ът", "3-ия", "5.50"), a number, or one of the chat's
and the web's tokens that must stay as written: an emoticon (":D", "xD",
"<3"), an @handle or #hashtag (whose sign stays and whose letters are
Bulgarian or not as the original has them), an address or e-mail. Tokens
already in Latin letters in the original (Viber, CV, LOL, "km" never: units
are Cyrillic in the original) count as much as Bulgarian words: turning
them into Cyrillic is a miss. Punctuation outside tokens is not counted.
The text is compared blank-separated chunk by chunk (the conversion keeps
every blank), tokens by their order in the chunk; a chunk that came back
with another number of tokens counts its surplus tokens as misses.
A message is right when every one of its tokens is.

--show N prints up to N misses per form as "original -> latin -> got";
--kinds sorts the misses of each form into kinds (chat's tokens, Latin that
should stay, units and abbreviations, acronyms, endings after numbers and
Latin words, Bulgarian left in Latin, capitals alone, word pairs that the
neighbours settle, chat spellings of й/ьо/я/ю, names and places, other
spellings) with a few examples each.
"""
import collections
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MESSAGES = os.path.join(HERE, "messages", "messages.tsv")
FORMS = ["official", "chat", "lazy"]

TOKEN = re.compile(
    r"(?:https?://|www\.)\S*[^\s.,!?)]"        # a web address
    r"|[\w.+-]+@[\w-]+(?:\.[\w-]+)+"           # an e-mail
    r"|[@#]\w+"                                # a handle or a hashtag
    r"|<3|[:;=][-']?[()DPpOo*|/\\]+|\b[xX]D+\b"  # an emoticon
    r"|\w+(?:[-'’.]\w+)*")                     # a word or a number
EMOTICON = re.compile(r"<3|[:;=][-']?[()DPpOo*|/\\]+|[xX]D+")
CYRILLIC = re.compile(r"[\u0400-\u04FF]")
LATIN = re.compile(r"[A-Za-z]")
LAUGHTER = re.compile(r"^(?:а?ха)+х?а?$|^(?:ах)+а?$", re.IGNORECASE)
UNITS = {"км", "кг", "г", "мл", "л", "мин", "ч", "лв", "ст", "ул", "бул", "ж.к", "д-р", "с.л",
         "ч.л", "кв.м", "ет", "ап", "бл", "вх", "тел", "гр", "с", "ел", "м", "см"}
PAIRS = [{"съм", "сам"}, {"кой", "кои"}, {"който", "които"}, {"някой", "някои"},
         {"случай", "случаи"}, {"искат", "искът"}, {"пак", "пък"}, {"тъй", "тай"},
         {"такъв", "такав"}, {"никой", "никои"}, {"мой", "мои"}, {"твой", "твои"}]

# The naive reverse: the official table read backwards, longest first.
NAIVE = [("sht", "щ"), ("zh", "ж"), ("ts", "ц"), ("ch", "ч"), ("sh", "ш"), ("yu", "ю"),
         ("ya", "я"), ("a", "а"), ("b", "б"), ("v", "в"), ("g", "г"), ("d", "д"), ("e", "е"),
         ("z", "з"), ("i", "и"), ("y", "й"), ("k", "к"), ("l", "л"), ("m", "м"), ("n", "н"),
         ("o", "о"), ("p", "п"), ("r", "р"), ("s", "с"), ("t", "т"), ("u", "у"), ("f", "ф"),
         ("h", "х")]
NAIVE_PATTERN = re.compile("|".join(latin for latin, _ in NAIVE), re.IGNORECASE)
NAIVE_TABLE = dict(NAIVE)


def naive(text):
    def letter(match):
        cyrillic = NAIVE_TABLE[match.group().lower()]
        return cyrillic.upper() if match.group()[0].isupper() else cyrillic
    return NAIVE_PATTERN.sub(letter, text)


def read_messages(half):
    rows = []
    with open(MESSAGES, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row["half"] == half:
                rows.append(row)
    return rows


def form_of(row, form):
    """(Latin, what the writer meant, the writer) of a message in a form."""
    if form == "official":
        return row["official"], row["original"], "official"
    if form == "chat":
        return row["chat"], row["original"], row["chat writer"]
    return row["lazy"], row["lazy reference"], row["lazy writer"]


def convert(command, latins):
    text = "\n\n".join(latins) + "\n"
    if command is None:
        back = naive(text)
    else:
        back = subprocess.run(command, input=text.encode("utf-8"), check=True,
                              capture_output=True).stdout.decode("utf-8")
    messages = back.rstrip("\n").split("\n\n")
    if len(messages) != len(latins):
        sys.exit(f"message_accuracy: {len(latins)} messages in, {len(messages)} back")
    return messages


def compare(meant, latin, back):
    """[(meant token, latin token, got token or "", sentence start)] of a message."""
    result = []
    chunks = meant.split()
    latin_chunks = latin.split()
    back_chunks = back.split()
    sentence_start = True
    for at, chunk in enumerate(chunks):
        tokens = TOKEN.findall(chunk)
        latin_tokens = TOKEN.findall(latin_chunks[at]) if at < len(latin_chunks) else []
        got = TOKEN.findall(back_chunks[at]) if len(back_chunks) == len(chunks) else []
        for i, token in enumerate(tokens):
            result.append((token, latin_tokens[i] if i < len(latin_tokens) else "?",
                           got[i] if i < len(got) else "", sentence_start and i == 0))
        if tokens:
            sentence_start = chunk[-1:] in ".!?:" and chunk.lower().rstrip(".") not in UNITS
    return result


def kind(token, latin, got, sentence_start):
    lower = token.lower()
    if token[0] in "@#" or EMOTICON.fullmatch(token) or LAUGHTER.match(token):
        return "chat's tokens (emoticons, handles, hashtags, laughter)"
    if not CYRILLIC.search(token):
        return "Latin that should stay (English, brands, Latin acronyms)" \
            if LATIN.search(token) else "numbers, addresses"
    if lower in UNITS:
        return "units and abbreviations"
    head = re.split(r"[-.]", token)[0]
    if "-" in token and not CYRILLIC.search(head):
        return "endings after numbers and Latin words"
    if len(head) > 1 and head.isupper():
        return "acronyms in Cyrillic"
    if LATIN.search(got):
        return "Bulgarian left in Latin"
    if got.lower() == lower:
        return "capitals alone"
    if any(lower in pair and got.lower() in pair for pair in PAIRS):
        return "word pairs (съм/сам, кой/кои, ...)"
    if len(got) == len(token) or "io" in latin.lower() or "yo" in latin.lower():
        pairs = set(zip(lower, got.lower()))
        if {("й", "и"), ("и", "й")} & pairs or "ьо" in lower or "йо" in lower:
            return "chat spellings of й, ьо, я, ю"
    if ("я" in lower and "иа" in got.lower()) or ("ю" in lower and "иу" in got.lower()) \
            or ("и" in got.lower() and "й" in lower):
        return "chat spellings of й, ьо, я, ю"
    if token[:1].isupper() and not sentence_start:
        return "names and places"
    return "other spellings (ъ/а, ц/тс, names at a sentence's start, ...)"


def measure(label, command, rows, form, show, kinds):
    latins, meants = [], []
    for row in rows:
        latin, meant, _ = form_of(row, form)
        latins.append(latin)
        meants.append(meant)
    backs = convert(command, latins)
    total = right = messages_right = 0
    by_genre = collections.defaultdict(lambda: [0, 0, 0, 0])
    by_writer = collections.defaultdict(lambda: [0, 0, 0, 0])
    misses = []
    for row, latin, meant, back in zip(rows, latins, meants, backs):
        tokens = compare(meant, latin, back)
        good = sum(1 for token, _, got, _ in tokens if token == got)
        for counts in (by_genre[row["genre"]], by_writer[form_of(row, form)[2]]):
            counts[0] += len(tokens)
            counts[1] += good
            counts[2] += 1
            counts[3] += good == len(tokens)
        total += len(tokens)
        right += good
        messages_right += good == len(tokens)
        misses += [(token, l, got, start, row["id"]) for token, l, got, start in tokens
                   if token != got]
    print(f"{label}: words {right} of {total} ({100.0 * right / total:.2f}%), "
          f"messages {messages_right} of {len(rows)} ({100.0 * messages_right / len(rows):.1f}%)")
    for name, counts in sorted(by_writer.items()):
        if len(by_writer) > 1:
            print(f"    writer {name:14} words {100.0 * counts[1] / counts[0]:6.2f}%, "
                  f"messages {counts[3]:3} of {counts[2]:3}")
    for genre, counts in by_genre.items():
        print(f"    {genre:11} words {counts[1]:4} of {counts[0]:4} "
              f"({100.0 * counts[1] / counts[0]:6.2f}%), "
              f"messages {counts[3]:2} of {counts[2]:2} ({100.0 * counts[3] / counts[2]:5.1f}%)")
    for token, l, got, _, key in misses[:show]:
        print(f"    {key}: {token} -> {l} -> {got or '(nothing)'}")
    if kinds:
        sorted_misses = collections.defaultdict(list)
        for token, l, got, start, key in misses:
            sorted_misses[kind(token, l, got, start)].append(f"{l} -> {got or '(nothing)'}")
        for name, examples in sorted(sorted_misses.items(), key=lambda item: -len(item[1])):
            print(f"    {len(examples):3}  {name}: {'; '.join(examples[:6])}")
    return right, total, messages_right


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    convert_program = args[0]
    half = "tuning" if "--tuning" in args else "held-out"
    show = int(args[args.index("--show") + 1]) if "--show" in args else 0
    forms = [args[i + 1] for i, arg in enumerate(args) if arg == "--form"] or FORMS
    rows = read_messages(half)
    print(f"{half} half: {len(rows)} messages")
    for form in forms:
        measure(f"{form} ({convert_program} --to-cyrillic)", [convert_program, "--to-cyrillic"],
                rows, form, show, "--kinds" in args)
        measure(f"{form} (naive reverse of the official table)", None, rows, form, 0, False)


if __name__ == "__main__":
    main()

import pickle
import random
import threading

import pytest

import velmora

# (name, text, options, expected): each through velmora.to_latin and through a
# Converter made with the same options.
CASES = [
    ("empty", "", {}, ""),
    ("default table", "България", {}, "Balgariya"),
    ("ия kept off the official rules", "Юлия, ЖАБА", {}, "Yuliya, ZhABA"),
    (
        "official rules",
        "Мария Иванова, София, БЪЛГАРИЯ",
        {"official": True},
        "Maria Ivanova, Sofia, BULGARIA",
    ),
    ("official hyphenated name", "София-Град", {"official": True}, "Sofia-Grad"),
    ("official all capitals", "ИВАН ЖЕЛЯЗКОВ", {"official": True}, "IVAN ZHELYAZKOV"),
    ("ѝ read as и", "Дадох ѝ книгата.", {}, "Dadoh i knigata."),
    ("other Cyrillic kept", "Солженицын", {}, "Solzhenitsыn"),
    ("other Cyrillic by ISO 9", "Солженицын, Ёлка, Київ", {"all_cyrillic": True},
     "Solzhenitsyn, Ëlka, Kiïv"),
    ("both options", "Ёлка, БЪЛГАРИЯ", {"official": True, "all_cyrillic": True},
     "Ëlka, BULGARIA"),
    ("line ends kept", "Аз\r\nти\nтой\r", {}, "Az\r\nti\ntoy\r"),
    # str keeps such text in one, two or four bytes a character: each is
    # read where it is kept.
    ("Latin-1 beside Cyrillic", "café Жаба", {}, "café Zhaba"),
    ("outside the BMP", "Жаба 🐸 𝔸", {}, "Zhaba 🐸 𝔸"),
    ("ASCII only", "Hello, world 123", {}, "Hello, world 123"),
    # A file name decoded with surrogateescape holds lone surrogates: they
    # pass through as every character outside the table does.
    ("lone surrogates", "Жаба\udce4\udc80.txt", {}, "Zhaba\udce4\udc80.txt"),
    ("surrogate pair apart", "\ud83d\ude00 Жаба", {}, "\ud83d\ude00 Zhaba"),
    ("surrogate ends an official word", "Со\udce4фия", {"official": True}, "So\udce4fia"),
]


@pytest.mark.parametrize("text, options, expected", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_conversions(text, options, expected):
    assert velmora.to_latin(text, **options) == expected
    assert velmora.Converter(**options).convert(text) == expected


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: velmora.to_latin(), "missing required argument 'text'"),
        (lambda: velmora.to_latin("а", True), "takes 1 positional argument but 2 were given"),
        (lambda: velmora.to_latin("а", offical=True), "unexpected keyword argument 'offical'"),
        (lambda: velmora.to_latin("а", text="б"), "multiple values for argument 'text'"),
        (lambda: velmora.to_latin(b"abc"), "argument 'text' must be str, not bytes"),
        (lambda: velmora.to_latin("а", profile=3), "profile must be a velmora.Profile"),
        (lambda: velmora.Converter().convert(None), "argument 'text' must be str, not NoneType"),
        (lambda: velmora.Converter().convert(), "takes exactly one argument"),
        (lambda: velmora.Converter.convert(velmora.Profile(), "а"), "doesn't apply"),
    ],
    ids=["no text", "two positional", "unknown keyword", "text twice", "bytes", "profile int",
         "None", "convert without text", "convert of a profile"],
)
def test_wrong_calls_are_type_errors(call, message):
    with pytest.raises(TypeError, match=message):
        call()


def test_keywords_in_any_order():
    assert velmora.to_latin(profile=None, all_cyrillic=1, text="Ёлка", official=[1]) == "Ëlka"


def test_long_text_converts_as_its_lines():
    lines = ["Жаба %d, София, БЪЛГАРИЯ" % i for i in range(20000)]
    converter = velmora.Converter(official=True)
    assert converter.convert("\n".join(lines)) == "\n".join(
        converter.convert(line) for line in lines)


def test_converter_says_its_options():
    converter = velmora.Converter(official=True)
    assert (converter.official, converter.all_cyrillic) == (True, False)
    assert converter.profile == velmora.Profile()


def generated_names(count, seed=1):
    """Names of the kinds a list holds: Cyrillic, Latin, mixed, empty."""
    rng = random.Random(seed)
    letters = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯабвгдежзийклмнопрстуфхцчшщъьюяѝ"
    names = []
    for i in range(count):
        name = "".join(rng.choice(letters) for _ in range(rng.randint(0, 12)))
        if i % 7 == 0:
            name += " café"
        if i % 11 == 0:
            name += " 🐸"
        names.append(name)
    return names


@pytest.mark.parametrize("options", [{}, {"official": True}, {"all_cyrillic": True}],
                         ids=["default", "official", "all_cyrillic"])
def test_convert_many_equals_a_loop_of_convert(options):
    converter = velmora.Converter(**options)
    names = generated_names(5000)
    assert converter.convert_many(names) == [converter.convert(n) for n in names]


@pytest.mark.parametrize(
    "make",
    [list, tuple, iter, lambda names: (n for n in names)],
    ids=["list", "tuple", "iterator", "generator"],
)
def test_convert_many_takes_any_iterable(make):
    converter = velmora.Converter()
    assert converter.convert_many(make(["Жаба", "", "Sofia"])) == ["Zhaba", "", "Sofia"]


@pytest.mark.parametrize(
    "texts, message",
    [
        ("Жаба", "not a single str"),
        (b"abc", "not a single bytes"),
        (["Жаба", 3], "item 1 is not a str but int"),
        (5, "incompatible function arguments"),
    ],
    ids=["str", "bytes", "int item", "not iterable"],
)
def test_convert_many_refuses_what_is_no_iterable_of_str(texts, message):
    with pytest.raises(TypeError, match=message):
        velmora.Converter().convert_many(texts)


def test_convert_many_of_nothing():
    assert velmora.Converter().convert_many([]) == []


def test_threads_share_one_converter():
    converter = velmora.Converter(official=True)
    batches = [generated_names(2000, seed) for seed in range(8)]
    expected = [[converter.convert(n) for n in batch] for batch in batches]
    results = [None] * len(batches)

    def work(i):
        for _ in range(5):
            many = converter.convert_many(batches[i])
            one_by_one = [converter.convert(n) for n in batches[i]]
            assert many == one_by_one
        results[i] = many

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(batches))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == expected


def test_convert_many_in_a_thread_of_the_smallest_stack():
    converter = velmora.Converter()
    results = []
    size = threading.stack_size(32768)
    try:
        thread = threading.Thread(target=lambda: results.append(
            converter.convert_many(["Жаба"] * 3000)[-1]))
        thread.start()
        thread.join()
    finally:
        threading.stack_size(size)
    assert results == ["Zhaba"]


def test_stream_pieces_convert_as_the_whole():
    converter = velmora.Converter(official=True)
    text = "Мария Иванова, София, БЪЛГАРИЯ\n" * 50
    rng = random.Random(3)
    stream = converter.stream()
    out = []
    position = 0
    while position < len(text):
        step = rng.randint(0, 40)
        out.append(stream.feed(text[position:position + step]))
        position += step
    out.append(stream.finish())
    assert "".join(out) == converter.convert(text)
    # After finish the stream takes a new text.
    assert stream.feed("Жаба ") + stream.finish() == "Zhaba "


def test_stream_refuses_a_word_without_end():
    # The official rules must see a word whole: a stream holds no more than
    # a mebibyte of one, and says so with the library's error.
    stream = velmora.Converter(official=True).stream()
    assert stream.feed("Жаба ") == "Zhaba "
    stream.feed("ж" * (1 << 20))
    with pytest.raises(velmora.Error) as raised:
        stream.feed("а")
    assert type(raised.value) is velmora.Error and str(raised.value) != ""


def test_converter_pickles_with_its_values_and_options():
    profile = velmora.Profile()
    profile["Edit7Caps"] = "J"
    converter = velmora.Converter(profile, official=True)
    copy = pickle.loads(pickle.dumps(converter))
    assert (copy.official, copy.all_cyrillic, copy.profile) == (True, False, profile)
    assert copy.convert("Жаба, БЪЛГАРИЯ") == "Jaba, BULGARIA"


BIG = "Мария Иванова, София, БЪЛГАРИЯ. " * 40000


@pytest.mark.parametrize(
    "convert",
    [
        lambda: velmora.to_latin(BIG),
        lambda: velmora.Converter(official=True).convert(BIG),
        lambda: velmora.Converter().convert_many([BIG]),
        lambda: velmora.Converter().stream().feed(BIG),
    ],
    ids=["to_latin", "convert", "convert_many", "stream"],
)
def test_conversions_release_the_gil(convert, assert_releases_gil):
    assert_releases_gil(convert)

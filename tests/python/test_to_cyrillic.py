import pickle
import threading

import pytest

import velmora

# (name, latin, expected) with the word data built from Debian's lists.
CASES = [
    ("official system", "Zhaba", "Жаба"),
    ("chat spelling, a sentence begins", "6te hodim", "Ще ходим"),
    ("chat digit", "edin 4ovek", "един човек"),
    ("capitals", "ZHABA", "ЖАБА"),
    ("address and number kept", "www.zhaba.bg 42", "www.zhaba.bg 42"),
    ("Cyrillic kept", "Жаба", "Жаба"),
    ("empty", "", ""),
]


@pytest.mark.parametrize("latin, expected", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_conversions(to_cyrillic, latin, expected):
    assert to_cyrillic.convert(latin) == expected


def test_to_cyrillic_finds_the_word_data_beside_the_library(to_cyrillic):
    # In the build tree as when installed: share/velmora beside the library.
    text = "Zdravei, kak si? 6te hodim li na more?"
    assert velmora.to_cyrillic(text) == to_cyrillic.convert(text)
    assert velmora.ToCyrillic.installed_word_data() == to_cyrillic.word_data


def test_a_profile_reads_what_its_values_write(word_data, tmp_path):
    # A profile's "a" for ъ makes "mazhat" (two а or ъ) read as мъжът, more
    # frequent, even where its values are the defaults; after "da" the noun
    # with its article is not looked for.
    defaults = tmp_path / "defaults.ini"
    velmora.Profile().save(defaults)
    assert velmora.to_cyrillic("da mazhat") == "да мажат"
    assert velmora.ToCyrillic(word_data, profile=defaults).convert("da mazhat") == "да мъжът"
    assert velmora.to_cyrillic("da mazhat", profile=str(defaults)) == "да мъжът"
    assert velmora.to_cyrillic("da mazhat", profile=velmora.Profile.open(defaults)) == "да мъжът"
    mine = tmp_path / "mine.ini"
    mine.write_bytes(b"[Mappings]\r\nEdit7Caps=Zz\r\nEdit7Small=zz\r\n")
    assert (velmora.ToCyrillic(word_data, profile=mine).convert("zzaba Zzaba zhaba")
            == "жаба Жаба жаба")


def test_convert_many_equals_a_loop_of_convert(to_cyrillic):
    texts = ["Zhaba", "6te sam", "", "Sofia", "kak si", "ZHABA 🐸", "café"] * 50
    assert to_cyrillic.convert_many(texts) == [to_cyrillic.convert(t) for t in texts]


def test_threads_share_one_converter(to_cyrillic):
    texts = ["Zdravei %d, kak si? 6te hodim li na more?" % i for i in range(300)]
    expected = [to_cyrillic.convert(t) for t in texts]
    results = {}

    def work(i):
        results[i] = (to_cyrillic.convert_many(texts), [to_cyrillic.convert(t) for t in texts])

    threads = [threading.Thread(target=work, args=(i,)) for i in range(6)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(result == (expected, expected) for result in results.values())


def test_pickles_with_its_word_data_and_profile(word_data):
    profile = velmora.Profile()
    profile["Edit7Small"] = "zz"
    to_cyrillic = velmora.ToCyrillic(word_data, profile=profile)
    copy = pickle.loads(pickle.dumps(to_cyrillic))
    assert copy.word_data == word_data
    assert copy.convert("zzaba") == "жаба"


def test_missing_word_data_is_an_oserror(tmp_path):
    missing = tmp_path / "missing.dat"
    with pytest.raises(velmora.WordDataError) as raised:
        velmora.ToCyrillic(missing)
    error = raised.value
    assert isinstance(error, OSError) and isinstance(error, velmora.Error)
    assert error.filename == str(missing)
    assert str(error) == "%s: %s" % (missing, error.reason)


def test_damaged_word_data_is_an_oserror(tmp_path):
    damaged = tmp_path / "damaged.dat"
    damaged.write_bytes(b"VLMRWRD2 and then nothing good")
    with pytest.raises(velmora.WordDataError) as raised:
        velmora.ToCyrillic(damaged)
    assert raised.value.reason == "damaged word data file (wrong size or checksum)"
    assert str(raised.value) == "%s: %s" % (damaged, raised.value.reason)


BIG = "Zdravei, kak si? 6te hodim li na more? " * 2000


def test_conversions_release_the_gil(to_cyrillic, assert_releases_gil):
    assert_releases_gil(lambda: to_cyrillic.convert(BIG))
    assert_releases_gil(lambda: to_cyrillic.convert_many([BIG]))
    assert_releases_gil(lambda: velmora.to_cyrillic(BIG))

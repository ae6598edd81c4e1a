import copy
import os
import pathlib
import pickle

import pytest

import velmora


def test_defaults_in_application_order():
    profile = velmora.Profile()
    assert len(profile) == 66
    entries = profile.entries()
    assert entries[0] == ("Edit1Caps", "А", "A")
    assert entries[6] == ("Edit7Caps", "Ж", "Zh")
    assert entries[-1] == ("Edit33Small", "йо", "yo")
    assert profile.keys() == [name for name, _, _ in entries] == list(profile)
    assert profile.values() == [value for _, _, value in entries]
    assert profile.items() == [(name, value) for name, _, value in entries]


@pytest.mark.parametrize("entry", [6, -60, "Edit7Caps"], ids=["position", "negative", "name"])
def test_entry_by_position_or_name(entry):
    profile = velmora.Profile()
    assert profile[entry] == "Zh"
    profile[entry] = "J"
    assert profile["Edit7Caps"] == profile[6] == "J"
    assert velmora.Converter(profile).convert("Жаба") == "Jaba"


@pytest.mark.parametrize(
    "entry, error",
    [(66, IndexError), (-67, IndexError), (2**70, IndexError), ("Edit7caps", KeyError),
     ("Ж", KeyError), (1.0, TypeError)],
    ids=["past the end", "before the start", "huge", "name's case", "key", "float"],
)
def test_unknown_entries(entry, error):
    profile = velmora.Profile()
    with pytest.raises(error):
        profile[entry]
    with pytest.raises(error):
        profile[entry] = "x"
    assert profile == velmora.Profile()


def test_contains_names_only():
    profile = velmora.Profile()
    assert "Edit7Caps" in profile
    assert "Ж" not in profile and 6 not in profile


def test_copies_are_independent():
    profile = velmora.Profile()
    for other in (profile.copy(), copy.copy(profile), copy.deepcopy(profile),
                  pickle.loads(pickle.dumps(profile)), velmora.Converter(profile).profile):
        assert other == profile
        other[0] = "Ä"
        assert other != profile and profile[0] == "A"


def test_repr_counts_changed_values():
    profile = velmora.Profile()
    assert repr(profile) == "<velmora.Profile: the built-in values>"
    profile[0] = profile[1] = "x"
    assert repr(profile) == "<velmora.Profile: 2 of 66 values changed>"


def unusual_profile():
    profile = velmora.Profile()
    profile["Edit7Caps"] = "Ž"          # not in Windows-1251: the file becomes UTF-8
    profile["Edit7Small"] = " ž "       # blanks that reading would trim
    profile["Edit25Small"] = '"š"'      # quotation marks that reading would take off
    profile["Edit30Caps"] = ""
    return profile


@pytest.mark.parametrize("as_path", [str, pathlib.Path, os.fsencode],
                         ids=["str", "Path", "bytes"])
def test_save_and_open_round_trip(tmp_path, as_path):
    profile = unusual_profile()
    path = as_path(tmp_path / "mine.ini")
    profile.save(path)
    assert velmora.Profile.open(path) == profile
    assert velmora.to_latin("Жаба жаба ша", profile=path) == 'Žaba  ž aba "š"a'


def test_profile_argument_takes_a_profile_or_a_path(tmp_path):
    profile = velmora.Profile()
    profile["Edit7Small"] = "j"
    path = tmp_path / "mine.ini"
    profile.save(path)
    for given in (profile, path, str(path)):
        assert velmora.to_latin("жаба", profile=given) == "jaba"
        assert velmora.Converter(given).convert("жаба") == "jaba"
    with pytest.raises(TypeError, match="profile must be a velmora.Profile, a path or None"):
        velmora.Converter(42)


def test_save_keeps_the_rest_of_the_file(tmp_path):
    path = tmp_path / "mine.ini"
    path.write_bytes(b"[Other]\r\nKey=1\r\n")
    velmora.Profile().save(path)
    assert path.read_bytes().startswith(b"[Other]\r\nKey=1\r\n")
    assert velmora.Profile.open(path) == velmora.Profile()


def test_open_errors_are_oserrors_with_the_library_message(tmp_path):
    missing = tmp_path / "missing.ini"
    with pytest.raises(velmora.ProfileError) as raised:
        velmora.Profile.open(missing)
    error = raised.value
    assert isinstance(error, OSError) and isinstance(error, velmora.Error)
    assert error.filename == str(missing)
    assert error.errno is None
    assert str(error) == "Unable to read %s: %s" % (missing, error.reason)
    assert error.strerror == error.reason != ""
    # The same through the profile= of a conversion.
    with pytest.raises(velmora.ProfileError):
        velmora.to_latin("Жаба", profile=missing)


def test_a_file_without_the_keys_is_no_profile(tmp_path):
    path = tmp_path / "other.ini"
    path.write_bytes(b"[Settings]\r\nColour=blue\r\n")
    with pytest.raises(velmora.ProfileError, match="Unable to read"):
        velmora.Profile.open(path)


def test_save_errors_are_oserrors_and_leave_the_file(tmp_path):
    path = tmp_path / "no such folder" / "mine.ini"
    with pytest.raises(velmora.ProfileError) as raised:
        velmora.Profile().save(path)
    assert isinstance(raised.value, OSError)
    assert str(raised.value).startswith("Unable to write to ")
    assert raised.value.filename == str(path)
    assert not path.exists()


@pytest.mark.parametrize("value", ["a\nb", "a\0b", "x" * 5000], ids=["line break", "NUL", "long"])
def test_values_no_profile_stores_are_value_errors(tmp_path, value):
    path = tmp_path / "mine.ini"
    velmora.Profile().save(path)
    before = path.read_bytes()
    profile = velmora.Profile()
    profile["Edit3Small"] = value
    with pytest.raises(velmora.ProfileValueError) as raised:
        profile.save(path)
    assert isinstance(raised.value, ValueError) and isinstance(raised.value, velmora.Error)
    assert raised.value.entry_name == "Edit3Small"
    assert str(raised.value) != ""
    assert path.read_bytes() == before


def growing_profile():
    """Each of the first capitals becomes eight of the next, which apply
    after it: one А becomes more than the growth limit allows."""
    profile = velmora.Profile()
    keys = [key for _, key, _ in profile.entries()]
    for i in range(6):
        profile[i] = keys[i + 1] * 8
    return profile


def test_a_table_that_grows_without_end_is_a_value_error():
    with pytest.raises(velmora.TableGrowthError) as raised:
        velmora.Converter(growing_profile())
    error = raised.value
    assert isinstance(error, ValueError) and isinstance(error, velmora.Error)
    assert error.entry_name in velmora.Profile().keys()
    assert error.bytes > 16384
    with pytest.raises(velmora.TableGrowthError):
        velmora.to_latin("А", profile=growing_profile())


@pytest.mark.parametrize(
    "error",
    [
        velmora.ProfileError("Unable to read x: gone", "x", "gone"),
        velmora.WordDataError("w: damaged", "w", "damaged"),
        velmora.TableGrowthError("твърде дълга", "Edit1Caps", 20000),
        velmora.ProfileValueError("bad value", "Edit3Small"),
    ],
    ids=lambda e: type(e).__name__,
)
def test_errors_pickle_with_their_message_and_details(error):
    copy = pickle.loads(pickle.dumps(error))
    assert type(copy) is type(error)
    assert str(copy) == str(error)
    assert vars(copy) == vars(error)
    assert getattr(copy, "filename", None) == getattr(error, "filename", None)

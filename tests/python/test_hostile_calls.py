"""What Python code can do to the module: objects made without __init__,
Ctrl+C during a long call, paths that no file can have, word data cut short
under a converter. Each ends in a Python exception, never in a crash."""

import math
import os
import shutil
import signal
import threading
import time

import pytest

import velmora

CLASSES = [velmora.Converter, velmora.Profile, velmora.Stream, velmora.ToCyrillic]

# Arguments that each method would take from an object that was made right.
ARGUMENTS = {
    "convert": ("a",),
    "convert_many": (["a"],),
    "feed": ("a",),
    "__getitem__": (0,),
    "__setitem__": (0, "a"),
    "__contains__": ("Edit1Caps",),
    "__eq__": (velmora.Profile(),),
    "__deepcopy__": ({},),
    "save": ("never-written.ini",),
}


def _methods(cls):
    """Every method and property that the class defines itself, but those
    that make an object (__init__, and __setstate__ as unpickling does after
    __new__) and the static ones."""
    for name, member in vars(cls).items():
        if name in ("__init__", "__setstate__", "open", "installed_word_data"):
            continue
        if isinstance(member, property) or callable(member):
            yield name, member


@pytest.mark.parametrize("cls", CLASSES, ids=lambda cls: cls.__name__)
def test_an_object_made_without_init_raises_type_error_everywhere(cls):
    names = []
    for name, member in _methods(cls):
        made = cls.__new__(cls)
        with pytest.raises(TypeError, match="without __init__"):
            if isinstance(member, property):
                member.fget(made)
            else:
                getattr(made, name)(*ARGUMENTS.get(name, ()))
        names.append(name)
    assert names
    # What Python does with such an object by itself, and handing it to
    # another call.
    made = cls.__new__(cls)
    if "__repr__" in vars(cls):
        with pytest.raises(TypeError, match="without __init__"):
            repr(made)
    else:
        assert " object at " in repr(made)
    if cls is velmora.Profile:
        with pytest.raises(TypeError, match="without __init__"):
            velmora.Converter(made)
        with pytest.raises(TypeError, match="without __init__"):
            len(made)
    del made


def _interrupted_after(seconds, call):
    """Runs call() and sends SIGINT to the process after `seconds`; returns
    the processor time the process spent from the signal to the call's end
    (not the time on the clock, which a loaded machine stretches), or None
    when the call ended first."""
    sent = []

    def interrupt():
        sent.append(time.process_time())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(seconds, interrupt)
    timer.start()
    try:
        call()
    except KeyboardInterrupt:
        return time.process_time() - sent[0]
    finally:
        timer.cancel()
    return None


def _long_calls(word_data):
    """(name, call of n units) for each kind of long call; a unit takes
    some tens of milliseconds."""
    converter = velmora.Converter()
    to_cyrillic = velmora.ToCyrillic(word_data)
    names = ["Мария", "Иван", "Жаба", "Гергана"] * 25_000
    cyrillic = "Жаба, България и Цветелина ще дойдат. " * 40_000
    latin = "Zhaba, Balgariya i Tsvetelina shte doydat. " * 50_000
    return [
        ("Converter.convert_many", lambda n: converter.convert_many(names * n)),
        ("to_latin", lambda n: velmora.to_latin(cyrillic * n)),
        ("Converter.convert", lambda n: converter.convert(cyrillic * n)),
        ("to_cyrillic", lambda n: to_cyrillic.convert(latin * n)),
        ("ToCyrillic.convert_many", lambda n: to_cyrillic.convert_many([latin] * n)),
    ]


def test_ctrl_c_stops_a_long_call_at_once(word_data):
    if threading.current_thread() is not threading.main_thread():
        pytest.skip("signals reach the main thread only")
    for name, call in _long_calls(word_data):
        # Enough units for about two seconds; the signal comes a fifth of the
        # way in. Times are the process's processor time, so that a machine
        # busy with other work does not stretch them.
        started = time.process_time()
        call(1)
        unit = time.process_time() - started
        units = max(2, min(60, math.ceil(2.0 / max(unit, 1e-3))))
        whole = unit * units
        delay = _interrupted_after(whole / 5, lambda: call(units))
        assert delay is not None, f"{name}: the call ended before the signal"
        # At once: within 0.2 s of work, or well before the end, which was
        # four fifths of the call away.
        assert delay <= max(0.2, whole / 3), f"{name}: {delay:.2f} s after Ctrl+C, of {whole:.1f} s"


@pytest.mark.parametrize(
    "call",
    [
        lambda path: velmora.ToCyrillic(path),
        lambda path: velmora.Profile.open(path),
        lambda path: velmora.Profile().save(path),
        lambda path: velmora.Converter(path),
        lambda path: velmora.to_latin("а", profile=path),
    ],
    ids=["ToCyrillic", "Profile.open", "Profile.save", "Converter", "to_latin"],
)
@pytest.mark.parametrize("path", ["a\0b", b"a\0b"], ids=["str", "bytes"])
def test_a_path_with_nul_is_a_value_error_as_open_says(call, path):
    with pytest.raises(ValueError, match="embedded null byte"):
        open(path)
    with pytest.raises(ValueError, match="embedded null byte"):
        call(path)


def test_word_data_cut_short_under_a_converter_is_an_error(word_data, tmp_path):
    live = tmp_path / "live.dat"
    shutil.copy(word_data, live)
    to_cyrillic = velmora.ToCyrillic(live)
    assert to_cyrillic.convert("Zdravei") == "Здравей"
    os.truncate(live, 4096)
    with pytest.raises(velmora.WordDataError, match="cut short while in use") as raised:
        to_cyrillic.convert("kashta ulitsa Balgariya yabalka shtastie dvorets")
    assert raised.value.filename == str(live)

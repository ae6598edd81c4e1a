import os
import sys
import threading
import time

import pytest


@pytest.fixture(scope="session")
def word_data():
    """The word data built in the build tree (CTest says where), or the
    installed one where the tests run against an installation."""
    import velmora

    path = os.environ.get("VELMORA_WORD_DATA") or velmora.ToCyrillic.installed_word_data()
    if not os.path.isfile(path):
        pytest.skip("no word data: VELMORA_WORD_DATA names none, none is installed")
    return path


@pytest.fixture(scope="session")
def to_cyrillic(word_data):
    """One ToCyrillic of that word data, which takes long to load under the
    sanitizers, for the tests that need no other."""
    import velmora

    return velmora.ToCyrillic(word_data)


@pytest.fixture
def assert_releases_gil():
    """check(convert) fails unless convert() lets other threads run meanwhile.

    With a switch interval of seconds, a thread waiting for the GIL gets it at
    once only when the holder releases it. The main thread sleeps briefly
    while another thread converts in a loop: it wakes within its sleep when
    the conversion releases the GIL, and only after the interval otherwise.
    convert() must take at least milliseconds.
    """
    return _assert_releases_gil


def _assert_releases_gil(convert):
    interval = sys.getswitchinterval()
    stop = threading.Event()
    started = threading.Event()

    def work():
        started.set()
        while not stop.is_set():
            convert()

    sys.setswitchinterval(5.0)
    worker = threading.Thread(target=work)
    try:
        worker.start()
        started.wait()
        begin = time.monotonic()
        time.sleep(0.01)
        waited = time.monotonic() - begin
    finally:
        stop.set()
        worker.join()
        sys.setswitchinterval(interval)
    assert waited < 2.5, "the GIL was held for %.1f s while converting" % waited

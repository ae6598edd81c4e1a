"""The errors the library reports, as Python exceptions.

Each is a velmora.Error and also the built-in exception a caller would catch
for such a fault: a file that cannot be read or written is an OSError, a value
or a table that the library refuses is a ValueError. str() of each is the
library's own message.
"""

__all__ = ["Error", "ProfileError", "ProfileValueError", "TableGrowthError", "WordDataError"]


class Error(Exception):
    """Every error the library reports."""


class _FileError(Error, OSError):
    # errno is None: the library gives the system's text, not its number.
    # OSError's own str() would show "[Errno None]", and its pickling would
    # drop the message, which a process pool must carry across.
    def __init__(self, message, filename=None, reason=None):
        super().__init__(message)
        self.filename = filename
        self.strerror = reason
        self.reason = reason

    def __str__(self):
        return self.args[0]

    def __reduce__(self):
        return (type(self), (self.args[0], self.filename, self.reason))


class ProfileError(_FileError):
    """A profile file could not be read or written; nothing was changed.

    filename is the file, reason (and strerror) what the system or the
    profile rules said; a failed save leaves the old file as it was.
    """


class WordDataError(_FileError):
    """The word data of the Latin-to-Cyrillic direction is missing or damaged.

    filename is the file, reason (and strerror) what was wrong with it:
    "not found", "truncated", "checksum" and so on.
    """


class TableGrowthError(Error, ValueError):
    """A table could turn one character into more than the growth limit.

    Such a table (a profile whose values feed one another) would take
    unbounded memory, so no converter is made of it. entry_name is the entry
    whose value makes it grow ("Edit1Caps"...), bytes how many bytes one
    character can become, at least. The message is in Bulgarian, as the
    desktop program shows it.
    """

    def __init__(self, message, entry_name=None, bytes=None):
        super().__init__(message)
        self.entry_name = entry_name
        self.bytes = bytes

    def __reduce__(self):
        return (type(self), (self.args[0], self.entry_name, self.bytes))


class ProfileValueError(Error, ValueError):
    """A value that no profile can store; nothing was written.

    A line break or NUL, or more than a profile keeps. entry_name is the
    entry that holds it.
    """

    def __init__(self, message, entry_name=None):
        super().__init__(message)
        self.entry_name = entry_name

    def __reduce__(self):
        return (type(self), (self.args[0], self.entry_name))


for _error in (Error, ProfileError, WordDataError, TableGrowthError, ProfileValueError):
    _error.__module__ = "velmora"
del _error

"""Bulgarian Cyrillic into Latin letters, and Latin Bulgarian back.

    >>> import velmora
    >>> velmora.to_latin("Жаба")
    'Zhaba'
    >>> velmora.to_latin("София, БЪЛГАРИЯ", official=True)
    'Sofia, BULGARIA'
    >>> velmora.Converter().convert_many(["Мария", "Иван"])
    ['Mariya', 'Ivan']

Converter converts into Latin letters by a table of 66 values (Profile); made
once, it serves any number of threads, and convert_many converts a whole list
in one call. ToCyrillic reads Latin Bulgarian back into Cyrillic with a
Bulgarian word list. Every conversion runs with the GIL released. Errors are
velmora.Error, and OSError or ValueError as their kind is.
"""

from velmora._errors import (
    Error,
    ProfileError,
    ProfileValueError,
    TableGrowthError,
    WordDataError,
)
from velmora._velmora import (
    Converter,
    Profile,
    Stream,
    ToCyrillic,
    __version__,
    to_cyrillic,
    to_latin,
)

__all__ = [
    "Converter",
    "Error",
    "Profile",
    "ProfileError",
    "ProfileValueError",
    "Stream",
    "TableGrowthError",
    "ToCyrillic",
    "WordDataError",
    "__version__",
    "to_cyrillic",
    "to_latin",
]

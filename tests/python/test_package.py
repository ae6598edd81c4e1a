import ast
import doctest
import pathlib
import re

import velmora
import velmora._velmora

PACKAGE = pathlib.Path(velmora.__file__).parent


def test_version_is_the_library_s():
    assert re.fullmatch(r"\d+\.\d+\.\d+(\.\d+)?", velmora.__version__)


def test_the_examples_in_the_package_docstring_hold():
    result = doctest.testmod(velmora)
    assert result.attempted > 0 and result.failed == 0


def test_everything_exported_has_a_docstring():
    for name in velmora.__all__:
        item = getattr(velmora, name)
        if name == "__version__":
            continue
        assert item.__doc__, name
        if isinstance(item, type) and not issubclass(item, BaseException):
            for member, value in vars(item).items():
                if not member.startswith("_") or member in ("__getitem__", "__setitem__"):
                    assert value.__doc__, "%s.%s" % (name, member)


def stub_names():
    """What the type stub declares: module names and each class's members."""
    tree = ast.parse((PACKAGE / "_velmora.pyi").read_text())
    names = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            names[node.name] = {n.name for n in node.body if isinstance(n, ast.FunctionDef)}
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = None
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = None
    return names


def test_the_type_stub_declares_what_the_module_has():
    declared = stub_names()
    public = {n for n in vars(velmora._velmora) if not n.startswith("_")} | {"__version__"}
    assert {n for n in declared if not n.startswith("_") or n == "__version__"} == public
    for name, members in declared.items():
        if members is None:
            continue
        cls = getattr(velmora._velmora, name)
        actual = {m for m in vars(cls) if not m.startswith("_")}
        assert {m for m in members if not m.startswith("_")} == actual, name
        for member in members:
            assert hasattr(cls, member), "%s.%s" % (name, member)


def test_marked_as_typed():
    assert (PACKAGE / "py.typed").is_file()

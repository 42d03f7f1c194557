"""TANVERON.CFG's layout as the program under test has it: the description the
build writes from the program's own field table (config_layout.json in the
build folder, made by tests/support/describe_config.cpp). Texts are bytes."""
import json
import os
from dataclasses import dataclass

from . import program


@dataclass(frozen=True)
class Field:
    key: str  # the JSON key; empty for the spare line
    line: int  # 1-based line in the file
    mask: bytes  # the default
    form: str  # "operator", "system" or "none"
    label: str
    case_rule: str
    max_length: int


def _load():
    path = os.path.join(program.build_dir(), "config_layout.json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


_LAYOUT = _load()

HEADER = [line.encode("latin-1") for line in _LAYOUT["header"]]
CLOSING = _LAYOUT["closing"].encode("latin-1")
# Every field in file order, the spare line among them.
FIELDS = [Field(f["key"], f["line"], f["mask"].encode("latin-1"), f["form"], f["label"], f["caseRule"],
                f["maxLength"]) for f in _LAYOUT["fields"]]
LINES = _LAYOUT["lines"]
OLDER_FILE_FIELDS = _LAYOUT["olderFileFields"]
LINE_MAX = _LAYOUT["lineMax"]
# The answers' keys in the forms' order (the operator's, then the system's).
ANSWER_KEYS = _LAYOUT["answers"]

FIRST_FIELD_LINE = len(HEADER) + 1
# The field lines' slice of a file's lines (split at CR LF, 0-based).
FIELD_LINES = slice(len(HEADER), len(HEADER) + len(FIELDS))
SPARE = next(i for i, f in enumerate(FIELDS) if f.form == "none")


def index_of(key):
    """The field's place among the field lines (file order)."""
    return next(i for i, f in enumerate(FIELDS) if f.key == key)


def defaults():
    """Every field's default in file order."""
    return [f.mask for f in FIELDS]

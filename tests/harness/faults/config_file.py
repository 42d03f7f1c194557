"""TANVERON.CFG as bytes: the file as the program writes it for given answers,
sample answers, and the lines the program's reader takes from any bytes. The
file's layout is the program's own (harness.config_layout)."""
from .. import config_layout as layout

READ_ERROR = "Error reading TANVERON.CFG - Restoring default values."


def cfg_bytes(fields):
    """A configuration file as the program writes it, for the given fields in
    file order, one for each field line (CP437 bytes); the spare line is
    written empty."""
    assert len(fields) == len(layout.FIELDS), "%d fields for %d field lines" % (len(fields), len(layout.FIELDS))
    lines = layout.HEADER + [f if i != layout.SPARE else b"" for i, f in enumerate(fields)] + [layout.CLOSING]
    return b"".join(l + b"\r\n" for l in lines)


def sample_fields(tag):
    """An answer named after the tag for each field line; the packet id is
    TAG-12, a DOS base name."""
    qwk_id = layout.index_of("qwkId")
    return [("%s-field-%d" % (tag, i) if i != qwk_id else "%s-12" % tag).encode() for i in range(len(layout.FIELDS))]


def field_lines(data):
    """The field lines of a file's bytes split at CR LF, in file order."""
    return data.split(b"\r\n")[layout.FIELD_LINES]


def saved_answer(data, key):
    """The field line of the answer with that JSON key in a file's bytes."""
    return field_lines(data)[layout.index_of(key)]


def read_lines(data, count=layout.LINES):
    """The lines the program's reader takes from the bytes: CR ends a line and the
    byte after it is skipped, a lone LF ends a line, at most LINE_MAX (121)
    characters are kept, a NUL ends the text."""
    lines, pos = [], 0
    for _ in range(count):
        if pos >= len(data):
            lines.append(b"")
            continue
        ends = [i for i in (data.find(b"\r", pos), data.find(b"\n", pos)) if i >= 0]
        end = min(ends) if ends else len(data)
        line = data[pos:end]
        pos = len(data) if not ends else min(end + (2 if data[end:end + 1] == b"\r" else 1), len(data))
        lines.append(line.split(b"\0")[0][:layout.LINE_MAX])
    return lines


def held_answer(line):
    """A field's line as an answer holds it: ESC, which would begin a control
    sequence where the file is shown, left out."""
    return line.replace(b"\x1b", b"")

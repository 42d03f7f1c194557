"""TANVERON.CFG as bytes: the file as the program writes it for given answers,
sample answers, and the lines the program's reader takes from any bytes."""

READ_ERROR = "Error reading TANVERON.CFG - Restoring default values."


def cfg_bytes(fields):
    """A configuration file as the program writes it, for the given 19 fields (CP437 bytes)."""
    border = b"*" * 78

    def boxed(text):
        return b"*" + text.ljust(76) + b"*"

    header = [border, boxed(b""), boxed(b"      Tanveron Application Information supplied by TANVERON.EXE v1.04"),
              boxed(b""), boxed(b" Please forward this information (file) to the Tanveron Admin Staff or"),
              boxed(b" excite your modem with a call to Lanternfield where you may attach this"),
              boxed(b" file to a message TO: RB Tolvane."), boxed(b""),
              boxed(b" Thank you very much for your interest in Tanveron(tm)."), boxed(b""), border]
    assert len(fields) == 19
    lines = header + [f if i != 16 else b"" for i, f in enumerate(fields)] + [border]
    return b"".join(l + b"\r\n" for l in lines)


def sample_fields(tag):
    """Nineteen answers named after the tag; the packet id (field 12) is TAG-12,
    a DOS base name."""
    return [("%s-field-%d" % (tag, i) if i != 12 else "%s-12" % tag).encode() for i in range(19)]


def read_lines(data, count):
    """The lines the program's reader takes from the bytes: CR ends a line and the
    byte after it is skipped, a lone LF ends a line, at most 121 characters are
    kept, a NUL ends the text."""
    lines, pos = [], 0
    for _ in range(count):
        if pos >= len(data):
            lines.append(b"")
            continue
        ends = [i for i in (data.find(b"\r", pos), data.find(b"\n", pos)) if i >= 0]
        end = min(ends) if ends else len(data)
        line = data[pos:end]
        pos = len(data) if not ends else min(end + (2 if data[end:end + 1] == b"\r" else 1), len(data))
        lines.append(line.split(b"\0")[0][:121])
    return lines


def held_answer(line):
    """A field's line as an answer holds it: ESC, which would begin a control
    sequence where the file is shown, left out."""
    return line.replace(b"\x1b", b"")

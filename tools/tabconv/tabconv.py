#!/usr/bin/env python3
"""Turns the UTF-8 text-table sources of a resource folder into the tables the client reads.

    tools/tabconv/tabconv.py RESOURCE_DIR

Every RESOURCE_DIR/tables/<name>.txt becomes RESOURCE_DIR/tables/<name>.tab and the source is
removed. The "str" and "filterWord" tables are stored in GBK, as the client expects them; the
others keep their bytes. A text GBK cannot hold, or a table without its header and type lines,
stops the build with the file and line.
"""
import os
import sys

GBK_TABLES = {"str", "filterWord"}


def convert(source, target, gbk):
    with open(source, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        return "%s: not UTF-8 at byte %d" % (source, e.start)
    lines = [line for line in text.replace("\r", "\n").split("\n") if line]
    if len(lines) < 2:
        return "%s: a table needs a header line and a type line" % source
    if gbk:
        for number, line in enumerate(text.split("\n"), 1):
            try:
                line.encode("gbk")
            except UnicodeEncodeError as e:
                return "%s:%d: %r has no GBK form" % (source, number, line[e.start:e.end])
        data = text.encode("gbk")
    else:
        data = raw
    with open(target, "wb") as f:
        f.write(data)
    os.remove(source)
    return None


def main(argv):
    if len(argv) != 2:
        print("usage: tabconv.py RESOURCE_DIR", file=sys.stderr)
        return 2
    folder = os.path.join(argv[1], "tables")
    if not os.path.isdir(folder):
        print("tabconv: no folder %s" % folder, file=sys.stderr)
        return 1
    names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
    for name in names:
        stem = name[:-len(".txt")]
        error = convert(os.path.join(folder, name), os.path.join(folder, stem + ".tab"), stem in GBK_TABLES)
        if error:
            print("tabconv: " + error, file=sys.stderr)
            return 1
    print("tabconv: %d tables into %s" % (len(names), folder))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except OSError as e:
        # A missing or unwritable output is the user's to fix: one line, no traceback.
        print("tabconv: %s: %s" % (e.filename or "output", e.strerror or e), file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Writes the key tables that the client and the resource packer compile in.

Each table set is a module in sets/ with a NAME and a files(keys) function returning
{path relative to the repository: file text}. A new set is one new module there; it does
not change the values of the others.

Every value is drawn from SHA-256 over the seed, the set's name, the table's name, the
entry's index and a block counter, so the same seed always gives the same files. The seed
is kept here so that anyone can regenerate and check them:

    tools/keygen/keygen.py            # rewrite the files
    tools/keygen/keygen.py --check    # exit 1 when a checked-in file differs
"""
import argparse
import hashlib
import importlib.util
import os
import sys

SEED = "tarnels-client-keys-2026"

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class Keys:
    """Deterministic bytes and numbers for one table set."""

    def __init__(self, seed, set_name):
        self.seed = seed
        self.set_name = set_name

    def bytes(self, table, index, count):
        out = b""
        block = 0
        while len(out) < count:
            text = "\0".join([self.seed, self.set_name, table, str(index), str(block)])
            out += hashlib.sha256(text.encode("utf-8")).digest()
            block += 1
        return out[:count]

    def uint(self, table, index, bits):
        """A number in [0, 2**bits)."""
        raw = int.from_bytes(self.bytes(table, index, (bits + 7) // 8 + 8), "little")
        return raw % (1 << bits)


def load_sets():
    sets = []
    folder = os.path.join(HERE, "sets")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        spec = importlib.util.spec_from_file_location("keyset_" + name[:-3], os.path.join(folder, name))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        sets.append(module)
    return sets


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", default=SEED, help="seed text (default: the project's)")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    stale = []
    for module in load_sets():
        keys = Keys(args.seed, module.NAME)
        for rel, text in module.files(keys).items():
            text = text.replace("@SEED@", args.seed)
            path = os.path.join(ROOT, rel)
            if args.check:
                try:
                    with open(path, encoding="utf-8") as f:
                        if f.read() != text:
                            stale.append(rel)
                except OSError:
                    stale.append(rel)
            else:
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
                print("keygen: wrote " + rel)
    if stale:
        print("keygen: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except OSError as e:
        # A missing or unwritable output is the user's to fix: one line, no traceback.
        print("keygen: %s: %s" % (e.filename or "output", e.strerror or e), file=sys.stderr)
        sys.exit(1)

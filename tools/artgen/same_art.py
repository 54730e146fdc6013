#!/usr/bin/env python3
"""Checks that the art tools still write the same bytes as at a git revision (default HEAD):
runs that revision's artgen.py and make_spine_samples.py and the working tree's into separate
folders and compares every file they wrote. For changes meant to keep the output, such as
drawing speed-ups.

    tools/artgen/same_art.py [REVISION]
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def files_under(folder):
    found = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def differences(old, new):
    lines = []
    for name in sorted(set(old) | set(new)):
        if name not in new:
            lines.append("only the old tools wrote " + name)
        elif name not in old:
            lines.append("only the new tools wrote " + name)
        elif old[name] != new[name]:
            lines.append("different bytes: " + name)
    return lines


def main():
    revision = sys.argv[1] if len(sys.argv) > 1 else "HEAD"
    with tempfile.TemporaryDirectory() as tmp:
        old_tree = os.path.join(tmp, "old")
        os.mkdir(old_tree)
        archive = subprocess.run(["git", "-C", ROOT, "archive", revision, "tools"], check=True,
                                 capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", old_tree], input=archive, check=True)
        runs = {}
        for side, tree in (("old", old_tree), ("new", ROOT)):
            art = os.path.join(tmp, side + "-art")
            shutil.copytree(os.path.join(ROOT, "Resources"), art)
            spine = os.path.join(tmp, side + "-spine")
            os.mkdir(spine)
            runs[side] = [(art, [sys.executable, "-B", os.path.join(tree, "tools", "artgen", "artgen.py"), art]),
                          (spine, [sys.executable, "-B", os.path.join(tree, "tools", "make_spine_samples.py"),
                                   spine])]
        # Both sides at once, so the check takes about as long as the slower side.
        jobs = {side: [subprocess.Popen(cmd, stdout=subprocess.DEVNULL) for _, cmd in runs[side]]
                for side in runs}
        for side, procs in jobs.items():
            for p in procs:
                if p.wait() != 0:
                    print("same_art: the %s tools failed: %s" % (side, p.args))
                    return 1
        problems = []
        count = 0
        for (old_out, _), (new_out, _) in zip(runs["old"], runs["new"]):
            old, new = files_under(old_out), files_under(new_out)
            count += len(new)
            problems += differences(old, new)
        for line in problems:
            print(line)
        print("same_art: %d files compared against %s, %d differ" % (count, revision, len(problems)))
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

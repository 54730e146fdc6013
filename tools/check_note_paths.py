#!/usr/bin/env python3
"""Checks that every file or folder the notes name exists.

A note is any Markdown file the repository keeps (Resources/ aside). What it names is taken from
its inline code spans (`...`) outside fenced blocks: a span without spaces that holds a "/" or
ends in a file extension, such as `Classes/UIWindow/README.md`, `UIWindow.h`, "Game/GameRole.h"
(an include), `app/FrameStats` (the .h/.cpp pair), `DefinitionData.h/.cpp` or
`platform/CCGL.{h,cpp}`. A name is found when it lies in the note's folder or one above it, or
when some kept path ends with it (an include path, a file named by its folder in a module).
Placeholders (<Key>, NAME.uii, *, $VAR), absolute and home paths, build folders and what the build
or a run makes are not looked for.

    tools/check_note_paths.py [ROOT]     prints "NOTE:LINE: `NAME`" per missing name; status 1 then
"""

import os
import re
import subprocess
import sys

# Made by the build or by a run, so never in the repository.
GENERATED_NAMES = {
    'data.dat',  # the resource package tools/respack writes
    'images', 'fonts', 'skeleton', 'particles',  # resource folders tools/artgen draws into
    'TarnelsRoot', 'tarnels.log',  # the client's data folder and log, made when it runs
    '9_CommonHeroShow_2.png',  # a picture the window gallery writes
}
# What a name must end in to be taken for a file without a "/" in it: dotted names such as
# `publisher.login` or `session.users` are fixtures and members, not files.
FILE_EXTENSIONS = {
    'h', 'hpp', 'c', 'cc', 'cpp', 'cxx', 'def', 'inc', 'md', 'txt', 'json', 'jsonl', 'py', 'sh', 'cmake',
    'xml', 'plist', 'png', 'uii', 'fnt', 'atlas', 'tab', 'tsv', 'csv', 'db', 'dat', 'log', 'ini', 'yml',
    'yaml', 'toml', 'cfg', 'supp', 'wav', 'ogg', 'mp3', 'ttf', 'html', 'js', 'css', 'bin', 'zip', 'pem',
}
GENERATED_SUFFIXES = (
    '.uii',  # layouts tools/uiigen makes from Resources/ui/manifests at build time
)
BUILD_FOLDER = re.compile(r'^build(-[A-Za-z0-9_.-]+)?(/|$)')
EXTENSION = re.compile(r'\.[A-Za-z][A-Za-z0-9]{0,5}$')
SPAN = re.compile(r'`([^`\n]+)`')
FENCE = re.compile(r'^\s*(```|~~~)')


def kept_paths(root):
    """The files the repository keeps, and every folder above them."""
    out = subprocess.run(['git', 'ls-files', '-z'], cwd=root, capture_output=True, check=True).stdout
    files = [f for f in out.decode('utf-8').split('\0') if f]
    folders = set()
    for f in files:
        d = os.path.dirname(f)
        while d and d not in folders:
            folders.add(d)
            d = os.path.dirname(d)
    return files, folders


def notes_of(files):
    return sorted(f for f in files if f.endswith('.md') and not f.startswith('Resources/'))


def named_in(text):
    """(line, name) of each path-like inline code span outside fenced blocks."""
    fenced = False
    for number, line in enumerate(text.split('\n'), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if fenced:
            continue
        for match in SPAN.finditer(line):
            name = match.group(1).strip()
            if len(name) > 1 and name[0] == '"' and name[-1] == '"':
                name = name[1:-1]
            if is_path(name):
                yield number, name


def is_path(name):
    # A brace group (`A.{h,cpp}`) may hold commas; the rest of the name may not.
    plain = re.sub(r'\{[^{}]*\}', 'x', name, count=1)
    if not name or any(c in plain for c in ' \t<>*$%=()[]:,;|\'"\\') or name.startswith(('/', '~', '-')):
        return False
    if name.startswith('.') and '/' not in name:
        return False  # an extension alone
    if re.fullmatch(r'[A-Z_]+\.[a-z]+', name):
        return False  # a placeholder such as NAME.uii
    if '/' in name:
        return True
    extension = EXTENSION.search(expansions(name)[0])
    return extension is not None and extension.group(0)[1:].lower() in FILE_EXTENSIONS


def expansions(name):
    """The paths a name stands for: `A.{h,cpp}` and `A.h/.cpp` stand for two."""
    brace = re.fullmatch(r'(.*)\{([^{}]*)\}(.*)', name)
    if brace:
        return [brace.group(1) + part + brace.group(3) for part in brace.group(2).split(',')]
    pair = re.fullmatch(r'(.*?)(\.[A-Za-z]+)/(\.[A-Za-z]+)', name)
    if pair:
        return [pair.group(1) + pair.group(2), pair.group(1) + pair.group(3)]
    return [name]


def is_generated(name):
    return (BUILD_FOLDER.match(name) is not None or os.path.basename(name.rstrip('/')) in GENERATED_NAMES
            or name.endswith(GENERATED_SUFFIXES))


class Finder:
    def __init__(self, files, folders):
        self.paths = set(files) | folders
        self.files = files
        self.by_ending = set()
        for path in self.paths:
            parts = path.split('/')
            for i in range(len(parts)):
                self.by_ending.add('/'.join(parts[i:]))
        # A stem names the .h/.cpp pair (or any file of that stem).
        self.stems = set()
        for f in files:
            stem, ext = os.path.splitext(f)
            if ext:
                parts = stem.split('/')
                for i in range(len(parts)):
                    self.stems.add('/'.join(parts[i:]))

    def exists(self, note, name):
        path = name.rstrip('/')
        if not path:
            return True
        folder = os.path.dirname(note)
        while True:
            candidate = os.path.normpath(os.path.join(folder, path)) if folder else os.path.normpath(path)
            if candidate in self.paths:
                return True
            if not folder:
                break
            folder = os.path.dirname(folder)
        if path in self.by_ending:
            return True
        return EXTENSION.search(path) is None and path in self.stems


def missing_names(root):
    files, folders = kept_paths(root)
    finder = Finder(files, folders)
    missing = []
    for note in notes_of(files):
        with open(os.path.join(root, note), encoding='utf-8') as f:
            text = f.read()
        for line, name in named_in(text):
            for path in expansions(name):
                if not is_generated(path) and not finder.exists(note, path):
                    missing.append((note, line, name))
                    break
    return missing


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    try:
        missing = missing_names(root)
    except (OSError, subprocess.CalledProcessError) as error:
        print('check_note_paths: %s' % error, file=sys.stderr)
        return 2
    for note, line, name in missing:
        print('%s:%d: `%s`' % (note, line, name))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

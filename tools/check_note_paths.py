#!/usr/bin/env python3
"""Checks that every file, folder and code name the notes name exists.

A note is any Markdown file the repository keeps (Resources/ aside). What it names:
- its inline code spans (`...`) outside fenced blocks that hold a path: a span without spaces that
  holds a "/" or ends in a file extension, such as `Classes/UIWindow/README.md`, `UIWindow.h`,
  `app/FrameStats` (the .h/.cpp pair), `DefinitionData.h/.cpp` or `platform/CCGL.{h,cpp}`. A path
  with a "/" is found from the note's folder or one above it (the repository's root included), or,
  in a note below the root, as the end of a path in the note's own folder (a module's note names
  its files by their folder in the module); a path that is only the end of a longer path elsewhere
  has lost its first folder. A quoted include ("Game/GameRole.h") and a bare file name (`UIWindow.h`)
  are found as the end of any kept path.
- the paths in its command blocks (fences marked sh, bash, shell or console): every word with a
  "/", found from the repository's root or the note's folder, as the commands run.
- its code names: a span that is one identifier or a qualified name (`CReplyCatchUp::isBehind`,
  `sendPaidRequest()`) with a "::", a lower-case letter before a capital, an inner "_" or a class's
  C prefix. Some kept file other than a note must hold it as a word (a qualified name: its last two
  parts in one file pair), or the preprocessor must paste it (`m_mm##Name` makes `m_mmHeroDefinition`).
Placeholders (<Key>, NAME.uii, *, $VAR), absolute and home paths, build folders and what the build
or a run makes are not looked for.

    tools/check_note_paths.py [ROOT]     prints "NOTE:LINE: `NAME`: why" per missing name; status 1 then
"""

import os
import re
import shlex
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
FENCE = re.compile(r'^\s*(```|~~~)\s*([A-Za-z0-9_+-]*)')
COMMAND_FENCES = {'sh', 'bash', 'shell', 'console'}
WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
QUALIFIED = re.compile(r'~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*(\(\))?')
PASTED_BEFORE = re.compile(r'([A-Za-z_][A-Za-z0-9_]*)\s*##')
PASTED_AFTER = re.compile(r'##\s*([A-Za-z_][A-Za-z0-9_]*)')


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
    """(line, name, kind) of each path-like or code-like name: kind is 'path', 'include' (a quoted
    path), 'command' (a word with a "/" in a command block) or 'code'."""
    fence = None
    for number, line in enumerate(text.split('\n'), 1):
        opening = FENCE.match(line)
        if opening:
            fence = opening.group(2).lower() if fence is None else None
            continue
        if fence is not None:
            if fence in COMMAND_FENCES:
                for word in command_words(line):
                    yield number, word, 'command'
            continue
        for match in SPAN.finditer(line):
            name = match.group(1).strip()
            kind = 'path'
            if len(name) > 1 and name[0] == '"' and name[-1] == '"':
                name = name[1:-1]
                kind = 'include'
            if is_path(name):
                yield number, name, kind
            elif kind == 'path' and is_code_name(name):
                yield number, name, 'code'


def command_words(line):
    """The words of a shell line that name a path: the value of an assignment or an option too."""
    try:
        words = shlex.split(line, comments=True)
    except ValueError:
        words = line.split('#', 1)[0].split()
    for word in words:
        if re.match(r'^[A-Za-z_][A-Za-z0-9_]*=', word) or word.startswith('--'):
            word = word.split('=', 1)[1] if '=' in word else ''
        if '/' in word and is_path(word):
            yield word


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


def is_code_name(name):
    """An identifier that reads as code, not as a word: `isBehind`, `C_Thing`, `A::b`, `CUIWindow`."""
    if not QUALIFIED.fullmatch(name):
        return False
    bare = name[:-2] if name.endswith('()') else name
    return ('::' in bare or re.search(r'[a-z][A-Z]', bare) is not None or '_' in bare.strip('_')
            or re.fullmatch(r'C[A-Z][A-Za-z0-9]*', bare) is not None)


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


def folders_up(folder):
    """The folder, each folder above it, and the root ('')."""
    while True:
        yield folder
        if not folder:
            return
        folder = os.path.dirname(folder)


class Finder:
    def __init__(self, files, folders):
        self.paths = set(files) | folders
        # A stem names the .h/.cpp pair (or any file of that stem).
        self.stems = set()
        for f in files:
            stem, ext = os.path.splitext(f)
            if ext:
                self.stems.add(stem)

    def _kept(self, path):
        return path in self.paths or (EXTENSION.search(path) is None and path in self.stems)

    def _ends(self, path, within):
        """A kept path below `within` ('' for anywhere) that ends with `path`."""
        ending = '/' + path
        below = within + '/' if within else ''
        for kept in (self.paths, self.stems if EXTENSION.search(path) is None else ()):
            for candidate in kept:
                if candidate.startswith(below) and (candidate == path or candidate.endswith(ending)):
                    return candidate
        return None

    def why_missing(self, note, name, kind):
        """None when the note's name is found, else why not."""
        path = name.rstrip('/')
        if not path:
            return None
        folder = os.path.dirname(note)
        bases = (folder, '') if kind == 'command' else folders_up(folder)
        for base in bases:
            if self._kept(os.path.normpath(os.path.join(base, path)) if base else os.path.normpath(path)):
                return None
        if kind == 'command':
            longer = self._ends(path, '')
            return 'no such path from the root' + (' (did you mean %s?)' % longer if longer else '')
        if '/' not in path or kind == 'include':
            return None if self._ends(path, '') else 'no such file or folder'
        if folder and self._ends(path, folder):
            return None
        longer = self._ends(path, '')
        if longer:
            return 'lost its first folder: %s' % longer
        return 'no such file or folder'


class CodeNames:
    """Every word of the kept files other than the notes, by file pair, and the pasted prefixes."""

    def __init__(self, root, files):
        self.words = set()
        self.by_pair = {}
        self.pasted_before = set()
        self.pasted_after = set()
        for f in files:
            if f.endswith('.md'):
                continue
            try:
                with open(os.path.join(root, f), 'rb') as stream:
                    data = stream.read()
            except OSError:
                continue
            if b'\0' in data[:8192]:
                continue  # binary
            text = data.decode('utf-8', 'replace')
            words = set(WORD.findall(text))
            self.words |= words
            self.by_pair.setdefault(os.path.splitext(f)[0], set()).update(words)
            if '##' in text:
                self.pasted_before.update(PASTED_BEFORE.findall(text))
                self.pasted_after.update(PASTED_AFTER.findall(text))

    def _word(self, word):
        if word in self.words:
            return True
        return (any(word.startswith(p) and word[len(p):] in self.words for p in self.pasted_before)
                or any(word.endswith(p) and word[:-len(p)] in self.words for p in self.pasted_after))

    def why_missing(self, name):
        bare = name[:-2] if name.endswith('()') else name
        parts = [part.lstrip('~') for part in bare.split('::')]
        missing = [part for part in parts if not self._word(part)]
        if missing:
            return 'no kept file holds %s' % ', '.join(missing)
        if len(parts) > 1:
            owner, member = parts[-2], parts[-1]
            if not any(owner in words and member in words for words in self.by_pair.values()):
                return 'no file holds %s beside %s' % (member, owner)
        return None


def missing_names(root):
    files, folders = kept_paths(root)
    finder = Finder(files, folders)
    code = None
    missing = []
    for note in notes_of(files):
        with open(os.path.join(root, note), encoding='utf-8') as f:
            text = f.read()
        for line, name, kind in named_in(text):
            if kind == 'code':
                code = code or CodeNames(root, files)
                why = code.why_missing(name)
                if why:
                    missing.append((note, line, name, why))
                continue
            for path in expansions(name):
                if is_generated(path):
                    continue
                why = finder.why_missing(note, path, kind)
                if why:
                    missing.append((note, line, name, why))
                    break
    return missing


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    try:
        missing = missing_names(root)
    except (OSError, subprocess.CalledProcessError) as error:
        print('check_note_paths: %s' % error, file=sys.stderr)
        return 2
    for note, line, name, why in missing:
        print('%s:%d: `%s`: %s' % (note, line, name, why))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

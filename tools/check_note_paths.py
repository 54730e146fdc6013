#!/usr/bin/env python3
"""Checks that every file, folder, heading and code name the notes name exists.

A note is any Markdown file the repository keeps (Resources/ aside). What it names:
- its inline code spans (`...`) outside fenced blocks that hold a path: a span without spaces that
  holds a "/" or ends in a file extension, such as `Classes/UIWindow/README.md`, `UIWindow.h`,
  `app/FrameStats` (the .h/.cpp pair), `DefinitionData.h/.cpp` or `platform/CCGL.{h,cpp}`. A path
  with a "/" is found from the note's folder or one above it (the repository's root included), or,
  in a note below the root, as the end of a path in the note's own folder (a module's note names
  its files by their folder in the module); a path that is only the end of a longer path elsewhere
  has lost its first folder. A quoted include ("Game/GameRole.h") and a bare file name (`UIWindow.h`)
  are found as the end of any kept path.
- its Markdown links ([text](target), ![picture](target), [name]: target) outside code: a relative
  target is a kept file or folder from the note's folder, as a reader's browser follows it, and
  its anchor (#part, or a link to a heading of the note itself) is a heading of the target note,
  written as the slug a Markdown renderer makes (lower case, punctuation dropped, spaces to "-",
  "-1", "-2" ... after repeated headings). Links with a scheme (https:, mailto:) are not followed.
- the paths in its fenced blocks. In a command block (sh, bash, shell or console): every word
  with a "/", found from the repository's root or the note's folder, as the commands run. In any
  other block (code, a format, an example): every word with a "/" that reads as a path, found as
  an inline path is, and every quoted include (#include "WindowDriver.h"); bare file names there
  are often an example's own (test_store.cpp, stage.png) and are not looked for.
- the file names its prose writes outside code spans, links and quotes (src/Thing.h, Thing.cpp),
  found as an inline path is; a quoted name ("watericon.png") is one the code uses, often made by
  the build, and is not looked for.
- its code names: a span that is one identifier, in any case (`grant`, `isBehind`, `C_Thing`,
  `CUIWindow`), or a qualified name (`CReplyCatchUp::isBehind`), bare, with "()" or written with
  its arguments (`checkParams(params, "iis", required)`, `findUINode<T>(name)`, `call.fixture(name)`:
  the arguments are not looked for). Some kept file other than a note must hold it as a word (a
  qualified or dotted call's last two parts in one file pair), or the preprocessor must paste it
  (`m_mm##Name` makes `m_mmHeroDefinition`). A name ending in "_" is a prefix (`ns_`), not looked for.
  A bare name that is a common word (lower-case letters only: `grant`, `award`) is looked for among
  the code's definitions, since comments, texts and locals hold most such words: a C or C++ name
  defined outside a function body (type, function, member, global, enumerator, macro) or called, a
  Python function, class, parameter, attribute, module or class name or a string that is a name, a
  JSON key, a word of a script or CMake file, a table's column, a folder or a file's stem.
- build-folder paths (`build/...`, `build-test/...`): what the build or a run makes is not kept,
  but the build folder mirrors the source tree, so the folders between the build folder and the
  last name must be kept folders (`build-test/tests/app/app_tour_tests`: `tests/app`), and a last
  name without an extension there, in a folder whose CMakeLists.txt names targets, must be one of
  its words (a program CMake builds, such as `app_tour_tests`). A name right below the build folder
  (`build/server-players`, `build/gallery/`) is what a run writes and is not looked for.
Placeholders (<Key>, NAME.uii, *, $VAR), absolute and home paths, and what the build or a run makes
(data.dat, the .uii layouts, ...) are not looked for.

    tools/check_note_paths.py [ROOT]     prints "NOTE:LINE: `NAME`: why" per missing name; status 1 then
"""

import ast
import json
import os
import re
import shlex
import subprocess
import sys
from urllib.parse import unquote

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
ANY_SPAN = re.compile(r'(`+)(?:(?!\1).)+?\1')
FENCE = re.compile(r'^\s{0,3}(```+|~~~+)\s*([A-Za-z0-9_+-]*)')
COMMAND_FENCES = {'sh', 'bash', 'shell', 'console'}
WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
IDENTIFIER = r'~?[A-Za-z_][A-Za-z0-9_]*'
QUALIFIED = re.compile(r'%s(::%s)*' % (IDENTIFIER, IDENTIFIER))
# A name written as a call: `f()`, `f(a, b)`, `A::f<T>(x)`, `call.fixture(name)`.
CALL = re.compile(r'(%s(?:(?:::|\.)%s)*)(<[^<>()]*>)?\((.*)\)' % (IDENTIFIER, IDENTIFIER))
PASTED_BEFORE = re.compile(r'([A-Za-z_][A-Za-z0-9_]*)\s*##')
PASTED_AFTER = re.compile(r'##\s*([A-Za-z_][A-Za-z0-9_]*)')
# [text](target "title"), ![picture](target), [text](<target with spaces>)
LINK = re.compile(r'!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^<>\n]*>|[^\s()]*)(?:\s+(?:"[^"]*"|\'[^\']*\'))?\s*\)')
# [name]: target
REFERENCE = re.compile(r'^\s{0,3}\[[^\]]+\]:\s*(<[^<>\n]*>|\S+)')
SCHEME = re.compile(r'^([A-Za-z][A-Za-z0-9+.-]*:|//)')
HEADING = re.compile(r'^\s{0,3}(#{1,6})(?:\s+(.*?))?(?:\s+#+)?\s*$')
SETEXT = re.compile(r'^\s{0,3}(=+|-+)\s*$')
# A word of a code block that may be a path: no quotes, brackets or separators of code.
CODE_WORD = re.compile(r'[A-Za-z0-9_.~/+-]+')
# A file name in prose: words and folders ending in a known extension, not part of a longer word.
PROSE_FILE = re.compile(r'(?<![\w/.~$*{-])((?:[\w.-]+/)*[\w-]+(?:\.[\w-]+)*\.(?:%s))(?![\w/-]|\.\w)'
                        % '|'.join(sorted(FILE_EXTENSIONS)))
INCLUDE = re.compile(r'#\s*include\s*"([^"]+)"')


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


def fenced_lines(text):
    """(line number, line, fence) of a note: fence is None outside a fenced block, else its info
    word in lower case ('' for none); the fence lines themselves are left out."""
    fence = None
    for number, line in enumerate(text.split('\n'), 1):
        marker = FENCE.match(line)
        if fence is None and marker:
            fence = (marker.group(1), marker.group(2).lower())
            continue
        if fence is not None and marker and marker.group(1)[0] == fence[0][0] and \
                len(marker.group(1)) >= len(fence[0]) and not marker.group(2):
            fence = None
            continue
        yield number, line, None if fence is None else fence[1]


def named_in(text):
    """(line, name, kind) of each path-like, linked or code-like name: kind is 'path', 'include' (a
    quoted path), 'command' (a word with a "/" in a command block), 'link' (a Markdown link's
    target, with its anchor) or 'code'."""
    for number, line, fence in fenced_lines(text):
        if fence is not None:
            if fence in COMMAND_FENCES:
                for word in command_words(line):
                    yield number, word, 'command'
            else:
                for include in INCLUDE.findall(line):
                    yield number, include, 'include'
                for word in code_block_words(INCLUDE.sub(' ', line)):
                    yield number, word, 'path'
            continue
        for target in links_in(line):
            yield number, target, 'link'
        for name in prose_files(line):
            yield number, name, 'path'
        for match in SPAN.finditer(line):
            name = match.group(1).strip()
            kind = 'path'
            if len(name) > 1 and name[0] == '"' and name[-1] == '"':
                name = name[1:-1]
                kind = 'include'
            if is_path(name):
                yield number, name, kind
            elif kind == 'path' and code_name(name):
                yield number, name, 'code'


def links_in(line):
    """The targets of a line's Markdown links and reference definitions, code spans aside."""
    plain = ANY_SPAN.sub(lambda m: ' ' * len(m.group(0)), line)
    targets = [m.group(1) for m in LINK.finditer(plain)]
    reference = REFERENCE.match(plain)
    if reference:
        targets.append(reference.group(1))
    for target in targets:
        target = target[1:-1] if target.startswith('<') else target
        if target and not SCHEME.match(target):
            yield target


def prose_files(line):
    """The file names a line writes in its prose, outside code spans, links and quotes
    ("watericon.png" is a name the code uses, often one the build makes)."""
    plain = ANY_SPAN.sub(lambda m: ' ' * len(m.group(0)), line)
    if REFERENCE.match(plain):
        return
    plain = re.sub(r'"[^"]*"|<[^<>]*>', ' ', LINK.sub(' ', plain))
    for match in PROSE_FILE.finditer(plain):
        if is_path(match.group(1)):
            yield match.group(1)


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


def code_block_words(line):
    """The words of a line of code or of an example that name a path: those with a "/"."""
    for word in CODE_WORD.findall(line):
        word = word.rstrip('.')
        if '/' in word and is_path(word) and not word.endswith('/.'):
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


def balanced(text):
    depth = 0
    for c in text:
        depth += {'(': 1, ')': -1}.get(c, 0)
        if depth < 0:
            return False
    return depth == 0


def code_name(span):
    """The code name a span writes, its template and call arguments left out: `isBehind`,
    `A::b`, `f(x, y)` gives `f`, `call.fixture(name)` gives `call.fixture`; None for a span that
    writes none, or only a prefix such as `ns_`."""
    call = CALL.fullmatch(span)
    if call and balanced(call.group(3)):
        name = call.group(1)
    elif QUALIFIED.fullmatch(span):
        name = span
    else:
        return None
    return None if name.endswith('_') else name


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
    return os.path.basename(name.rstrip('/')) in GENERATED_NAMES or name.endswith(GENERATED_SUFFIXES)


def folders_up(folder):
    """The folder, each folder above it, and the root ('')."""
    while True:
        yield folder
        if not folder:
            return
        folder = os.path.dirname(folder)


def slug_text(heading):
    """A heading's text as rendered: code marks, emphasis marks, links and tags reduced to their text."""
    text = re.sub(r'!?\[([^\]]*)\]\([^)]*\)', r'\1', heading)
    text = re.sub(r'<[^>]+>', '', text)
    return text.replace('`', '').replace('*', '')


def slugs_of(text):
    """The anchors of a note's headings, as a Markdown renderer makes them."""
    found, counts, previous = set(), {}, None
    for _, line, fence in fenced_lines(text):
        heading = None
        if fence is None:
            atx = HEADING.match(line)
            if atx:
                heading = atx.group(2) or ''
            elif SETEXT.match(line) and previous and previous.strip() and not previous.startswith((' ', '\t', '-', '*')):
                heading = previous.strip()
        previous = line if fence is None else None
        if heading is None:
            continue
        slug = re.sub(r'[^\w\- ]', '', slug_text(heading).strip().lower()).replace(' ', '-')
        n = counts.get(slug, 0)
        counts[slug] = n + 1
        found.add(slug if n == 0 else '%s-%d' % (slug, n))
    return found


class Finder:
    def __init__(self, root, files, folders):
        self.root = root
        self.folders = folders
        self.paths = set(files) | folders
        # A stem names the .h/.cpp pair (or any file of that stem).
        self.stems = set()
        for f in files:
            stem, ext = os.path.splitext(f)
            if ext:
                self.stems.add(stem)
        self.slugs = {}
        self.cmake_words = {}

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

    def _read(self, path):
        with open(os.path.join(self.root, path), encoding='utf-8', errors='replace') as f:
            return f.read()

    def why_missing(self, note, name, kind):
        """None when the note's name is found, else why not."""
        if kind == 'link':
            return self.why_link_missing(note, name)
        path = name.rstrip('/')
        if not path:
            return None
        if BUILD_FOLDER.match(path) and kind in ('path', 'command'):
            return self.why_build_missing(path, name.endswith('/'))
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

    def why_build_missing(self, path, is_folder):
        """A path below a build folder: the folders between the build folder and its last name
        mirror kept folders, and a program's name there is a word of that folder's CMakeLists.txt."""
        parts = path.split('/')[1:]
        if len(parts) < 2:
            return None  # what a run writes at the build folder's top
        folder, last = '/'.join(parts[:-1]), parts[-1]
        if folder not in self.folders:
            return 'the build folder mirrors no kept folder %s' % folder
        cmake = folder + '/CMakeLists.txt'
        if not is_folder and EXTENSION.search(last) is None and cmake in self.paths:
            if cmake not in self.cmake_words:
                self.cmake_words[cmake] = set(re.findall(r'[A-Za-z0-9_.+-]+', self._read(cmake)))
            if last not in self.cmake_words[cmake]:
                return 'no target %s in %s' % (last, cmake)
        return None

    def why_link_missing(self, note, target):
        """A link's target is a kept file or folder from the note's folder, and its anchor a
        heading of the note it leads to."""
        path, _, anchor = target.partition('#')
        path = unquote(path)
        if path:
            base = '' if path.startswith('/') else os.path.dirname(note)
            whole = os.path.normpath(os.path.join(base, path.lstrip('/')))
            if whole.startswith('..') or not (whole.rstrip('/') in self.paths):
                return 'no such file or folder from the note\'s folder'
        else:
            whole = note
        if anchor and whole.endswith('.md'):
            if whole not in self.slugs:
                self.slugs[whole] = slugs_of(self._read(whole))
            if unquote(anchor).lower() not in self.slugs[whole]:
                return 'no heading #%s in %s' % (anchor, whole)
        return None


# A common word as a code name: (all lower-case letters) is looked for among the code's
# definitions, not in any text, since prose, comments and locals hold most such words anyway.
COMMON_WORD = re.compile(r'[a-z]+')
C_SOURCES = ('.h', '.hpp', '.c', '.cc', '.cpp', '.cxx', '.def', '.inc', '.mm')
C_TOKEN = re.compile(r'''//[^\n]*|/\*.*?\*/|R"(?P<d>[^()\\\s]{0,16})\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"'''
                     r'''|'(?:\\.|[^'\\\n])*'|#\s*define\b|[A-Za-z_]\w*|\d\w*|::|->|\S''', re.S)
# Words before a name that do not make it a declaration: `return x;`, `case x:`, `new T(...)`.
NOT_A_TYPE = {'return', 'case', 'new', 'delete', 'throw', 'goto', 'else', 'do', 'sizeof', 'public', 'private',
              'protected', 'co_return', 'co_yield', 'default', 'using', 'typedef', 'operator'}
C_KEYWORDS = {'alignas', 'auto', 'bool', 'break', 'case', 'catch', 'char', 'class', 'const', 'constexpr',
              'continue', 'default', 'delete', 'do', 'double', 'else', 'enum', 'explicit', 'extern', 'false',
              'final', 'float', 'for', 'friend', 'goto', 'if', 'inline', 'int', 'long', 'mutable', 'namespace',
              'new', 'noexcept', 'nullptr', 'operator', 'override', 'private', 'protected', 'public', 'return',
              'short', 'signed', 'sizeof', 'static', 'struct', 'switch', 'template', 'this', 'throw', 'true',
              'try', 'typedef', 'typename', 'union', 'unsigned', 'using', 'virtual', 'void', 'volatile', 'while'}
SCOPES = {'class', 'struct', 'union', 'namespace', 'enum', 'extern'}
DECLARED_BEFORE = {'(', ';', '=', '{', '[', ',', ')', ':'}
IDENTIFIER_TEXT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')


def c_definitions(text):
    """The names a C or C++ text defines outside function bodies (types, functions, members,
    globals, enumerators, macros, aliases), and the names its string literals are whole."""
    found = set()
    toks = [m.group(0) for m in C_TOKEN.finditer(text) if not m.group(0).startswith(('//', '/*'))]
    stack = []  # 'scope', 'enum' or 'body' for each open brace
    since = []
    for i, tok in enumerate(toks):
        prev = toks[i - 1] if i else ''
        after = toks[i + 1] if i + 1 < len(toks) else ''
        if tok == '{':
            kind = 'body'
            if 'enum' in since:
                kind = 'enum'
            elif SCOPES & set(since):
                kind = 'scope'
            stack.append(kind)
            since = []
            continue
        if tok == '}':
            if stack:
                stack.pop()
            since = []
            continue
        if tok == ';':
            since = []
            continue
        since.append(tok)
        if tok[0] in '"\'' or tok.startswith('R"'):
            inner = tok[1:-1]
            if IDENTIFIER_TEXT.fullmatch(inner):
                found.add(inner)
            continue
        if tok.startswith('#'):
            if IDENTIFIER_TEXT.fullmatch(after):
                found.add(after)
            continue
        if not IDENTIFIER_TEXT.fullmatch(tok):
            continue
        if tok in C_KEYWORDS:
            found.add(tok)
            continue
        if prev in SCOPES or (prev == 'using' and after == '='):
            found.add(tok)
            continue
        if stack and stack[-1] == 'enum' and prev in ('{', ','):
            found.add(tok)
            continue
        typed = (IDENTIFIER_TEXT.fullmatch(prev) and prev not in NOT_A_TYPE) or prev in ('>', '*', '&', '&&', '::', '~')
        if any(kind == 'body' for kind in stack):
            # A call names a function that exists, the C library's too (rand()); a local made
            # with parentheses (Type name(args)) is no call.
            if after == '(' and not typed:
                found.add(tok)
            continue
        if typed and after in DECLARED_BEFORE:
            found.add(tok)
    return found


def python_definitions(text):
    """The names a Python text defines: functions, classes, their parameters, names assigned
    at module or class level, attributes assigned anywhere, imports, and the strings that are a
    name (dictionary keys, members read by name)."""
    try:
        tree = ast.parse(text)
    except (SyntaxError, ValueError):
        return set()
    found = set()

    def top_targets(body):
        for node in body:
            targets = node.targets if isinstance(node, ast.Assign) else \
                [node.target] if isinstance(node, (ast.AnnAssign, ast.AugAssign)) else []
            for target in targets:
                for name in ast.walk(target):
                    if isinstance(name, ast.Name):
                        found.add(name.id)

    top_targets(tree.body)
    for node in ast.walk(tree):
        if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef, ast.ClassDef)):
            found.add(node.name)
            if isinstance(node, ast.ClassDef):
                top_targets(node.body)
            else:
                found.update(a.arg for a in node.args.args + node.args.kwonlyargs + node.args.posonlyargs)
        elif isinstance(node, ast.Attribute) and isinstance(node.ctx, ast.Store):
            found.add(node.attr)
        elif isinstance(node, ast.alias):
            found.add((node.asname or node.name).split('.')[0])
        elif isinstance(node, ast.Constant) and isinstance(node.value, str) and IDENTIFIER_TEXT.fullmatch(node.value):
            found.add(node.value)
        elif isinstance(node, ast.keyword) and node.arg:
            found.add(node.arg)
    return found


def json_keys(value, found):
    if isinstance(value, dict):
        for key, member in value.items():
            if IDENTIFIER_TEXT.fullmatch(key):
                found.add(key)
            json_keys(member, found)
    elif isinstance(value, list):
        for member in value:
            json_keys(member, found)


def definitions_of(path, text):
    """The names a kept file defines, by its kind; a file of no known kind defines none."""
    if path.endswith(C_SOURCES):
        return c_definitions(text)
    if path.endswith('.py'):
        return python_definitions(text)
    if path.endswith('.json'):
        found = set()
        try:
            json_keys(json.loads(text), found)
        except ValueError:
            pass
        return found
    if path.endswith(('.sh', '.cmake', 'CMakeLists.txt')) or os.path.basename(path) in ('run', 'Makefile'):
        # Commands, options, variables and targets: every word outside its comments.
        return set(WORD.findall(re.sub(r'(?m)(^|\s)#.*$', ' ', text)))
    if path.endswith(('.txt', '.tsv')):
        header = text.split('\n', 1)[0]
        return set(WORD.findall(header)) if '\t' in header else set()
    if path.endswith('.xml'):
        return set(re.findall(r'</?([A-Za-z_][\w]*)', text)) | set(re.findall(r'([A-Za-z_]\w*)\s*=\s*"', text))
    return set()


class CodeNames:
    """Every word of the kept files other than the notes, by file pair, and the pasted prefixes."""

    def __init__(self, root, files):
        self.words = set()
        self.by_pair = {}
        self.pasted_before = set()
        self.pasted_after = set()
        self.defined = set()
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
            self.defined |= definitions_of(f, text)
            # A module's folder and a file's stem are named as words too (`sqlite`, `respack`).
            self.defined.add(os.path.basename(os.path.splitext(f)[0]))
            self.defined.update(f.split('/')[:-1])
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
        parts = [part.lstrip('~') for part in re.split(r'::|\.', name)]
        missing = [part for part in parts if not self._word(part)]
        if missing:
            return 'no kept file holds %s' % ', '.join(missing)
        if len(parts) == 1 and COMMON_WORD.fullmatch(name) and name not in self.defined:
            return 'no code defines %s (only text or a local holds it)' % name
        if len(parts) > 1:
            owner, member = parts[-2], parts[-1]
            if not any(owner in words and member in words for words in self.by_pair.values()):
                return 'no file holds %s beside %s' % (member, owner)
        return None


def missing_names(root):
    files, folders = kept_paths(root)
    finder = Finder(root, files, folders)
    code = None
    missing = []
    for note in notes_of(files):
        with open(os.path.join(root, note), encoding='utf-8') as f:
            text = f.read()
        for line, name, kind in named_in(text):
            if kind == 'code':
                code = code or CodeNames(root, files)
                why = code.why_missing(code_name(name))
                if why:
                    missing.append((note, line, name, why))
                continue
            for path in ([name] if kind == 'link' else expansions(name)):
                if kind != 'link' and not BUILD_FOLDER.match(path) and is_generated(path):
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

#!/usr/bin/env python3
"""Finds the lists of windows kept by hand and checks that the window recipe names each.

The windows are the lines of Classes/UIWindow/UIWindowList.def (id, class, key). In code a window
is written by hand as its enumerator (E_UIWND_Mail), its class (CGuiMail) or, where the code makes
plain that a number is a window id, its number (a quoted key such as "Mail" is too often the name
of something else, a building or a layout, to count). A list is one place that names at least
MIN_WINDOWS different windows:
- one braced initializer, with everything inside it (a table of cases whose lambdas open windows
  counts as the table); numbers count in one whose name speaks of windows (kSyncWindows = {24, 25,
  ...}, in a file that uses the window ids);
- the rows one function appends to one container (cases.push_back({...}), emplace_back, insert),
  each row written in the call or as a braced variable appended after it (HeldCase c{...};
  cases.push_back(c));
- one switch: its case labels, and the windows its arms name (a goods type's tip window); numbers
  count as labels when the switch is over a window id (a variable named id, nId, eId, nWnd, eWindow
  and the like, in a file that uses the window ids);
- one chain of comparisons with a window id (`id == 14 || (id >= 37 && id <= 39)`);
- the entries of one list macro in a .def file (UIWND_ENTRY(...));
- the rows of a tab-separated table whose cells hold a window's id and its key (the "ui" table).
C and C++ sources and tables are read; the notes are not. Calls that name a window to open or to
look at (push(E_UIWND_Mail)) outside such a place are uses, not lists.

The recipe (Classes/UIWindow/README.md) keeps the table under RECIPE_HEADING, one row per file
that holds a list, saying when a new window joins it. The check fails for a file with a list that
the table does not name, and for a row whose file holds no list (any more).

    tools/check_window_lists.py [ROOT]          prints the lists and the recipe's misses; status 1 on a miss
"""

import collections
import os
import re
import subprocess
import sys

WINDOW_LIST = 'Classes/UIWindow/UIWindowList.def'
RECIPE = 'Classes/UIWindow/README.md'
RECIPE_HEADING = '### Lists of windows kept by hand'
MIN_WINDOWS = 5

SOURCE_EXTENSIONS = ('.cpp', '.h', '.hpp', '.cc', '.c', '.def', '.inc')
TABLE_EXTENSIONS = ('.txt', '.tsv')
WORD = re.compile(r'[A-Za-z_]\w*')
TOKEN = re.compile(r'''//[^\n]*|/\*.*?\*/|R"(?P<d>[^()\\\s]{0,16})\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"'''
                   r'''|'(?:\\.|[^'\\\n])*'|[A-Za-z_]\w*|\d+|\|\||&&|==|!=|>=|<=|::|->|\S''', re.S)
ID_VARIABLE = re.compile(r'^(?:[nei]?(?:UI)?(?:Wnd|Window|UIWnd)(?:Id)?|[ne]?Id|id)$')
# The name of a braced list of window ids written as numbers: kAllSyncWindows, s_arrWndIds.
WINDOWS_NAME = re.compile(r'Wnd|Window', re.I)
# The calls that append one row to a container.
APPENDS = {'push_back', 'emplace_back', 'insert', 'emplace'}
USES_WINDOW_IDS = re.compile(r'E_UIWND_|E_UIWindowId|kUIWindowIdCount|UIWindowDefine\.h')
DECLARATIONS = {'class', 'struct', 'enum', 'union', 'namespace'}
BEFORE_A_BLOCK = {')', 'else', 'do', 'try', 'const', 'noexcept', 'override', 'mutable', 'final', ';', '}', ':',
                  ']', '{'}


def windows(root):
    """(id by key, id by class) of the window list."""
    by_key, by_class = {}, {}
    with open(os.path.join(root, WINDOW_LIST), encoding='utf-8') as f:
        for line in f:
            entry = re.match(r'\s*UIWND_ENTRY\(\s*(\d+)\s*,\s*(\w+)\s*,\s*(\w+)\s*\)', line)
            if entry:
                by_key[entry.group(3)] = int(entry.group(1))
                by_class[entry.group(2)] = int(entry.group(1))
    return by_key, by_class


def tokens(text):
    """(token, line) of a C++ text, comments left out."""
    line, at = 1, 0
    for match in TOKEN.finditer(text):
        line += text.count('\n', at, match.start())
        at = match.start()
        token = match.group(0)
        if not token.startswith(('//', '/*')):
            yield token, line


class Lists:
    """The places of one source file that name windows, with the windows each names."""

    def __init__(self, by_key, by_class):
        self.by_key, self.by_class = by_key, by_class
        self.ids = set(by_key.values())

    def window_of(self, token):
        if token.startswith('E_UIWND_'):
            return self.by_key.get(token[len('E_UIWND_'):])
        return self.by_class.get(token)

    def in_source(self, path, text):
        """{place: (first line, kind, set of window ids)} of a C or C++ file."""
        toks = list(tokens(text))
        numbers = USES_WINDOW_IDS.search(text) is not None
        places = {}

        def note(place, line, kind, ids):
            held = places.setdefault(place, [line, kind, set()])
            held[2] |= ids

        stack = []  # (bracket, 'init' / 'block' / 'switch' / 'scope' / None, token index)
        since = []  # tokens since the last ; { or } at this level
        rows = {}  # {(function, variable): windows} of the braced variables a function declared
        for i, (tok, line) in enumerate(toks):
            prev = toks[i - 1][0] if i else ''
            if tok == '{':
                parent = stack[-1] if stack else None
                if parent and parent[1] == 'init':
                    kind = 'init'
                elif DECLARATIONS & set(since) or prev == '':
                    kind = 'scope'  # a namespace's or a class's: no function's
                elif prev in BEFORE_A_BLOCK:
                    kind = 'switch' if self.switch_at(toks, i) is not None else 'block'
                else:
                    kind = 'init'
                stack.append(('{', kind, i))
                since = []
                continue
            if tok in ('(', '['):
                stack.append((tok, None, i))
                since.append(tok)
                continue
            if tok in (')', '}', ']'):
                if stack:
                    stack.pop()
                since = [] if tok == '}' else since + [tok]
                continue
            if tok in APPENDS and prev in ('.', '->') and i + 3 < len(toks) and toks[i + 1][0] == '(' \
                    and WORD.fullmatch(toks[i + 2][0]) and toks[i + 3][0] == ')':
                # cases.push_back(c): the rows of the braced variable c join the container's.
                function = self.function_of(stack)
                held = rows.get((function, toks[i + 2][0]))
                if held:
                    note(('rows', function, toks[i - 2][0]), toks[i][1], 'rows appended', held)
            if tok == ';':
                since = []
                continue
            since.append(tok)
            if path.endswith('.def') and re.fullmatch(r'[A-Z][A-Z0-9_]*_ENTRY', tok) and i + 1 < len(toks) \
                    and toks[i + 1][0] == '(':
                ids = {w for w in (self.window_of(t) for t, _ in toks[i + 2:i + 8]) if w is not None}
                note(('macro', tok), line, 'list macro %s' % tok, ids)
                continue
            window = self.window_of(tok)
            number = numbers and tok.isdigit() and int(tok) in self.ids
            if window is None and not number:
                continue
            outer = next((entry for entry in stack if entry[1] == 'init'), None)
            if outer is not None and number and WINDOWS_NAME.search(self.declared_name(toks, outer[2])):
                note(('init', outer[2]), toks[outer[2]][1], 'braced table', {int(tok)})
                continue
            if prev == 'case':
                switch = self.switch_of(toks, i)
                if switch is None:
                    continue
                variable = toks[switch + 2][0] if switch + 3 < len(toks) and toks[switch + 1][0] == '(' \
                    and toks[switch + 3][0] == ')' else ''
                if number and not ID_VARIABLE.match(variable):
                    continue
                note(('switch', switch), toks[switch][1], 'switch cases', {window if window is not None else int(tok)})
                continue
            if prev in ('==', '!=', '>=') and (window is not None or ID_VARIABLE.match(toks[i - 2][0])):
                start = self.statement_start(toks, i)
                ids = {window if window is not None else int(tok)}
                # A range on the same variable: id >= 37 && id <= 39.
                if prev == '>=' and number and i + 4 < len(toks) and toks[i + 1][0] == '&&' and \
                        toks[i + 2][0] == toks[i - 2][0] and toks[i + 3][0] == '<=' and toks[i + 4][0].isdigit():
                    ids = set(range(int(tok), int(toks[i + 4][0]) + 1)) & self.ids
                elif prev == '>=':
                    continue
                note(('chain', start), toks[start][1], 'comparisons', ids)
                continue
            if number:
                continue
            if outer is not None:
                note(('init', outer[2]), toks[outer[2]][1], 'braced table', {window})
                function = self.function_of(stack)
                call = self.append_of(toks, outer[2])
                if call is not None:
                    note(('rows', function, toks[call - 2][0]), toks[call][1], 'rows appended', {window})
                else:
                    rows.setdefault((function, self.declared_name(toks, outer[2])), set()).add(window)
            switch = next((entry for entry in reversed(stack) if entry[1] == 'switch'), None)
            if switch is not None:
                start = self.switch_at(toks, switch[2])
                if start is not None:
                    note(('switch', start), toks[start][1], 'switch cases', {window})
        return places

    @staticmethod
    def function_of(stack):
        """The token index of the outermost block that is a function's body, None at file scope."""
        return next((entry[2] for entry in stack if entry[1] in ('block', 'switch')), None)

    @staticmethod
    def switch_at(toks, i):
        """The token index of `switch` when the { at i opens a switch's body (switch (...) {), else None."""
        if i < 1 or toks[i - 1][0] != ')':
            return None
        k, parens = i - 1, 0
        while k >= 0:
            if toks[k][0] == ')':
                parens += 1
            elif toks[k][0] == '(':
                parens -= 1
                if parens == 0:
                    break
            k -= 1
        return k - 1 if k >= 1 and toks[k - 1][0] == 'switch' else None

    @staticmethod
    def declared_name(toks, i):
        """The variable a braced initializer at i gives its value to (name{, name = {, name[] = {),
        '' for none."""
        j = i - 1
        assigned = j >= 0 and toks[j][0] == '='
        if assigned:
            j -= 1
        while j >= 1 and toks[j][0] == ']':
            while j >= 0 and toks[j][0] != '[':
                j -= 1
            j -= 1
        if j < 0 or not WORD.fullmatch(toks[j][0]):
            return ''
        # Without "=", a type must stand before the name: Window{...} alone makes a value.
        before = toks[j - 1][0] if j else ''
        if not assigned and (before in ('return', 'case', 'new', 'throw') or
                             not (WORD.fullmatch(before) or before in ('>', '*', '&'))):
            return ''
        return toks[j][0]

    @staticmethod
    def append_of(toks, i):
        """The token index of the append call whose argument the braced initializer at i is:
        rows.push_back({...}) or rows.emplace_back(Row{...}); None otherwise."""
        j = i - 1
        if j >= 0 and WORD.fullmatch(toks[j][0]):
            j -= 1  # a type named before the braces
        if j >= 3 and toks[j][0] == '(' and toks[j - 1][0] in APPENDS and toks[j - 2][0] in ('.', '->'):
            return j - 1
        return None

    @staticmethod
    def switch_of(toks, i):
        depth = 0
        for j in range(i - 1, -1, -1):
            tok = toks[j][0]
            if tok == '}':
                depth += 1
            elif tok == '{':
                if depth == 0 and j >= 1 and toks[j - 1][0] == ')':
                    return Lists.switch_at(toks, j)
                depth = max(depth - 1, 0)
        return None

    @staticmethod
    def statement_start(toks, i):
        j = i
        while j > 0 and toks[j - 1][0] not in (';', '{', '}'):
            j -= 1
        return j

    def in_table(self, text):
        """{place: (first line, kind, ids)} of a tab-separated table: its rows that hold a window's
        id and its key."""
        ids, first = set(), None
        for number, row in enumerate(text.split('\n'), 1):
            cells = row.split('\t')
            for cell in cells:
                window = self.by_key.get(cell.strip())
                if window is not None and str(window) in (c.strip() for c in cells):
                    ids.add(window)
                    first = first or number
        return {('table', 0): [first, 'table rows', ids]} if ids else {}


def kept_files(root):
    out = subprocess.run(['git', 'ls-files', '-z'], cwd=root, capture_output=True, check=True).stdout
    return [f for f in out.decode('utf-8').split('\0') if f]


def hand_lists(root):
    """[(file, line, kind, number of windows)] of every list of at least MIN_WINDOWS windows."""
    by_key, by_class = windows(root)
    finder = Lists(by_key, by_class)
    found = []
    for path in kept_files(root):
        if not path.endswith(SOURCE_EXTENSIONS + TABLE_EXTENSIONS):
            continue
        try:
            with open(os.path.join(root, path), encoding='utf-8') as f:
                text = f.read()
        except (OSError, UnicodeDecodeError):
            continue
        if path.endswith(TABLE_EXTENSIONS):
            places = finder.in_table(text)
        elif 'E_UIWND_' in text or 'CGui' in text or USES_WINDOW_IDS.search(text):
            places = finder.in_source(path, text)
        else:
            continue
        for line, kind, ids in sorted(places.values(), key=lambda p: p[0]):
            if len(ids) >= MIN_WINDOWS:
                found.append((path, line, kind, len(ids)))
    return found


def recipe_rows(root):
    """The files the recipe's table names: the first code span of each row."""
    with open(os.path.join(root, RECIPE), encoding='utf-8') as f:
        text = f.read()
    if RECIPE_HEADING not in text:
        return None
    section = text.split(RECIPE_HEADING, 1)[1]
    section = re.split(r'\n#{1,3} ', section, 1)[0]
    rows = collections.OrderedDict()
    for line in section.split('\n'):
        cell = re.match(r'\|\s*`([^`]+)`', line)
        if cell:
            rows[cell.group(1)] = line
    return rows


def misses(root):
    """(the lists found, the recipe's misses as lines to print)."""
    found = hand_lists(root)
    rows = recipe_rows(root)
    if rows is None:
        return found, ['%s: no section "%s"' % (RECIPE, RECIPE_HEADING)]
    problems = []
    files = collections.OrderedDict()
    for path, line, kind, count in found:
        files.setdefault(path, []).append('%d (%s, %d windows)' % (line, kind, count))
    for path, where in files.items():
        if path not in rows:
            problems.append('%s: a list of windows at line %s that the recipe does not name' % (path, ', '.join(where)))
    for path in rows:
        if path not in files:
            problems.append('%s: named by the recipe\'s table, but it holds no list of %d or more windows'
                            % (path, MIN_WINDOWS))
    return found, problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    try:
        found, problems = misses(root)
    except (OSError, subprocess.CalledProcessError) as error:
        print('check_window_lists: %s' % error, file=sys.stderr)
        return 2
    for path, line, kind, count in found:
        print('%s:%d: %s, %d windows' % (path, line, kind, count))
    for problem in problems:
        print('MISSING: %s' % problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

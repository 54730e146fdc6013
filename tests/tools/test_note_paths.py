"""Every file, folder and code name the repository's notes name exists; the checker finds one that does not."""
import os
import re
import subprocess
import tempfile
import unittest

import checker_tree

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
CHECKER = os.path.join(ROOT, 'tools', 'check_note_paths.py')

# The kept files of a small repository the planted notes name.
SOURCES = {
    'mod/src/Thing.h': 'class CThing { public: bool isBehind() const; };\n'
                       '#define THING_TABLE(Name) int m_mm##Name;\nTHING_TABLE(Hero)\n',
    'mod/src/Thing.cpp': '#include "src/Thing.h"\nbool CThing::isBehind() const { return sendPaidRequest(); }\n'
                         'int grant(int plain) { return checkParams(plain); }\n',
    'mod/CMakeLists.txt': 'add_executable(thing_tests src/Thing.cpp)\n',
    'mod/guide.py': 'def fixture(call):\n    # An award is given here.\n    award = "the award"\n    return call\n',
    'mod/src/Award.cpp': '// Each award is counted.\nint total()\n{\n    int award = rand();\n    return award;\n}\n',
    'other/deep/Inner.h': 'struct SC_Inner {};\n',
    'tools/run.sh': '#!/bin/sh\n',
    'mod/PARTS.md': '# Parts of `Thing`\n\n## The first part\n\n## The first part\n\nA setext heading\n---\n',
}

# A note's bullet is read as one thought; past about 150 words it wants splitting.
BULLET_WORDS = 150
LIST_ITEM = re.compile(r'^(\s*)(?:[-*+]|\d+[.)])\s+(.*)')
# Lines that start a block of their own and so end a list item's paragraph: a heading, a quote,
# a table row, a fence, an HTML block or a rule.
OWN_BLOCK = re.compile(r'^\s{0,3}(#{1,6}(\s|$)|>|\||```|~~~|<|([-*_]\s*){3,}$)')


def bullets(text):
    """(line, words) of each list item of a note outside fenced blocks, as a Markdown renderer
    shows it: its paragraph goes on over the lines that follow, indented or not (a line written
    without a blank line after a bullet joins it), and over the indented paragraphs after a blank
    line; a blank line and then an unindented line, a new item or a block of its own end it."""
    return [(number, len(words)) for number, words, _ in list_items(text)]


def joined_lines(text):
    """The unindented lines a renderer joins to the list item above them, no blank line between:
    a paragraph meant to stand alone, or a bullet's text that does not show where it belongs."""
    return [line for _, _, joined in list_items(text) for line in joined]


def list_items(text):
    """(line, words, the unindented lines joined to it) of each list item, as bullets() reads them."""
    items, fence, current, blank = [], None, None, False
    for number, line in enumerate(text.split('\n'), 1):
        marker = re.match(r'^\s{0,3}(```+|~~~+)', line)
        if fence is not None:
            if marker and marker.group(1)[0] == fence[0] and len(marker.group(1)) >= len(fence):
                fence = None
            continue
        if marker:
            fence, current = marker.group(1), None
            continue
        if not line.strip():
            blank = True
            continue
        item = LIST_ITEM.match(line)
        indent = len(line) - len(line.lstrip())
        if item and not blank and number > 1 and (current is None or indent > current[2]) and \
                re.match(r'\s*\d+[.)]', line) and not re.match(r'\s*1[.)]', line):
            item = None  # "22) are stacks" inside a paragraph: only a list from 1 interrupts one
        if item:
            current = [number, item.group(2).split(), len(item.group(1)), []]
            items.append(current)
        elif current is not None and not OWN_BLOCK.match(line) and (not blank or indent > current[2]):
            current[1].extend(line.split())
            if indent <= current[2]:
                current[3].append(number)
        else:
            current = None
        blank = False
    return [(number, words, joined) for number, words, _, joined in items]


def check(root):
    return checker_tree.run(CHECKER, root)


def check_notes(notes):
    """The checker's status and findings ("NOTE:LINE: `NAME`", its reason apart) over SOURCES and the notes."""
    code, out = checker_tree.run_planted(CHECKER, dict(SOURCES, **notes))
    return code, out, [line.split('`: ')[0] + '`' for line in out.splitlines()]


class NotePathsTest(unittest.TestCase):
    def test_the_repository_notes_name_only_what_exists(self):
        code, out = check(ROOT)
        self.assertEqual(0, code, out)

    @staticmethod
    def notes():
        notes = subprocess.run(['git', 'ls-files', '*.md'], cwd=ROOT, capture_output=True, text=True,
                               check=True).stdout.split()
        return [note for note in notes if not note.startswith('Resources/')]

    def test_no_bullet_of_a_note_runs_past_about_150_words(self):
        long = []
        for note in self.notes():
            with open(os.path.join(ROOT, note), encoding='utf-8') as f:
                long += ['%s:%d: %d words' % (note, line, words) for line, words in bullets(f.read())
                         if words > BULLET_WORDS]
        self.assertEqual([], long)

    def test_no_note_joins_an_unindented_line_to_a_bullet(self):
        joined = []
        for note in self.notes():
            with open(os.path.join(ROOT, note), encoding='utf-8') as f:
                joined += ['%s:%d' % (note, line) for line in joined_lines(f.read())]
        self.assertEqual([], joined, 'indent a line that continues a bullet; leave a blank line before a paragraph')

    def test_a_bullet_counts_the_lines_a_renderer_joins_to_it(self):
        note = '\n'.join([
            '- one two',                     # 1: a bullet
            '  three',                       # its indented line
            'four five',                     # no blank line: the renderer joins it to the bullet
            '',
            '  six',                         # an indented paragraph of the same item
            '',
            'Seven eight.',                  # a paragraph of its own
            '1. one',                        # 8: a numbered item
            '   two',
            '## Heading',                    # a block of its own ends it
            '- one',                         # 11
            '```',
            'not counted',
            '```',
            '- one two three',               # 15
            '| a | table |',                 # a table row is no continuation
            '- one, two or',                 # 17
            '  22) three',                   # a number inside the text, no new list
            '',
            'A paragraph of',                # 20
            '11) lines',                     # nor in a paragraph
        ])
        self.assertEqual([(1, 6), (8, 2), (11, 1), (15, 3), (17, 5)], bullets(note))
        # Planted: the short unindented paragraph joined to the first bullet, and one under a
        # nested bullet, are found; indented lines and a paragraph after a blank line are not.
        self.assertEqual([3], joined_lines(note))
        self.assertEqual([2, 5], joined_lines('- one\nShort paragraph.\n\n  - nested\n  at the parent\'s indent\n'
                                              '    at its own\n\nA paragraph.\n'))

    def test_a_missing_name_is_reported_and_the_rest_is_found(self):
        note = '\n'.join([
            '# Module',
            'Kept: `src/Thing.h`, `Thing.cpp`, "`src/`", `Thing.{h,cpp}`, `Thing.h/.cpp`, `src/Thing`.',
            'Not paths: `publisher.login`, `<Key>.uii`, `build-test/x`, `NAME.uii`, `a b/c.h`.',
            '```',
            'An example writes stage.png and reads `thing.h`.',
            '```',
            'Gone: `src/Gone.h` and `Other.{h,cpp}`.',
        ])
        code, out, found = check_notes({'mod/README.md': note})
        self.assertEqual(1, code, out)
        self.assertEqual(['mod/README.md:7: `src/Gone.h`', 'mod/README.md:7: `Other.{h,cpp}`'], found)

    def test_planted_breaks_of_each_kind_are_found(self):
        # (what is planted, the notes, the findings)
        cases = [
            ('a path in a command block that no file has, from the root',
             {'mod/README.md': 'Run:\n\n```sh\ntools/run.sh --out x.png   # a/comment.h\n'
                               'OUT=$PWD/x tools/gone.sh --data=tools/data/missing.json\n```\n'},
             ['mod/README.md:5: `tools/gone.sh`', 'mod/README.md:5: `tools/data/missing.json`']),
            ('a command path that exists only below a module; a code block\'s include ends a kept path',
             {'README.md': '```sh\npython3 src/Thing.h\n```\n\n```cpp\n#include "deep/Inner.h"\n```\n'},
             ['README.md:2: `src/Thing.h`']),
            ('paths in blocks that are not commands: code, a script, an example of a format',
             {'mod/README.md': '```cpp\n#include "src/Thing.h"\n#include "Gone.h"\nrun("stage.png");  // writes stage.png\n'
                               '```\n\n```python\nopen("src/Gone.json")  # beside src/Thing.h\n```\n\n'
                               '~~~\nother/deep/Inner.h, other/deep/Outer.h\n~~~\n'},
             ['mod/README.md:3: `Gone.h`', 'mod/README.md:8: `src/Gone.json`', 'mod/README.md:12: `other/deep/Outer.h`']),
            ('Markdown links: a file that is not kept, a heading the target lacks',
             {'mod/README.md': 'Kept: [parts](PARTS.md), [title](PARTS.md#parts-of-thing), '
                               '[first](PARTS.md#the-first-part), [again](PARTS.md#the-first-part-1), '
                               '[setext](PARTS.md#a-setext-heading), [here](#links), [folder](src/), '
                               '[up](../other/deep/Inner.h), [web](https://example.com/Gone.md), `[code](Gone.md)`.\n'
                               'Broken: [gone](Gone.md), [no part](PARTS.md#the-third-part), [own](#nowhere), '
                               '![picture](src/gone.png "a title").\n\n[ref]: ../tools/gone.sh\n\n## Links\n'},
             ['mod/README.md:2: `Gone.md`', 'mod/README.md:2: `PARTS.md#the-third-part`',
              'mod/README.md:2: `#nowhere`', 'mod/README.md:2: `src/gone.png`', 'mod/README.md:4: `../tools/gone.sh`']),
            ('code names written with their arguments, and in lower case',
             {'mod/README.md': 'Found: `checkParams(params, "iis", required)`, `grant`, `plain()`, `CThing::isBehind(x)`, '
                               '`call.fixture(name)`, `sendPaidRequest<T>(id)`, `ns_`, `gone(x) + g(y)`.\n'
                               'Misspelt: `checkParam(params)`, `grnt`, `CThing::isBehnd(x)`, `call.fixtur(name)`.\n'},
             ['mod/README.md:2: `checkParam(params)`', 'mod/README.md:2: `grnt`', 'mod/README.md:2: `CThing::isBehnd(x)`',
              'mod/README.md:2: `call.fixtur(name)`']),
            ('build-folder paths: the folders below the build folder mirror kept ones, a program is a target',
             {'README.md': 'Kept: `build-test/mod/thing_tests`, `build/mod/src/Thing.o`, `build/server-players`, '
                           '`build/gallery/`, `build-test/mod/`.\n'
                           'Broken: `build-test/gone/thing_tests`, `build-test/mod/gone_tests`.\n\n'
                           '```sh\nbuild-test/mod/thing_tests && build-test/mod/other_tests\n```\n'},
             ['README.md:2: `build-test/gone/thing_tests`', 'README.md:2: `build-test/mod/gone_tests`',
              'README.md:5: `build-test/mod/other_tests`']),
            ('misspelt code names: a member, a class, a free function',
             {'mod/README.md': 'Found: `CThing::isBehind`, `isBehind()`, `sendPaidRequest`, `SC_Inner`, '
                               '`m_mmHero` (pasted), `plain` words.\n'
                               'Misspelt: `CThing::isBehnd`, `CThng::isBehind`, `sendPaidRequst()`, `SC_Iner`.\n'},
             ['mod/README.md:2: `CThing::isBehnd`', 'mod/README.md:2: `CThng::isBehind`',
              'mod/README.md:2: `sendPaidRequst()`', 'mod/README.md:2: `SC_Iner`']),
            ('a common word is a code name only where code defines it, not where text or a local holds it',
             {'mod/README.md': 'Defined: `grant`, `fixture`, `call`, `total`, `rand()`, `src`.\n'
                               'Only in comments, texts and locals: `award`.\n'},
             ['mod/README.md:2: `award`']),
            ('file names in prose, outside code spans, links and quotes',
             {'mod/README.md': 'Kept: src/Thing.h, Thing.cpp, other/deep/Inner.h and [the parts](PARTS.md).\n'
                               'Gone: src/Gone.h and Gone.cpp; "made.png" is the code\'s own name.\n'},
             ['mod/README.md:2: `src/Gone.h`', 'mod/README.md:2: `Gone.cpp`']),
            ('a code name that two files hold apart is no member',
             {'mod/README.md': '`SC_Inner::isBehind`\n'},
             ['mod/README.md:1: `SC_Inner::isBehind`']),
            ('paths that lost their first folder',
             {'README.md': 'Lost: `src/Thing.h`, `deep/Inner.h`. Whole: `mod/src/Thing.h`, `other/deep`.\n',
              'mod/README.md': 'Own: `src/Thing.h`, `src/Thing`. Lost: `deep/Inner.h`. Include: `"deep/Inner.h"`. '
                               'Bare: `Inner.h`. From the root: `other/deep/Inner.h`.\n'},
             ['README.md:1: `src/Thing.h`', 'README.md:1: `deep/Inner.h`', 'mod/README.md:1: `deep/Inner.h`']),
        ]
        for planted, notes, expected in cases:
            with self.subTest(planted):
                code, out, found = check_notes(notes)
                self.assertEqual(1, code, out)
                self.assertEqual(expected, found, out)
        with self.subTest('the reason names the longer path'):
            _, out, _ = check_notes({'README.md': '`deep/Inner.h`\n'})
            self.assertIn('lost its first folder: other/deep/Inner.h', out)

    def test_a_root_that_is_no_repository_is_a_failure(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, out = check(tmp)
        self.assertEqual(2, code, out)
        self.assertIn('check_note_paths:', out)


if __name__ == '__main__':
    unittest.main()

"""DESIGN.md's reading list for a newcomer's first hour holds an hour by its own count.

Each numbered item of the list names a note (or "This page", DESIGN.md itself) and what of it to
read: "all of it", or "its opening" (the text before the note's first "## " heading) and the
"## " sections it quotes by name, each with its subsections. The words of those parts are counted
as the notes stand; the list states that count ("about N words"), which must be right within
five percent and an hour's reading at 200 words a minute at most. A sentence of those parts runs
to SENTENCE_WORDS words at most: a newcomer reads it once.
"""
import os
import re
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
WORDS_PER_MINUTE = 200
HOUR = 60 * WORDS_PER_MINUTE
SENTENCE_WORDS = 60
LIST_MARK = re.compile(r'^\s*(?:[-*+]|\d+[.)])\s+')
# A sentence ends at . ! or ? before a word that starts one.
SENTENCE_END = re.compile(r'(?<=[.!?])\s+(?=[A-Z`"(\[])')


class ListError(Exception):
    pass


def reading_list(design_text):
    """(stated word count, [item text]) of the first-hour list."""
    m = re.search(r"A newcomer's first hour[^\n]*?about ([\d,]+) words", design_text)
    if not m:
        raise ListError('no "A newcomer\'s first hour ... about N words" line')
    stated = int(m.group(1).replace(',', ''))
    items, current = [], None
    for line in design_text[m.end():].split('\n')[1:]:
        if re.match(r'\d+\. ', line):
            current = [line]
            items.append(current)
        elif current is not None and line.startswith('   ') and line.strip():
            current.append(line)
        elif items and line.strip():
            break
    if not items:
        raise ListError('the first-hour list has no numbered items')
    return stated, [' '.join(part.strip() for part in item) for item in items]


def sections(text):
    """The note's opening and its "## " sections by name (each with its subsections)."""
    parts, name, lines = {}, None, []
    for line in text.split('\n'):
        if line.startswith('## '):
            parts[name] = '\n'.join(lines)
            name, lines = line[3:].strip(), []
        lines.append(line)
    parts[name] = '\n'.join(lines)
    return parts


def words(text):
    return len(text.split())


def item_words(item, root=ROOT):
    """The words the item asks to read."""
    return sum(words(text) for _, text in item_parts(item, root))


def item_parts(item, root=ROOT):
    """(note, text) of each part the item asks to read."""
    head = item.split(':', 1)[0]
    if head.split('. ', 1)[1].startswith('This page'):
        path = 'DESIGN.md'
    else:
        m = re.search(r'`([^`]+\.md)`', head)
        if not m:
            raise ListError('item names no note: %s' % item)
        path = m.group(1)
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        raise ListError('%s: no such note' % path)
    with open(full, encoding='utf-8') as f:
        text = f.read()
    if 'This page' in head or 'all of it' in head:
        return [(path, text)]
    parts = sections(text)
    chosen = []
    if 'its opening' in head:
        chosen.append((path, parts[None]))
    for name in re.findall(r'"([^"]+)"', head):
        if name not in parts:
            raise ListError('%s has no section "%s"' % (path, name))
        chosen.append((path, parts[name]))
    if sum(words(part) for _, part in chosen) == 0:
        raise ListError('item asks for nothing of %s: %s' % (path, item))
    return chosen


def blocks(text):
    """The paragraphs, list items, headings and table cells of a note's text, code blocks left out."""
    out, current, fence = [], [], False

    def close():
        if current:
            out.append(' '.join(current))
            current.clear()

    for line in text.split('\n'):
        if re.match(r'^\s{0,3}(```|~~~)', line):
            close()
            fence = not fence
            continue
        if fence:
            continue
        stripped = line.strip()
        if stripped.startswith('|'):
            close()
            out.extend(cell.strip() for cell in stripped.strip('|').split('|'))
        elif not stripped or stripped.startswith('#') or LIST_MARK.match(line):
            close()
            if stripped:
                current.append(LIST_MARK.sub('', line).strip())
        else:
            current.append(stripped)
    close()
    return out


def long_sentences(text):
    """The sentences of a text longer than SENTENCE_WORDS words."""
    return [sentence for block in blocks(text) for sentence in SENTENCE_END.split(block)
            if words(sentence) > SENTENCE_WORDS]


def check(design_text, root=ROOT):
    """Problems with the list, as texts."""
    stated, items = reading_list(design_text)
    counted = sum(item_words(item, root) for item in items)
    problems = []
    for item in items:
        for path, text in item_parts(item, root):
            problems += ['%s: a sentence of %d words: %s ...' % (path, words(sentence), sentence[:80])
                         for sentence in long_sentences(text)]
    if abs(counted - stated) > stated * 0.05:
        problems.append('the list says about %d words; its parts hold %d' % (stated, counted))
    if counted > HOUR:
        problems.append('%d words take %d minutes at %d a minute: more than an hour'
                        % (counted, counted // WORDS_PER_MINUTE, WORDS_PER_MINUTE))
    return problems, counted


class FirstHourTest(unittest.TestCase):
    def test_the_design_pages_list_fits_an_hour_by_its_own_count(self):
        with open(os.path.join(ROOT, 'DESIGN.md'), encoding='utf-8') as f:
            problems, counted = check(f.read())
        self.assertEqual(problems, [], 'counted %d words' % counted)

    def test_planted_faults_are_found(self):
        import tempfile
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, 'NOTE.md'), 'w', encoding='utf-8') as f:
                f.write('# Note\n\none two three\n\n## Start\n\nfour five\n\n### Deeper\n\nsix\n\n## Later\n\n'
                        + 'word ' * HOUR)
            with open(os.path.join(root, 'DESIGN.md'), 'w', encoding='utf-8') as f:
                f.write('x\n')
            page = "A newcomer's first hour, in this order (about %d words):\n\n%s\n\nReference.\n"
            cases = [
                # (the list, problems expected)
                ('1. `NOTE.md`, its opening and "Start": a start.', 12, False),
                ('1. `NOTE.md`, its opening and "Start": a start.', 30, True),    # a wrong count
                ('1. `NOTE.md`, "Missing": nothing.', 10, 'no section'),          # a heading gone
                ('1. `GONE.md`, all of it: nothing.', 10, 'no such note'),        # a note gone
                ('1. `NOTE.md`, all of it: too long.', HOUR + 14, True),          # over the hour
            ]
            long = 'A sentence of ' + 'many ' * SENTENCE_WORDS + 'words. '
            with open(os.path.join(root, 'LONG.md'), 'w', encoding='utf-8') as f:
                f.write('# Long\n\nShort. ' + long + '\n\n- A bullet. ' + long + '\n\n## Later\n\n' + long)
            cases += [
                ('1. `LONG.md`, its opening: a sentence too long, twice.', 141, 2),  # planted: two long ones
                ('1. `NOTE.md`, its opening and "Start": a start.', 12, 0),           # short sentences pass
            ]
            for listed, stated, expected in cases:
                with self.subTest(listed=listed, stated=stated):
                    text = page % (stated, listed)
                    if isinstance(expected, str):
                        with self.assertRaisesRegex(ListError, expected):
                            check(text, root)
                        continue
                    problems, _ = check(text, root)
                    if isinstance(expected, int) and not isinstance(expected, bool):
                        self.assertEqual(len([p for p in problems if 'a sentence of' in p]), expected, problems)
                    else:
                        self.assertEqual(bool(problems), expected, problems)


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""Writes Resources/ComboMode.xml, the drag options of the board AI's pattern codes.

The shapes come from the recogniser's own table (AIPatternTable.cpp), so the file and the
recogniser cannot drift apart. For every looked-up code that the recogniser knows it searches
short drags, as simple paths of 8-neighbour cells, that really form the code's combos when
played the way the AI plays a move: the pearl on the first cell is held, every path cell
takes the colour of the next one and the last cell gets the held colour. A drag counts only with its colours: every cell outside the
shape is taken to be a colour that never matches, and the combos are counted the way the
board's combo test counts them (one combo per connected area of one colour holding a line of
three). Options are then chosen so that every placement of the shape on the 6 x 5 board has
at least two of them that fit, with different starts where the search found any, and are
written in order of preference: starts outside the shape's own pearls first (the planner
removes the pcombo holding a start before it plays the one starting there), then shorter
paths.

Usage: gen_combo_mode.py [output path]   (default: Resources/ComboMode.xml of the repository)
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, '..', '..', 'Kelvo', 'KelvoAI', 'Classes', 'modules', 'AIEngine', 'AIPatternTable.cpp')


def read_table(path):
    """{code: (combo count, [(base-colour cells, second group), ...])} of the looked-up codes.

    Every table row is read as its integers in order: code, combo count, shape count, then per
    shape the base-colour cell count, those cells, the second-group count and those cells. The
    SPECIAL rows (SPECIAL, SPECIAL2, ...) are one or two shapes of two base-colour cells with
    combo count 1. Which cells a shape records does not matter here: drags are searched for
    the cells it is recognised from.
    """
    text = open(path, encoding='utf-8').read()

    def ints(s):
        return [int(v) for v in re.findall(r'-?\d+', s)]

    def block(name):
        start = text.index(name)
        return text[start:text.index('};', start)]

    def cells(values, n):
        return [(values[2 * i], values[2 * i + 1]) for i in range(n)], values[2 * n:]

    shapes = {}
    for line in block('kNormal[]').splitlines()[1:]:
        v = ints(line)
        if not v:
            continue
        code, count, nshapes, rest = v[0], v[1], v[2], v[3:]
        specs = []
        for _ in range(nshapes):
            base, rest = cells(rest[1:], rest[0])
            second, rest = cells(rest[1:], rest[0])
            specs.append((base, second))
        shapes[code] = (count, specs)
    for line in block('kSpecial[]').splitlines()[1:]:
        m = re.match(r'\s*SPECIAL\w*\((.*)\)', line)
        if not m:
            continue
        v = ints(m.group(1))
        specs = []
        rest = v[1:]
        while rest:
            base, rest = cells(rest, 2)
            specs.append((base, []))
        shapes[v[0]] = (1, specs)
    looked_up = ints(block('kLookedUp[]')[len('kLookedUp[]'):])
    return {code: shapes[code] for code in looked_up if code in shapes}


SHAPES = read_table(TABLE)

ROWS, COLUMNS = 5, 6
# Offsets that an option fitting the board can use: the base lies in the option's box.
MIN_ROW, MAX_ROW = -(ROWS - 1), ROWS - 1
MIN_COL, MAX_COL = -(COLUMNS - 1), COLUMNS - 1
# Bit grid of the offsets, one guard column so that row shifts never wrap.
WIDTH = MAX_COL - MIN_COL + 2
MAX_PATH = 7
OPTIONS_PER_PLACEMENT = 2
MAX_OPTIONS = 8

NEIGHBOURS = [(-1, 0), (-1, 1), (0, 1), (1, 1), (1, 0), (1, -1), (0, -1), (-1, -1)]


def bit(cell):
    return 1 << ((cell[0] - MIN_ROW) * WIDTH + (cell[1] - MIN_COL))


def mask(cells):
    m = 0
    for c in cells:
        m |= bit(c)
    return m


def combos(cells_mask):
    """Connected areas of the cells that hold a horizontal or vertical line of three."""
    x = cells_mask
    h = x & (x >> 1) & (x >> 2)
    v = x & (x >> WIDTH) & (x >> (2 * WIDTH))
    lines = h | (h << 1) | (h << 2) | v | (v << WIDTH) | (v << (2 * WIDTH))
    count = 0
    while lines:
        area = lines & -lines
        while True:
            grown = area | ((area << 1) | (area >> 1) | (area << WIDTH) | (area >> WIDTH)) & x
            if grown == area:
                break
            area = grown
        lines &= ~area
        count += 1
    return count


def play(colour_mask, path):
    """The colour's cells after the drag along path."""
    result = colour_mask & ~mask(path)
    for i in range(len(path) - 1):
        if colour_mask & bit(path[i + 1]):
            result |= bit(path[i])
    if colour_mask & bit(path[0]):
        result |= bit(path[-1])
    return result


def box_fits(cells):
    rows = [c[0] for c in cells]
    cols = [c[1] for c in cells]
    return max(rows) - min(rows) < ROWS and max(cols) - min(cols) < COLUMNS


def placements(cells):
    """Base cells of the board where every offset lands on the board."""
    out = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            if all(0 <= r + dr < ROWS and 0 <= c + dc < COLUMNS for dr, dc in cells):
                out.append((r, c))
    return out


class Shape:
    def __init__(self, base_cells, second):
        self.base_cells = [(0, 0)] + list(base_cells)
        self.second = list(second)
        self.cells = self.base_cells + self.second
        self.base_mask = mask(self.base_cells)
        self.second_mask = mask(self.second)
        if combos(self.base_mask) or combos(self.second_mask):
            raise ValueError("shape %r already holds a line" % (self.cells,))

    def made(self, path):
        return combos(play(self.base_mask, path)) + combos(play(self.second_mask, path))


def search(shape, count):
    """Every simple path of up to MAX_PATH cells that forms count combos on the shape."""
    found = []
    rows = [c[0] for c in shape.cells]
    cols = [c[1] for c in shape.cells]
    colours = (shape.base_mask, shape.second_mask)

    # inner[k]: the colour's cells off the path plus the path cells before the last one that
    # took it from their successor; the last cell adds the held colour when the path ends there.
    def walk(path, used, inner, r0, r1, c0, c1):
        last = path[-1]
        lb = bit(last)
        if len(path) >= 2:
            made = 0
            for k in (0, 1):
                m = inner[k]
                if colours[k] & bit(path[0]):
                    m |= lb
                made += combos(m)
            if made >= count:
                found.append(tuple(path))
        if len(path) == MAX_PATH:
            return
        for dr, dc in NEIGHBOURS:
            nr, nc = last[0] + dr, last[1] + dc
            if not (MIN_ROW <= nr <= MAX_ROW and MIN_COL <= nc <= MAX_COL):
                continue
            b = bit((nr, nc))
            if used & b:
                continue
            n0, n1 = min(r0, nr), max(r1, nr)
            m0, m1 = min(c0, nc), max(c1, nc)
            if n1 - n0 >= ROWS or m1 - m0 >= COLUMNS:
                continue
            nxt_inner = tuple((inner[k] & ~b) | (lb if colours[k] & b else 0) for k in (0, 1))
            path.append((nr, nc))
            walk(path, used | b, nxt_inner, n0, n1, m0, m1)
            path.pop()

    for sr in range(MIN_ROW, MAX_ROW + 1):
        for sc in range(MIN_COL, MAX_COL + 1):
            r0, r1 = min(rows + [sr]), max(rows + [sr])
            c0, c1 = min(cols + [sc]), max(cols + [sc])
            if r1 - r0 >= ROWS or c1 - c0 >= COLUMNS:
                continue
            b = bit((sr, sc))
            walk([(sr, sc)], b, tuple(m & ~b for m in colours), r0, r1, c0, c1)
    return found


def options_for(code):
    count, shape_specs = SHAPES[code]
    shapes = [Shape(b, s) for b, s in shape_specs]
    candidates = set()
    for shape in shapes:
        candidates.update(search(shape, count))

    def valid(path):
        # Sound on every shape of the code that it fits beside on the board.
        return all(not box_fits(s.cells + list(path)) or s.made(path) >= count for s in shapes)

    def own_start(path):
        return any(path[0] in s.cells and box_fits(s.cells + list(path)) for s in shapes)

    ranked = sorted((p for p in candidates if valid(p)), key=lambda p: (own_start(p), len(p), p))

    # Every placement of every shape wants options that fit there, with different starts.
    wanted = {}
    for i, s in enumerate(shapes):
        for base in placements(s.cells):
            wanted[(i, base)] = set()
    chosen = []
    for path in ranked:
        if len(chosen) >= MAX_OPTIONS:
            break
        helps = False
        for (i, base), starts in wanted.items():
            if len(starts) >= OPTIONS_PER_PLACEMENT or path[0] in starts:
                continue
            if box_fits(shapes[i].cells + list(path)) and all(
                    0 <= base[0] + r < ROWS and 0 <= base[1] + c < COLUMNS for r, c in path):
                helps = True
        if not helps:
            continue
        chosen.append(path)
        for (i, base), starts in wanted.items():
            if all(0 <= base[0] + r < ROWS and 0 <= base[1] + c < COLUMNS for r, c in path) and \
                    all(0 <= base[0] + r < ROWS and 0 <= base[1] + c < COLUMNS for r, c in shapes[i].cells):
                starts.add(path[0])
    uncovered = sorted(k for k, v in wanted.items() if not v)
    return chosen, uncovered


def write_xml(entries, out):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Written by tools/aipatterns/gen_combo_mode.py; change the generator, not this file. -->',
             '<PComboTypes>']
    for code, count, options in entries:
        lines.append('\t<PComboType>')
        lines.append('\t\t<PComboTypeNum>%d</PComboTypeNum>' % code)
        lines.append('\t\t<ComboCount>%d</ComboCount>' % count)
        lines.append('\t\t<Options>')
        for path in options:
            lines.append('\t\t\t<Option>')
            lines.append('\t\t\t\t<PosStart Hp="%d" Vp="%d"/>' % path[0])
            lines.append('\t\t\t\t<PosEnd Hp="%d" Vp="%d"/>' % path[-1])
            lines.append('\t\t\t\t<MovePathPos>')
            for cell in path:
                lines.append('\t\t\t\t\t<Pos Hp="%d" Vp="%d"/>' % cell)
            lines.append('\t\t\t\t</MovePathPos>')
            lines.append('\t\t\t</Option>')
        lines.append('\t\t</Options>')
        lines.append('\t</PComboType>')
    lines.append('</PComboTypes>')
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'Resources', 'ComboMode.xml')
    entries = []
    for code in sorted(SHAPES):
        options, uncovered = options_for(code)
        if not options:
            print('code %d: no drag forms its %d combos; no entry' % (code, SHAPES[code][0]))
            continue
        if uncovered:
            print('code %d: no option fits at %s' % (code, ', '.join('%r' % (b,) for _, b in uncovered)))
        entries.append((code, SHAPES[code][0], options))
        print('code %d: %d options, paths of %s cells' % (code, len(options), '/'.join(str(len(p)) for p in options)))
    write_xml(entries, out)


if __name__ == '__main__':
    main()

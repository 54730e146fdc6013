"""The window recipe names every list of windows kept by hand; the checker finds a list it does not."""
import os
import unittest

import checker_tree

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
CHECKER = os.path.join(ROOT, 'tools', 'check_window_lists.py')

# A small repository: seven windows and the places that name them.
WINDOWS = ''.join('UIWND_ENTRY(%d, CGui%s, %s)\n' % (i, key, key) for i, key in enumerate('ABCDEFG'))
SOURCES = {
    'Classes/UIWindow/UIWindowList.def': '// Every window.\n' + WINDOWS,
    'Resources/tables/ui.txt': 'Id\tKey\tLayout\nint\tstring\tstring\n'
                               + ''.join('%d\t%s\t%s.uii\n' % (i, key, key) for i, key in enumerate('ABCDE')),
    # A table of cases, one of them opening its window from a lambda: five windows.
    'tests/table.cpp': 'const Case cases[] = {\n    {"a", E_UIWND_A},\n    {"b", [] { open(E_UIWND_B); }},\n'
                       '    {"c", E_UIWND_C}, {"d", E_UIWND_D},\n    {"e", E_UIWND_E}};\n',
    # Windows opened one after another: uses, not a list.
    'tests/uses.cpp': 'void f()\n{\n    push(E_UIWND_A);\n    push(E_UIWND_B);\n    push(E_UIWND_C);\n'
                      '    push(E_UIWND_D);\n    if (top() == E_UIWND_E) push(E_UIWND_F);\n}\n',
    # Window ids as numbers, in a switch over a window id: five; over another number: none.
    'tests/switch.cpp': '#include "UIWindow/UIWindowDefine.h"\nint sampleOf(int nId)\n{\n    switch (nId) {\n'
                        '    case 0: return 1;\n    case 1:\n    case 2: return 2;\n    case 3: {\n        return 3;\n'
                        '    }\n    case 4: return 4;\n    default: return 0;\n    }\n}\n'
                        'int kind(int nType)\n{\n    switch (nType) {\n    case 0: case 1: case 2: case 3: case 4: '
                        'return 1;\n    }\n    return 0;\n}\n',
    # A comparison chain over a window id with a range: five.
    'tests/chain.cpp': '#include "UIWindow/UIWindowDefine.h"\nbool covers(int id)\n{\n'
                       '    return id == 0 || id == 2 || (id >= 3 && id <= 5);\n}\n',
    # A switch over a goods type whose arms name each type's window: five.
    'Classes/tips.cpp': 'E_UIWindowId tipOf(int nType)\n{\n    E_UIWindowId eTip;\n    switch (nType) {\n'
                        '    case 1: return E_UIWND_A;\n    case 2: case 12: eTip = E_UIWND_B; break;\n'
                        '    case 3: { open(E_UIWND_C); return E_UIWND_C; }\n    case 4: return {E_UIWND_D, \'i\'};\n'
                        '    default: eTip = E_UIWND_E;\n    }\n    return eTip;\n}\n',
    # Rows appended one by one, in the call or as a braced variable appended after: five.
    'tests/rows.cpp': 'std::vector<Case> cases()\n{\n    std::vector<Case> rows;\n'
                      '    rows.push_back({"a", E_UIWND_A, [] { open(E_UIWND_B); }});\n'
                      '    {\n        Case c{"c", E_UIWND_C};\n        c.bFlag = true;\n        rows.push_back(c);\n    }\n'
                      '    rows.emplace_back(Case{"d", E_UIWND_D});\n    Case e{"e", E_UIWND_E};\n    rows.push_back(e);\n'
                      '    return rows;\n}\n',
    # Window ids as plain numbers in a list named for windows: five; in a list named otherwise: none.
    'tests/numbers.cpp': '#include "UIWindow/UIWindowDefine.h"\nconst std::vector<int> kSyncWindows = {0, 1, 2, 3, 4};\n'
                         'const std::vector<int> kCounts = {0, 1, 2, 3, 4};\n',
    # Four windows are no list; numbers in a file without window ids are not windows.
    'tests/few.cpp': 'const E_UIWindowId few[] = {E_UIWND_A, E_UIWND_B, E_UIWND_C, E_UIWND_D};\n',
    'Classes/Skill.cpp': 'bool f(int id) { return id == 1 || id == 2 || id == 3 || id == 4 || id == 5; }\n',
    # Nor are a switch whose arms name four windows, rows of two containers (three and two), or
    # a value of a type named Window with numbers in it.
    'tests/short.cpp': 'void f(int n)\n{\n    switch (n) {\n    case 1: open(E_UIWND_A); break;\n'
                       '    case 2: open(E_UIWND_B); break;\n    case 3: open(E_UIWND_C); break;\n'
                       '    default: open(E_UIWND_D);\n    }\n}\nvoid g()\n{\n    a.push_back({E_UIWND_A});\n'
                       '    a.push_back({E_UIWND_B});\n    a.push_back({E_UIWND_C});\n    b.push_back({E_UIWND_D});\n'
                       '    b.push_back({E_UIWND_E});\n    measure(Window{E_UIWND_F, {0, 1, 2, 3}});\n}\n',
}
LISTS = ['Classes/UIWindow/UIWindowList.def', 'Classes/tips.cpp', 'Resources/tables/ui.txt', 'tests/chain.cpp',
         'tests/numbers.cpp', 'tests/rows.cpp', 'tests/switch.cpp', 'tests/table.cpp']


def recipe(files):
    rows = ''.join('| `%s` | when it may |\n' % f for f in files)
    return '# Windows\n\n## Adding a window\n\nSteps.\n\n### Lists of windows kept by hand\n\n' \
           '| File | A new window joins it when |\n|---|---|\n' + rows + '\n## Folders\n\n| `tests/uses.cpp` | x |\n'


def check(root):
    return checker_tree.run(CHECKER, root)


def check_planted(readme):
    code, out = checker_tree.run_planted(CHECKER, dict(SOURCES, **{'Classes/UIWindow/README.md': readme}))
    lines = out.splitlines()
    return (code, out, sorted({line.split(':')[0] for line in lines if not line.startswith('MISSING')}),
            [line for line in lines if line.startswith('MISSING')])


class WindowListsTest(unittest.TestCase):
    def test_the_recipe_names_every_list_of_windows_kept_by_hand(self):
        code, out = check(ROOT)
        self.assertEqual(0, code, out)

    def test_the_lists_are_found_and_uses_are_not(self):
        code, out, found, missing = check_planted(recipe(LISTS))
        self.assertEqual(0, code, out)
        self.assertEqual(LISTS, found, out)
        self.assertEqual([], missing)

    def test_a_list_of_each_shape_that_the_recipe_leaves_out_fails(self):
        for left_out in LISTS:
            with self.subTest(left_out):
                code, out, _, missing = check_planted(recipe([f for f in LISTS if f != left_out]))
                self.assertEqual(1, code, out)
                self.assertEqual(1, len(missing), out)
                self.assertIn(left_out + ': a list of windows at line', missing[0])

    def test_a_list_the_recipe_does_not_name_and_a_row_without_a_list_fail(self):
        cases = [
            ('a list left out', recipe([f for f in LISTS if f != 'tests/switch.cpp']),
             ['tests/switch.cpp: a list of windows at line 4 (switch cases, 5 windows)']),
            ('a row whose file names windows but holds no list', recipe(LISTS + ['tests/uses.cpp']),
             ['tests/uses.cpp: named by the recipe']),
            ('no table at all', '# Windows\n', ['Classes/UIWindow/README.md: no section']),
        ]
        for what, readme, expected in cases:
            with self.subTest(what):
                code, out, _, missing = check_planted(readme)
                self.assertEqual(1, code, out)
                self.assertEqual(len(expected), len(missing), out)
                for want, got in zip(expected, missing):
                    self.assertIn(want, got)


if __name__ == '__main__':
    unittest.main()

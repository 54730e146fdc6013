"""Every file or folder the repository's notes name exists; the checker finds a name that does not."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
CHECKER = os.path.join(ROOT, 'tools', 'check_note_paths.py')


def check(root):
    p = subprocess.run([sys.executable, '-B', CHECKER, root], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class NotePathsTest(unittest.TestCase):
    def test_the_repository_notes_name_only_what_exists(self):
        code, out = check(ROOT)
        self.assertEqual(0, code, out)

    def test_a_missing_name_is_reported_and_the_rest_is_found(self):
        note = '\n'.join([
            '# Module',
            'Kept: `src/Thing.h`, `Thing.cpp`, "`src/`", `Thing.{h,cpp}`, `Thing.h/.cpp`, `src/Thing`.',
            'Not paths: `publisher.login`, `<Key>.uii`, `build-test/x`, `NAME.uii`, `a b/c.h`.',
            '```',
            '`inside/a/fence.h`',
            '```',
            'Gone: `src/Gone.h` and `Other.{h,cpp}`.',
        ])
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, 'mod', 'src'))
            for name, text in (('mod/README.md', note), ('mod/src/Thing.h', ''), ('mod/src/Thing.cpp', '')):
                with open(os.path.join(tmp, name), 'w') as f:
                    f.write(text)
            subprocess.run(['git', 'init', '-q', tmp], check=True)
            subprocess.run(['git', '-C', tmp, 'add', '.'], check=True)
            code, out = check(tmp)
        self.assertEqual(1, code, out)
        self.assertEqual(['mod/README.md:7: `src/Gone.h`', 'mod/README.md:7: `Other.{h,cpp}`'], out.splitlines())

    def test_a_root_that_is_no_repository_is_a_failure(self):
        with tempfile.TemporaryDirectory() as tmp:
            code, out = check(tmp)
        self.assertEqual(2, code, out)
        self.assertIn('check_note_paths:', out)


if __name__ == '__main__':
    unittest.main()

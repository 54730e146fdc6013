"""The resource tools report an output they cannot write as one line and a failure status."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')


def run(*args):
    p = subprocess.run([sys.executable, '-B'] + list(args), capture_output=True, text=True, cwd=ROOT)
    return p.returncode, p.stdout + p.stderr


class ToolErrorTest(unittest.TestCase):
    def test_unwritable_outputs(self):
        with tempfile.TemporaryDirectory() as tmp:
            blocker = os.path.join(tmp, 'file')
            with open(blocker, 'w') as f:
                f.write('not a folder')
            manifest = os.path.join(tmp, 'A.json')
            with open(manifest, 'w') as f:
                f.write('{"widgets": []}')
            tables = os.path.join(tmp, 'res', 'tables')
            os.makedirs(tables)
            with open(os.path.join(tables, 'x.txt'), 'w') as f:
                f.write('a\tb\nint\tint\n1\t2\n')
            # A folder where the table's output file should go.
            os.mkdir(os.path.join(tables, 'x.tab'))
            cases = [
                (('tools/artgen/artgen.py', blocker + '/out'), 'artgen: %s/out' % blocker),
                (('tools/uiigen/uiigen.py', '--out', blocker + '/out', manifest), 'uiigen: %s/out' % blocker),
                (('tools/tabconv/tabconv.py', os.path.join(tmp, 'res')), 'tabconv: '),
            ]
            for args, start in cases:
                code, output = run(*args)
                self.assertEqual(code, 1, (args, output))
                self.assertNotIn('Traceback', output, args)
                self.assertEqual(len(output.strip().splitlines()), 1, (args, output))
                self.assertTrue(output.startswith(start), (args, output))


if __name__ == '__main__':
    unittest.main()

"""Runs a repository checker of tools/ over the checkout or over a small repository of planted files."""
import os
import subprocess
import sys
import tempfile


def run(checker, root):
    """The checker's exit status and what it printed, over the repository at root."""
    p = subprocess.run([sys.executable, '-B', checker, root], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def run_planted(checker, files):
    """The same over a throw-away repository that tracks files ({path: text}) and nothing else."""
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in files.items():
            os.makedirs(os.path.join(tmp, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tmp, name), 'w') as f:
                f.write(text)
        subprocess.run(['git', 'init', '-q', tmp], check=True)
        subprocess.run(['git', '-C', tmp, 'add', '.'], check=True)
        return run(checker, tmp)

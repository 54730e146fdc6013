"""The players the main session keeps between runs: one JSON file per account in a folder.

A file holds the account's whole row of the user table (profile, records and the server's own
state of it). It is written whole or not at all: a temporary file beside it, flushed to disk and
renamed over the old one. A file that does not read as a row of its account is set aside as
"<name>.damaged" with a message on standard error, and that account starts from the sample data.
Deleting the folder starts every player afresh.
"""
import json
import os
import sys

SUFFIX = '.json'
DAMAGED = '.damaged'


def _text(row):
    return json.dumps(row, ensure_ascii=False, sort_keys=True, separators=(',', ':'))


def _warn(message):
    print('tarnels_server: %s' % message, file=sys.stderr, flush=True)


class SaveError(Exception):
    pass


class PlayerStore:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        os.makedirs(self.folder, exist_ok=True)

    def _path(self, user_id):
        return os.path.join(self.folder, str(user_id) + SUFFIX)

    def _set_aside(self, path, problem):
        target = path + DAMAGED
        n = 1
        while os.path.exists(target):
            n += 1
            target = '%s%s.%d' % (path, DAMAGED, n)
        try:
            os.replace(path, target)
        except OSError as e:
            _warn('player file %s is damaged (%s) and could not be set aside: %s' % (path, problem, e))
            return
        _warn('player file %s is damaged (%s); set aside as %s, that player starts from the sample data'
              % (path, problem, target))

    def load(self):
        """The kept rows, by user id; damaged files are set aside."""
        rows = {}
        for name in sorted(os.listdir(self.folder)):
            if not name.endswith(SUFFIX) or name.startswith('.'):
                continue
            path = os.path.join(self.folder, name)
            user_id = name[:-len(SUFFIX)]
            try:
                with open(path, encoding='utf-8') as f:
                    row = json.load(f)
            except (OSError, ValueError) as e:
                self._set_aside(path, e)
                continue
            if not isinstance(row, dict) or str(row.get('TNUserID')) != user_id or \
                    not isinstance(row.get('UserInfo', {}), dict) or not isinstance(row.get('UserData', {}), dict):
                self._set_aside(path, 'not the row of user %s' % user_id)
                continue
            rows[user_id] = row
        return rows

    def save(self, row):
        """Writes the row's file whole or not at all; SaveError when it could not."""
        user_id = str(row.get('TNUserID'))
        path = self._path(user_id)
        tmp = os.path.join(self.folder, '.%s%s.tmp' % (user_id, SUFFIX))
        try:
            with open(tmp, 'w', encoding='utf-8') as f:
                f.write(_text(row))
                f.flush()
                os.fsync(f.fileno())
            os.replace(tmp, path)
        except OSError as e:
            try:
                os.remove(tmp)
            except OSError:
                pass
            raise SaveError('player %s could not be kept in %s: %s' % (user_id, self.folder, e))


class KeptUsers:
    """Keeps a session's user table in step with a PlayerStore: what is on disk is the state of
    every row; a row whose change cannot be written is put back as it was."""

    def __init__(self, store):
        self.store = store
        self._kept = {}

    def adopt(self, users):
        """Puts the kept rows over the fixture's in the user table. The platform user a sample
        row answers to is the fixture's (tools/run.sh chooses it per run), not the kept one."""
        kept = self.store.load()
        by_id = {str(r.get('TNUserID')): r for r in users.rows}
        for user_id, row in kept.items():
            fixture = by_id.get(user_id)
            if fixture is not None:
                if fixture.get('PlatformUserID'):
                    row['PlatformUserID'] = fixture['PlatformUserID']
                else:
                    row.pop('PlatformUserID', None)
                fixture.clear()
                fixture.update(row)
            else:
                # An account the server made comes after the sample rows: a platform user the
                # run gives a sample player signs in as that player.
                users.add(row)
        self._kept = {str(r.get('TNUserID')): _text(r) for r in users.rows}

    def keep(self, users):
        """Writes every changed row; None, or the problem when a row could not be written (that
        row, and only it, is then as it was before the request)."""
        problems = []
        for row in list(users.rows):
            user_id = str(row.get('TNUserID'))
            text = _text(row)
            before = self._kept.get(user_id)
            if text == before:
                continue
            try:
                self.store.save(row)
                self._kept[user_id] = text
            except SaveError as e:
                problems.append(str(e))
                if before is None:
                    users.rows.remove(row)
                else:
                    row.clear()
                    row.update(json.loads(before))
        if problems:
            _warn('; '.join(problems))
            return '; '.join(problems)
        return None

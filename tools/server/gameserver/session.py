"""What one client sees of the server: fixtures, the user table, misbehaviour switches and its log.

One server process can serve several sessions at once (parallel tests). The main port serves
the session ""; each further session has a loopback port of its own and starts fresh from the
server's fixture folder.
"""
import copy
import json
import os
import threading

from . import envelope, registry

SWITCH_MODES = ('http500', 'empty', 'plain', 'garbage', 'delay', 'drop', 'hang', 'gzip', 'huge', 'huge-chunked', 'bomb',
                'deep', 'blank', 'trickle', 'noinfo', 'drop-unapplied')
# Modes that act before the request is applied: the connection closes as a request is lost on
# its way in, and the player stays as it was.
UNAPPLIED_MODES = ('drop-unapplied',)
USERS_FIXTURE = 'users'
# A fixture "<method>.UserData" rides along with every code-1 reply of that method as
# info.UserData, the way the game server pushes changed records inside any reply.
USER_DATA_PUSH_SUFFIX = '.UserData'
# A reply fixture's top-level list of member names whose whole numbers, anywhere in the reply's
# "info", are sent as their decimal texts, as a game server may send them.
AS_TEXT = 'AsText'
# The log keeps this much of a parameter text; a longer one is cut, its length noted beside it.
MAX_LOGGED_TEXT = 64 * 1024


def _numbers_as_text(value, names):
    """Every whole number of a member named in names, at any depth, becomes its decimal text."""
    if isinstance(value, list):
        for item in value:
            _numbers_as_text(item, names)
    elif isinstance(value, dict):
        for key, item in value.items():
            if key in names and isinstance(item, int) and not isinstance(item, bool):
                value[key] = str(item)
            else:
                _numbers_as_text(item, names)


def _bound_text(record, key, parsed_key=None):
    """Cuts record[key] to MAX_LOGGED_TEXT characters, noting the full length; drops its parse."""
    text = record.get(key)
    if isinstance(text, str) and len(text) > MAX_LOGGED_TEXT:
        record[key] = text[:MAX_LOGGED_TEXT]
        record[key + '_length'] = len(text)
        if parsed_key:
            record[parsed_key] = None


def _bound_entry(entry):
    _bound_text(entry, 'param_text', 'param')
    if isinstance(entry.get('batch'), list):
        for element in entry['batch']:
            _bound_text(element, 'param_text', 'param')
    else:
        _bound_text(entry, 'batch')


class FixtureError(Exception):
    pass


class Fixtures:
    """data/<name>.json files of a list of folders, the first folder holding a name winning.

    A fixture that is a JSON array is a list of replies served in turn, the last one repeating;
    any other value is the one reply.
    """

    def __init__(self, folders):
        self.folders = list(folders)
        self._cache = {}
        self._cursor = {}

    def path_of(self, name):
        # "sub/name" reaches one level of sub-folder (the definition tables); no part may be
        # empty or start with a dot, so nothing outside the fixture folders is reachable.
        parts = name.split('/') if name else []
        if not parts or len(parts) > 2 or any(not p or p.startswith('.') or '\\' in p for p in parts):
            return None
        for folder in self.folders:
            path = os.path.join(folder, name + '.json')
            if os.path.isfile(path):
                return path
        return None

    def load(self, name):
        if name not in self._cache:
            path = self.path_of(name)
            if path is None:
                raise FixtureError('no fixture "%s"' % name)
            try:
                with open(path, encoding='utf-8') as f:
                    self._cache[name] = json.load(f)
            except (OSError, ValueError) as e:
                raise FixtureError('fixture "%s" unreadable: %s' % (name, e))
        return self._cache[name]

    def next_reply(self, name):
        content = self.load(name)
        if not isinstance(content, list):
            return content
        if not content:
            raise FixtureError('fixture "%s" is an empty list' % name)
        at = self._cursor.get(name, 0)
        self._cursor[name] = at + 1
        return content[min(at, len(content) - 1)]


class Users:
    """The in-memory user table: user id, network key, device ids, accounts and a profile.

    Rows are dicts with "TNUserID", "EncryptionKey", "DeviceIDs", "Accounts" and "UserInfo";
    handlers may add rows (registration) or change them.
    """

    def __init__(self, rows):
        self.rows = [copy.deepcopy(r) for r in rows if isinstance(r, dict) and r.get('TNUserID')]

    def by_id(self, user_id):
        return next((r for r in self.rows if str(r.get('TNUserID')) == user_id), None)

    def by_device(self, device_id):
        return next((r for r in self.rows if device_id in r.get('DeviceIDs', [])), None)

    def by_account(self, account):
        return next((r for r in self.rows
                     if any(a.get('Account') == account for a in r.get('Accounts', []))), None)

    def add(self, row):
        self.rows.append(row)
        return row


class Switches:
    """Per-method misbehaviour: a mode for the next n calls (n = 0: until cleared)."""

    def __init__(self):
        self._by_method = {}

    def set(self, method, mode, count=0, ms=0):
        if not isinstance(mode, str) or mode not in SWITCH_MODES:
            raise ValueError('unknown mode "%s"; modes are %s' % (mode, ', '.join(SWITCH_MODES)))
        if not method or not isinstance(method, str):
            raise ValueError('a switch needs a method name ("*" for every request)')
        for name, value in (('count', count), ('ms', ms)):
            if value is not None and (isinstance(value, bool) or not isinstance(value, int) or value < 0):
                raise ValueError('"%s" must be a whole number of 0 or more, not %s' % (name, json.dumps(value)))
        self._by_method[method] = {'mode': mode, 'left': int(count or 0), 'ms': int(ms or 0)}

    def clear(self, method=None):
        if method is not None and not isinstance(method, str):
            raise ValueError('"method" must be a text')
        if method:
            self._by_method.pop(method, None)
        else:
            self._by_method.clear()

    def take(self, methods, wildcard=True):
        """The switch of the first of these methods that has one (then "*" unless told not to),
        used up by one call."""
        for method in list(methods) + (['*'] if wildcard else []):
            s = self._by_method.get(method)
            if s is None:
                continue
            if s['left'] > 0:
                s['left'] -= 1
                if s['left'] == 0:
                    del self._by_method[method]
            return {'mode': s['mode'], 'ms': s['ms']}
        return None

    def take_unapplied(self, methods):
        """take() when the switch these methods meet first is one of UNAPPLIED_MODES, else None
        (and nothing is used up)."""
        for method in list(methods) + ['*']:
            s = self._by_method.get(method)
            if s is None:
                continue
            return self.take(methods) if s['mode'] in UNAPPLIED_MODES else None
        return None


class Log:
    """The JSON-lines request log shared by every session of the server."""

    def __init__(self, path):
        self.path = path
        self._lock = threading.Lock()
        open(path, 'a', encoding='utf-8').close()

    def append(self, entry):
        line = envelope.valid_utf8(json.dumps(entry, ensure_ascii=False, separators=(',', ':')))
        with self._lock:
            with open(self.path, 'a', encoding='utf-8') as f:
                f.write(line + '\n')


# What the player reads when the server could not keep what a request changed.
NOT_KEPT_TEXT = '服务器未能保存，请稍后再试'


class Session:
    def __init__(self, name, default_data, log, kept=None):
        self.name = name
        # The players kept between runs (players.KeptUsers), or None: the table lives in memory.
        self.kept = kept
        self.default_data = default_data
        self.log = log
        self.lock = threading.Lock()
        # The log details of the refusals of the request being answered (see registry.refusal).
        self._details = []
        # The switch that closed the connection before the request was applied, while answering.
        self._unapplied = None
        self.seq = 0
        self.data = None
        self.switches = Switches()
        self.use_data(None)

    def use_data(self, folder):
        """Fixtures from folder first, then the server's own; a fresh user table and cursors."""
        folders = ([folder] if folder else []) + [self.default_data]
        self.data = folder
        self.fixtures = Fixtures(folders)
        try:
            rows = self.fixtures.load(USERS_FIXTURE)
        except FixtureError:
            rows = []
        self.users = Users(rows if isinstance(rows, list) else [])
        if self.kept:
            self.kept.adopt(self.users)
        # Logins the publisher's stand-in answered with code 1, and the product paid under each
        # order it answered (see publisher.py).
        self.publisher_logins = []
        self.publisher_orders = {}

    def scripted(self, name):
        """True when the fixture comes from a test's own folder rather than the server's."""
        path = self.fixtures.path_of(name)
        return bool(path and self.data and path.startswith(self.data.rstrip('/') + '/'))

    def reset(self):
        self.switches.clear()
        self.use_data(self.data)

    # Requests

    def handle(self, path, raw):
        """(reply dict, switch or None) for one request; the request is logged first."""
        with self.lock:
            self.seq += 1
            entry = {'seq': self.seq, 'session': self.name, 'path': path, 'methodName': None,
                     'method': None, 'param': None, 'param_text': None, 'batch': None,
                     'userId': None, 'deviceID': None, 'version': None, 'sign_ok': None}
            self._details = []
            self._unapplied = None
            reply, methods = self._answer(raw, entry)
            if self._unapplied:
                entry['code'] = entry['errMsg'] = None
                entry['detail'] = 'not applied: the connection closed first'
                entry['switch'] = self._unapplied['mode']
                _bound_entry(entry)
                self.log.append(entry)
                return None, self._unapplied
            if self.kept:
                problem = self.kept.keep(self.users)
                if problem:
                    # The change is undone in memory as on disk; the player is told.
                    reply = registry.refusal(registry.ERROR_CODE, NOT_KEPT_TEXT, problem)
                    self._details.append(reply.pop(registry.LOG_DETAIL))
            switch = self.switches.take(methods)
            entry['code'] = reply.get('code') if isinstance(reply, dict) else None
            entry['errMsg'] = reply.get('errMsg') if isinstance(reply, dict) else None
            entry['detail'] = '; '.join(self._details) or None
            entry['switch'] = switch['mode'] if switch else None
            _bound_entry(entry)
            self.log.append(entry)
            return reply, switch

    def log_report(self, path, raw):
        """Logs a publisher report: its body as posted (the report text), nothing else."""
        with self.lock:
            self.seq += 1
            self.log.append({'seq': self.seq, 'session': self.name, 'path': path, 'methodName': None,
                             'method': None, 'param': None, 'param_text': None, 'batch': None,
                             'userId': None, 'deviceID': None, 'version': None, 'sign_ok': None,
                             'body': raw.decode('utf-8', 'replace'), 'code': 1, 'errMsg': None,
                             'detail': None, 'switch': None})

    def _answer(self, raw, entry):
        try:
            env = envelope.parse_body(raw)
        except envelope.MalformedBody as e:
            return registry.error_reply('malformed body: %s' % e), []
        entry.update({'methodName': env.method_name, 'userId': env.user_id, 'deviceID': env.device_id,
                      'version': env.version})
        pairs = None
        if env.is_batch:
            entry['method'] = ''
            entry['batch'] = env.batch_text
            try:
                pairs = envelope.parse_batch(env.batch_text)
                entry['batch'] = [{'method': m, 'param': envelope.parse_json_or_none(p), 'param_text': p}
                                  for m, p in pairs]
            except envelope.MalformedBody:
                pairs = None
        else:
            entry['method'] = env.method
            entry['param_text'] = env.param_text
            entry['param'] = envelope.parse_json_or_none(env.param_text)
        methods = [m for m, _ in pairs] if pairs else ([env.method] if not env.is_batch else [])
        methods.append(env.method_name)
        self._unapplied = self.switches.take_unapplied(methods)
        if self._unapplied:
            return None, methods

        # Before login the user id and the key are both empty; an unknown user has no key.
        user = self.users.by_id(env.user_id) if env.user_id else None
        if env.user_id and user is None:
            entry['sign_ok'] = False
            return registry.error_reply('bad sign: unknown user "%s"' % env.user_id), methods
        key = str(user.get('EncryptionKey', '')) if user else ''
        entry['sign_ok'] = envelope.compute_sign(env.sign_text(), key) == env.sign
        if not entry['sign_ok']:
            return registry.error_reply('bad sign'), methods

        if not env.is_batch:
            return self._call(env.method, env.param_text, env), methods
        if pairs is None:
            return registry.error_reply('malformed body: "doArray" is not an array of '
                                        '{"method": text, "param": text}'), methods
        return [{'method': m, 'result': self._call(m, p, env)} for m, p in pairs], methods

    def _call(self, method, param_text, env):
        fn = registry.find(method)
        if fn is None:
            return registry.error_reply('unknown method "%s"' % method)
        if envelope.json_too_deep(param_text):
            return registry.error_reply('%s: "param" nests deeper than %d levels' % (method, envelope.MAX_JSON_DEPTH))
        call = registry.Call(self, method, param_text, envelope.parse_json_or_none(param_text),
                             env.user_id, env.device_id)
        try:
            registry.run_before(call)
            reply = fn(call)
        except FixtureError as e:
            return registry.error_reply('%s: %s' % (method, e))
        except Exception as e:  # a broken handler must not take the server down
            return registry.error_reply('%s: handler failed: %r' % (method, e))
        if not isinstance(reply, (dict, list)):
            return registry.error_reply('%s: handler gave no reply' % method)
        detail = reply.pop(registry.LOG_DETAIL, None) if isinstance(reply, dict) else None
        if detail:
            self._details.append('%s: %s' % (method, detail))
        reply = self._push_user_data(method, reply)
        names = reply.pop(AS_TEXT, None) if isinstance(reply, dict) else None
        if isinstance(names, list) and isinstance(reply.get('info'), dict):
            _numbers_as_text(reply['info'], set(name for name in names if isinstance(name, str)))
        return reply

    def _push_user_data(self, method, reply):
        name = method + USER_DATA_PUSH_SUFFIX
        if not isinstance(reply, dict) or reply.get('code') != 1 or self.fixtures.path_of(name) is None:
            return reply
        try:
            pushed = copy.deepcopy(self.fixtures.next_reply(name))
        except FixtureError as e:
            return registry.error_reply('%s: %s' % (method, e))
        if not isinstance(reply.get('info'), dict):
            reply['info'] = {}
        reply['info']['UserData'] = pushed
        return reply

"""Server methods: one handler function per method name.

A handler module in gameserver/handlers/ registers its functions with @handler("methodName");
every module there is imported at start, so adding a method is adding one file (and its
fixture in data/). A handler receives a Call and returns the reply envelope as a dict.
"""
import copy

_HANDLERS = {}

ERROR_CODE = -1


def handler(method):
    def register(fn):
        if method in _HANDLERS:
            raise ValueError('two handlers for %s' % method)
        _HANDLERS[method] = fn
        return fn
    return register


def find(method):
    return _HANDLERS.get(method)


def methods():
    return sorted(_HANDLERS)


# Called with every Call of a signed-in user before its handler (see before_every_call).
_BEFORE = []


def before_every_call(fn):
    """Registers fn(call) to run before the handler of every request a signed-in user makes."""
    if fn not in _BEFORE:
        _BEFORE.append(fn)
    return fn


def run_before(call):
    if call.user is not None:
        for fn in _BEFORE:
            fn(call)


def error_reply(message):
    return {'code': ERROR_CODE, 'info': {}, 'errMsg': message}


# A refusal's member that carries a developer's detail to the request log; the session takes it
# out before the reply is sent.
LOG_DETAIL = '_logDetail'


def refusal(code, text, detail=None):
    """A refused request: its code, the text the player is shown (errMsg, in the game's language,
    naming no keys) and, for the log only, what a developer needs to know."""
    reply = {'code': code, 'info': {}, 'errMsg': text}
    if detail:
        reply[LOG_DETAIL] = detail
    return reply


class Call:
    """One method call as a handler sees it.

    method, param (parsed JSON or None), param_text (as sent), user_id (the signed user id,
    '' before login), user (that user's row of the user table, or None), device_id, session.
    """

    def __init__(self, session, method, param_text, param, user_id, device_id):
        self.session = session
        self.method = method
        self.param_text = param_text
        self.param = param
        self.user_id = user_id
        self.device_id = device_id
        self.user = session.users.by_id(user_id) if user_id else None

    def fixture_reply(self, name=None):
        """The next reply of the method's fixture (served in turn, the last one repeating), a copy."""
        return copy.deepcopy(self.session.fixtures.next_reply(name or self.method))

    def fixture(self, name):
        """A whole fixture file's content, a copy; for data that is not a reply list."""
        return copy.deepcopy(self.session.fixtures.load(name))


def serve_fixture(call):
    """The handler of a method that simply answers its fixture replies in turn."""
    return call.fixture_reply()

"""The request body as the client writes it, read back without the client's code.

A single request:  deviceID=D&methodName=M&method=X&param=P&userId=U&version=V&sign=S
A batch:           deviceID=D&methodName=M&doArray=A&userId=U&version=V&sign=S

Nothing is escaped, so the parameter or the batch array may hold "&" and "=". The last three
fields are therefore found from the right and the first ones from the left; whatever lies
between "&param=" (or "&doArray=") and "&userId=" is the parameter, untouched.
"""
import hashlib
import json


class MalformedBody(Exception):
    """The body does not have the envelope's fixed form; the text says what is wrong."""


class Envelope:
    def __init__(self):
        self.device_id = ''
        self.method_name = ''
        self.method = ''        # single form only
        self.param_text = ''    # single form: the parameter exactly as sent
        self.batch_text = None  # batch form: the array exactly as sent
        self.user_id = ''
        self.version = ''
        self.sign = ''

    @property
    def is_batch(self):
        return self.batch_text is not None

    def sign_text(self):
        """The text the first digest is taken over: every field but the version and the sign."""
        if self.is_batch:
            middle = '&doArray=' + self.batch_text
        else:
            middle = '&method=' + self.method + '&param=' + self.param_text
        return ('deviceID=' + self.device_id + '&methodName=' + self.method_name + middle +
                '&userId=' + self.user_id)


def valid_utf8(text):
    """Bytes kept through surrogateescape, turned into U+FFFD so that what is logged or sent is UTF-8."""
    return text.encode('utf-8', 'surrogateescape').decode('utf-8', 'replace')


def md5_upper(text):
    return hashlib.md5(text.encode('utf-8', 'surrogateescape')).hexdigest().upper()


def compute_sign(sign_text, key):
    """Two stages: the digest of the sign text, then the digest of that digest, "&key=" and the key."""
    return md5_upper(md5_upper(sign_text) + '&key=' + key)


def _split_right(text, marker, what):
    at = text.rfind(marker)
    if at < 0:
        raise MalformedBody('no "%s" in the body' % what)
    return text[:at], text[at + len(marker):]


def _split_left(text, marker, what):
    at = text.find(marker)
    if at < 0:
        raise MalformedBody('no "%s" in the body' % what)
    return text[:at], text[at + len(marker):]


def parse_body(raw):
    """An Envelope from the body's bytes, or MalformedBody."""
    if not raw:
        raise MalformedBody('empty body')
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError:
        # Keep the bytes as they are; a sign over them still compares exactly.
        text = raw.decode('utf-8', 'surrogateescape')
    env = Envelope()
    if not text.startswith('deviceID='):
        raise MalformedBody('the body does not start with "deviceID="')
    head, env.sign = _split_right(text, '&sign=', '&sign=')
    head, env.version = _split_right(head, '&version=', '&version=')
    head, env.user_id = _split_right(head, '&userId=', '&userId=')
    head = head[len('deviceID='):]
    env.device_id, rest = _split_left(head, '&methodName=', '&methodName=')
    method_at = rest.find('&method=')
    array_at = rest.find('&doArray=')
    if array_at >= 0 and (method_at < 0 or array_at < method_at):
        env.method_name = rest[:array_at]
        env.batch_text = rest[array_at + len('&doArray='):]
    elif method_at >= 0:
        env.method_name = rest[:method_at]
        env.method, env.param_text = _split_left(rest[method_at + len('&method='):], '&param=', '&param=')
    else:
        raise MalformedBody('neither "&method=" nor "&doArray=" in the body')
    return env


# Deeper JSON is refused before parsing: the parser would run out of stack on it.
MAX_JSON_DEPTH = 200


def json_too_deep(text):
    """True when the text's brackets (outside strings) nest deeper than MAX_JSON_DEPTH."""
    if not isinstance(text, str):
        return False
    depth = 0
    in_string = escaped = False
    for c in text:
        if in_string:
            if escaped:
                escaped = False
            elif c == '\\':
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in '[{':
            depth += 1
            if depth > MAX_JSON_DEPTH:
                return True
        elif c in ']}':
            depth -= 1
    return False


def parse_json_or_none(text):
    if json_too_deep(text):
        return None
    try:
        return json.loads(text)
    except (ValueError, TypeError, RecursionError):
        return None


def parse_batch(batch_text):
    """The batch's (method, parameter text) pairs, or MalformedBody."""
    items = parse_json_or_none(batch_text)
    if not isinstance(items, list):
        raise MalformedBody('"doArray" is not a JSON array')
    pairs = []
    for n, item in enumerate(items):
        if not isinstance(item, dict) or not isinstance(item.get('method'), str) \
                or not isinstance(item.get('param'), str):
            raise MalformedBody('batch element %d is not {"method": text, "param": text}' % n)
        pairs.append((item['method'], item['param']))
    return pairs

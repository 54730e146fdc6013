"""The publisher's login-verify and pay service: GET /login and GET /pay with a query string.

Both queries are signed with the lower-case MD5 hex of their concatenated values and the app key
that the client's configuration holds too (the key itself is never sent). The answers are plain
JSON from the fixtures "publisher.login" and "publisher.pay" (a list is served in turn, like any
fixture). The server decodes the query before checking, and keeps every login it answered with
code 1, so that the game's own login can be checked against it.

A payment is answered with an order id of its own, as a real publisher answers, unless a test's
own folder scripts "publisher.pay" (then its order is served as it stands). Every order answered
with code 1 is kept with the product paid, so the deposit check credits that product.
"""
import hashlib
import threading
import time
from urllib.parse import parse_qs

from .session import FixtureError

APP_KEY = '5f2c9a0e7b14d3c6a8e9f01b2d4c6e8a'
LOGIN_PATH = '/login'
PAY_PATH = '/pay'
PATHS = (LOGIN_PATH, PAY_PATH)
LOGIN_FIELDS = ('channel', 'appid', 'gameid', 'uid', 'name', 'sessionid', 'extra', 'extra2', 'sign')
PAY_FIELDS = ('channel', 'appid', 'gameid', 'platformid', 'productid', 'productcount', 'originalmoney', 'money',
              'cpinfo', 'sign')


_order_lock = threading.Lock()
_last_order_ms = [0]


def new_order_id():
    """"TN", the local date and time to the second, then three digits: the milliseconds of the
    wall clock, moved on past the last id this process gave. Ids never repeat within a process,
    and a server started again starts after the old one's, so a player's booked orders stay apart."""
    with _order_lock:
        ms = max(int(time.time() * 1000), _last_order_ms[0] + 1)
        _last_order_ms[0] = ms
    return 'TN' + time.strftime('%Y%m%d%H%M%S', time.localtime(ms // 1000)) + '%03d' % (ms % 1000)


def md5_lower(text):
    return hashlib.md5(text.encode('utf-8')).hexdigest()


def parse_query(query):
    """The decoded values by name (the first of repeated names) and the names in their order."""
    pairs = []
    for part in query.split('&') if query else []:
        name = part.split('=', 1)[0]
        pairs.append(name)
    values = {k: v[0] for k, v in parse_qs(query, keep_blank_values=True).items()}
    return values, pairs


def expected_sign(path, q):
    g = lambda k: q.get(k, '')
    if path == LOGIN_PATH:
        return md5_lower(g('channel') + g('appid') + g('gameid') + g('uid') + APP_KEY)
    return md5_lower(g('channel') + g('appid') + g('gameid') + g('platformid') + g('productid') + APP_KEY)


def answer(session, path, query):
    """(reply dict, switch or None) for one query; the query is logged first."""
    values, names = parse_query(query)
    sign_ok = expected_sign(path, values) == values.get('sign')
    fields = LOGIN_FIELDS if path == LOGIN_PATH else PAY_FIELDS
    with session.lock:
        session.seq += 1
        entry = {'seq': session.seq, 'session': session.name, 'path': path, 'methodName': None,
                 'method': path.strip('/'), 'param': values, 'param_text': query, 'batch': None,
                 'userId': None, 'deviceID': None, 'version': None, 'sign_ok': sign_ok,
                 'query_names': names, 'fields_ok': names == list(fields)}
        if not sign_ok:
            reply = {'code': 0, 'msg': 'bad sign'}
        else:
            name = 'publisher.login' if path == LOGIN_PATH else 'publisher.pay'
            try:
                reply = session.fixtures.next_reply(name)
            except FixtureError as e:
                reply = {'code': 0, 'msg': str(e)}
            if path == PAY_PATH and isinstance(reply, dict) and str(reply.get('code')) == '1':
                if not session.scripted(name):
                    # One order per payment: the shipped fixture's order is only a sample.
                    reply = dict(reply, order=new_order_id())
                if isinstance(reply.get('order'), str) and reply['order']:
                    # The game server credits the product paid when the client asks about its order.
                    session.publisher_orders[reply['order']] = values.get('productid', '')
            if path == LOGIN_PATH and isinstance(reply, dict) and str(reply.get('code')) == '1':
                session.publisher_logins.append({'channel': values.get('channel', ''),
                                                 'token': values.get('sessionid', ''),
                                                 'platformid': reply.get('platformid'),
                                                 'logintime': reply.get('logintime'),
                                                 'sign': reply.get('sign')})
        entry['code'] = reply.get('code') if isinstance(reply, dict) else None
        entry['errMsg'] = reply.get('msg') if isinstance(reply, dict) else None
        # A switch on "login" or "pay" (the query's path, never "*", which is the game
        # endpoint's) makes the answer misbehave; only the oversized modes are served here.
        switch = session.switches.take([entry['method']], wildcard=False)
        entry['switch'] = switch['mode'] if switch else None
        session.log.append(entry)
        return reply, switch

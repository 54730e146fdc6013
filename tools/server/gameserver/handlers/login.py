"""The init-user requests (device id, own account, channel store) and the account binding.

Each init-user reply's "info" holds "TNUserID", "EncryptionKey", "Flag" (1: the account was made
by this request, 2: it existed) and "LastLoginTime". An accepted login counts for the running
server-open week (rewards.count_server_open_login), and the week's pickup-gift records then ride
along as "UserPickupGiftRec", which the client stores at login. The fixture of the method is a
reply template: another code than 1 is served as it stands, "info"."Now" pins the server's clock
("%Y-%m-%d %H:%M:%S"; tests run on a virtual clock) and is not sent, and the other members of its
"info" replace the computed ones (a test's own folder may add "UserPickupGiftRec", or spoil "Flag").
"""
import base64
import binascii
import hashlib
import json
import uuid

from ..registry import ERROR_CODE, error_reply, handler, refusal
from . import player_state as player
from .definitions import apply_template
from .rewards import count_server_open_login

# The sections of the user store, all empty, for a user made by a login.
USER_DATA_SECTIONS = (
    'TNUserHeroCards', 'TNFriendHeroCards', 'TNUserEquipment', 'TNFriendEquipment', 'UserCardTeam',
    'FriendCardTeam', 'TNUserExpCards', 'TNUserSkillCards', 'TNInstanceRecord', 'TNActInstanceRecord',
    'TNStarAwardPickup', 'TNFriendCard', 'TNUserLoginBonus', 'TNUserOperationRec', 'TNDailyRewardRec',
    'TNAchievementRec', 'TNWorshipRec', 'TNStorage', 'TNFriends', 'TNUserSymbol', 'Monthcard_log',
    'TNNewUserTasksRec', 'TN7DayGiftPickupRec', 'UserPickupGiftRec', 'TNStarBoxAwardPickup',
)


def md5_upper(text):
    return hashlib.md5(text.encode('utf-8')).hexdigest().upper()


def _text_params(call, names):
    """The named parameters as texts, or None when one is missing, empty or no text."""
    param = call.param if isinstance(call.param, dict) else {}
    values = [param.get(n) for n in names]
    if not all(isinstance(v, str) and v for v in values):
        return None
    return values


def _new_user(call, **extra):
    """A new account as the game server makes it: a fresh key, the starting profile, and the
    heroes and team the first battle needs."""
    ids = [int(r['TNUserID']) for r in call.session.users.rows if str(r.get('TNUserID', '')).isdigit()]
    row = {'TNUserID': str(max(ids + [20000]) + 1), 'EncryptionKey': uuid.uuid4().hex.upper(),
           'DeviceIDs': [], 'Accounts': [], 'UserInfo': {},
           'UserData': {name: [] for name in USER_DATA_SECTIONS}}
    row.update(extra)
    player.start_account(call, row)
    return call.session.users.add(row)


def _moment(reply):
    """The server's clock, or the moment the template's "info"."Now" pins (taken out of it)."""
    info = reply.get('info')
    pinned = info.pop('Now', None) if isinstance(info, dict) else None
    moment = player.seconds_of(pinned) if isinstance(pinned, str) else None
    return player.now() if moment is None else moment


def _init_reply(call, user, flag):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    moment = _moment(reply)
    last = (user.get('UserInfo') or {}).get('LastLoginTime') or player.text_of(moment)
    info = {'TNUserID': user['TNUserID'], 'EncryptionKey': user['EncryptionKey'], 'Flag': flag,
            'LastLoginTime': last}
    week = count_server_open_login(call, user, moment)
    if week:
        info['UserPickupGiftRec'] = week
    fixture_info = reply.get('info')
    if isinstance(fixture_info, dict):
        info.update(fixture_info)
    reply['info'] = info
    return reply


@handler('initializeUserByDeviceID')
def initialize_user_by_device_id(call):
    values = _text_params(call, ('DeviceID',))
    if values is None or values[0] != call.device_id:
        return error_reply('initializeUserByDeviceID: "DeviceID" must be the sending device')
    user = call.session.users.by_device(values[0])
    if user is not None:
        return _init_reply(call, user, 2)
    return _init_reply(call, _new_user(call, DeviceIDs=[values[0]]), 1)


@handler('userLogin')
def user_login(call):
    values = _text_params(call, ('UserAccount', 'Password'))
    if values is None:
        return error_reply('userLogin: "UserAccount" and "Password" must be non-empty texts')
    account, digest = values
    user = call.session.users.by_account(account)
    stored = next((a for a in (user or {}).get('Accounts', []) if a.get('Account') == account), None)
    if stored is None or str(stored.get('Password', '')).upper() != digest:
        return refusal(ERROR_CODE, '账号或密码错误', 'userLogin: wrong account or password')
    return _init_reply(call, user, 2)


@handler('initializeUser')
def initialize_user(call):
    values = _text_params(call, ('DeviceID', 'RegChannel', 'UserID', 'Session'))
    if values is None:
        return error_reply('initializeUser: "DeviceID", "RegChannel", "UserID" and "Session" must be non-empty texts')
    device, channel, platform_id, session_text = values
    # The session is the channel glue's base64 JSON of the publisher's verified login: it must
    # name this platform user and carry the login time and sign the publisher answered with.
    try:
        session = json.loads(base64.b64decode(session_text, validate=True).decode('utf-8'))
    except (binascii.Error, ValueError, UnicodeDecodeError):
        session = None
    logins = getattr(call.session, 'publisher_logins', [])
    if not isinstance(session, dict) or str(session.get('platformid')) != platform_id or not any(
            str(r.get('platformid')) == platform_id and r.get('logintime') == session.get('logintime')
            and r.get('sign') == session.get('sign') for r in logins):
        return error_reply('initializeUser: the session was not verified by the publisher')
    user = next((r for r in call.session.users.rows if r.get('PlatformUserID') == platform_id), None)
    if user is not None:
        return _init_reply(call, user, 2)
    return _init_reply(call, _new_user(call, DeviceIDs=[device], PlatformUserID=platform_id, RegChannel=channel), 1)


@handler('userAccountBinding')
def user_account_binding(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    values = _text_params(call, ('TNUserID', 'UserAccount', 'Password'))
    if values is None or call.user is None or values[0] != call.user_id:
        return error_reply('userAccountBinding: "TNUserID" must be the signed-in user and the account non-empty')
    _, account, password = values
    holder = call.session.users.by_account(account)
    if holder is not None and holder is not call.user:
        return refusal(ERROR_CODE, '该账号已被绑定', 'userAccountBinding: account %r is taken' % account)
    # The password arrives as typed; only its digest is kept and handed back.
    digest = md5_upper(password)
    call.user['Accounts'] = [a for a in call.user.get('Accounts', []) if a.get('Account') != account]
    call.user['Accounts'].append({'Account': account, 'Password': digest})
    return apply_template(reply, {'UserAccount': account, 'Password': digest})

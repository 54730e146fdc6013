"""The session's requests: red badges, server time, last-login time and the launch report."""
import time

from ..registry import error_reply, handler


def _signed_user_asked(call, method):
    """None when "TNUserID" is the signed-in user as text; otherwise the error reply."""
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


@handler('getUserModelStatusInfo')
def get_user_model_status_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    return _signed_user_asked(call, 'getUserModelStatusInfo') or reply


@handler('getServerTime')
def get_server_time(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    info = reply.get('info')
    if not isinstance(info, dict):
        info = reply['info'] = {}
    # A fixture may pin the time (tests on a virtual clock); otherwise the server's own clock.
    info.setdefault('timeStamp', int(time.time()))
    return reply


@handler('updateLastLoginTime')
def update_last_login_time(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    refused = _signed_user_asked(call, 'updateLastLoginTime')
    if refused:
        return refused
    info = reply.get('info')
    if not isinstance(info, dict):
        info = reply['info'] = {}
    if 'LastLoginTime' not in info:
        info['LastLoginTime'] = time.strftime('%Y-%m-%d %H:%M:%S', time.localtime())
    profile = call.user.setdefault('UserInfo', {})
    profile['LastLoginTime'] = info['LastLoginTime']
    return reply


@handler('updateEnterLoginTime')
def update_enter_login_time(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    # Sent at launch, before any account: anybody may report, but the device must be named.
    asked = call.param.get('DeviceID') if isinstance(call.param, dict) else None
    if not isinstance(asked, str) or not asked or asked != call.device_id:
        return error_reply('updateEnterLoginTime: "DeviceID" must be the sending device, got %r' % (asked,))
    return reply

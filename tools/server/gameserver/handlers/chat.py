"""Chat: sending one message (public with receiver "1", or to one player) and fetching the
messages sent since a time. The session keeps one chat log for all its users. A fixture with a
code other than 1, or with a non-empty "info", is served as it stands; a fixture's "Now" pins
the server's clock."""
import time

from ..registry import error_reply, handler, refusal

_PUBLIC = '1'


def _log(call):
    if not hasattr(call.session, 'chat_log'):
        call.session.chat_log = []
    return call.session.chat_log


def _now(reply):
    info = reply.get('info') if isinstance(reply, dict) else None
    pinned = info.get('Now') if isinstance(info, dict) else None
    return pinned if isinstance(pinned, str) else time.strftime('%Y-%m-%d %H:%M:%S', time.localtime())


def _scripted(reply):
    info = reply.get('info')
    return reply.get('code') != 1 or (isinstance(info, dict) and any(k != 'Now' for k in info))


@handler('sendChatMessage')
def send_chat_message(call):
    reply = call.fixture_reply()
    if _scripted(reply):
        return reply
    param = call.param if isinstance(call.param, dict) else {}
    if call.user is None or param.get('SenderID') != call.user_id:
        return error_reply('sendChatMessage: "SenderID" must be the signed-in user, got %r' % (param.get('SenderID'),))
    texts = [param.get(k) for k in ('ReceiverID', 'Message', 'ReceiverName')]
    if not all(isinstance(t, str) for t in texts):
        return error_reply('sendChatMessage: "ReceiverID", "Message" and "ReceiverName" must be texts')
    if not texts[1].strip():
        return refusal(2, '请先输入内容')
    now = _now(reply)
    profile = call.user.get('UserInfo') if isinstance(call.user.get('UserInfo'), dict) else {}
    _log(call).append({'ReceiverID': texts[0], 'ReceiverName': texts[2], 'UnionName': '',
                       'SenderID': call.user_id, 'SenderName': profile.get('UserName', ''),
                       'SenderLevel': int(profile.get('Level', 0)), 'SenderUserID': str(profile.get('UserID', '')),
                       'SenderPhoto': str(profile.get('UserPhoto', '')), 'SendTime': now, 'Message': texts[1],
                       'stamp': time.mktime(time.strptime(now, '%Y-%m-%d %H:%M:%S'))})
    return {'code': 1, 'errMsg': '', 'info': {'SendTime': now}}


@handler('getChatMessage')
def get_chat_message(call):
    reply = call.fixture_reply()
    if _scripted(reply):
        return reply
    param = call.param if isinstance(call.param, dict) else {}
    if call.user is None or param.get('TNUserID') != call.user_id:
        return error_reply('getChatMessage: "TNUserID" must be the signed-in user, got %r' % (param.get('TNUserID'),))
    start = param.get('StartTimeStamp')
    if isinstance(start, bool) or not isinstance(start, int):
        return error_reply('getChatMessage: "StartTimeStamp" must be an int, got %r' % (start,))
    world, private = [], []
    for message in _log(call):
        if message['stamp'] < start:
            continue
        shown = {k: v for k, v in message.items() if k != 'stamp'}
        if message['ReceiverID'] == _PUBLIC:
            world.append(shown)
        elif call.user_id in (message['ReceiverID'], message['SenderID']):
            private.append(shown)
    return {'code': 1, 'errMsg': '', 'info': {'EndTime': _now(reply), 'WorldChatMessage': world,
                                              'GuildChatMessage': [], 'UserChatMessage': private}}

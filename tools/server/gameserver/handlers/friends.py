"""The friends' batched refresh: the player's friends, the requests waiting for an answer and the
recommended players, each answered from its fixture for the signed-in player. The client sends
the three in one "doServiceArray" body; the core answers each element with these handlers."""
from ..registry import error_reply, handler


def _for_signed_user(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (call.method, asked))
    return reply


handler('getIncreaseFriends')(_for_signed_user)
handler('getFriendRequestList')(_for_signed_user)
handler('getRecommendFriend')(_for_signed_user)

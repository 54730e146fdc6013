"""The relief heroes a player may borrow for a battle: "refreshFriendCards".

It takes {"TNUserID": the signed-in user as text} and answers its fixture, a new whole set of
friend cards under "info"."TNFriendCard". A fixture with a code other than 1 is served as it
stands, so a test's folder can script refusals and malformed replies.
"""
from ..registry import error_reply, handler


@handler('refreshFriendCards')
def refresh_friend_cards(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('refreshFriendCards: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    return reply

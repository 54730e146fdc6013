"""The daily pickups the town and the world map collect: "getDailyStaminaPickup" (the stamina of
the current pickup period) and "getMonthCardAward" (the month card's diamonds of the day).

Both take {"TNUserID": the signed-in user as text} and answer their fixture; a fixture with a
code other than 1 is served as it stands, so a test's folder can script refusals. The server
keeps no per-user pickup state yet.
"""
from ..registry import error_reply, handler


def user_reply(call, method):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return reply


@handler('getDailyStaminaPickup')
def get_daily_stamina_pickup(call):
    return user_reply(call, 'getDailyStaminaPickup')


@handler('getMonthCardAward')
def get_month_card_award(call):
    return user_reply(call, 'getMonthCardAward')

"""getUserLotteryInfo: the free-draw state and prices of the gold and diamond lotteries."""
from ..registry import error_reply, handler


@handler('getUserLotteryInfo')
def get_user_lottery_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getUserLotteryInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    return reply

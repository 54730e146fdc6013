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
    # After the user's first draw the server's own state answers, so info and draws agree.
    state = call.user.get('Lottery')
    if isinstance(state, dict) and isinstance(reply.get('info'), dict):
        for kind, values in state.items():
            reply['info'][kind] = dict(values)
    return reply

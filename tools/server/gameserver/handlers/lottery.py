"""getUserLotteryInfo: the free-draw state and prices of the gold and diamond lotteries."""
from ..registry import error_reply, handler
from . import player_state as player


@handler('getUserLotteryInfo')
def get_user_lottery_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getUserLotteryInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    # The server's own state answers (free draws whose time has come given back), so the info
    # the window offers and the draws the server allows agree. A test folder's fixture is served
    # as it stands until the first draw.
    from .lottery_draw import current_state
    state = call.user.get('Lottery')
    if not player.scripted(call) or isinstance(state, dict):
        state = current_state(call)
    if isinstance(state, dict) and isinstance(reply.get('info'), dict):
        for kind, values in state.items():
            reply['info'][kind] = dict(values)
    return reply

"""getShopInfo: the store's current offers for the signed-in player: the fixture's, or, once a
purchase or a paid refresh changed the player's list (handlers/store.py), that list."""
import copy

from ..registry import error_reply, handler


@handler('getShopInfo')
def get_shop_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getShopInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    held = call.user.get('StoreState', {}).get('shop')
    if held is not None and 'info' in reply:
        reply['info'] = copy.deepcopy(held)
    return reply

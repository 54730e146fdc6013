"""getShopInfo: the store's current offers for the signed-in player: the player's list
(handlers/store.py), made from the fixture's the first time, valid from the last refresh hour to
the next; a test folder's fixture is served as it stands until a purchase or a paid refresh
changed the player's list."""
import copy

from ..registry import error_reply, handler
from . import player_state as player
from .store import _shop as store_shop


@handler('getShopInfo')
def get_shop_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getShopInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    # The player's own list answers (its validity following the clock), unless a test's folder
    # scripts the reply and no purchase has changed the list yet.
    held = call.user.get('StoreState', {}).get('shop')
    if 'info' in reply and (held is not None or not player.scripted(call)):
        reply['info'] = copy.deepcopy(store_shop(call))
    return reply

"""userGainInstanceStarBoxAward: the awards of a scene's star box for the signed-in player.

The fixture reply lists what the box gives (currencies in "TNUser", storage, cards, equipment,
symbols) and the pickup record; every "TNStarBoxAwardPickup" element is made to name the scene
asked for, so one fixture serves any box. A fixture with a code other than 1 is served as it
stands.
"""
from ..registry import error_reply, handler


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


@handler('userGainInstanceStarBoxAward')
def gain_star_box_award(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    param = call.param if isinstance(call.param, dict) else {}
    user, scene = param.get('TNUserID'), param.get('TNInstanceSceneID')
    if call.user is None or not isinstance(user, str) or user != call.user_id:
        return error_reply('userGainInstanceStarBoxAward: "TNUserID" must be the signed-in user as text, got %r'
                           % (user,))
    if not is_int(scene):
        return error_reply('userGainInstanceStarBoxAward: "TNInstanceSceneID" must be an integer, got %r' % (scene,))
    info = reply.get('info')
    pickups = info.get('TNStarBoxAwardPickup') if isinstance(info, dict) else None
    if isinstance(pickups, list):
        for n, pickup in enumerate(pickups):
            if isinstance(pickup, dict):
                pickup['TNInstanceSceneID'] = scene
                pickup['TNStarBoxAwardPickupID'] = 'SBP-%d-%d' % (scene, n + 1)
    return reply

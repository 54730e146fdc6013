"""userGainInstanceStarBoxAward: the awards of a scene's star box for the signed-in player.

Takes {"TNUserID", "TNInstanceSceneID"}. The server answers from the player it keeps: the box is
the scene's rows of the TNInstanceStarBoxAward table (the first row's StarNum is its
requirement); it is given once, when every stage of the scene the player must pass (PassFlag 1)
has a progress record and the stars of the scene's instance type reach the requirement. Every row's
goods go to the player; the reply carries the player's currencies after the claim in "TNUser",
the new records and the pickup record. A box refused (no such box, not passed, too few stars,
taken before) changes nothing and is answered with code 0 and a text for the player.

A reply fixture of a test's own folder is served as it stands (its "TNStarBoxAwardPickup"
elements made to name the scene asked for), so window tests can script any reply.
"""
from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows
from .goods import grant, purse, rows_goods, with_detail

REFUSED = 0


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def scripted_reply(call, scene):
    reply = call.fixture_reply()
    info = reply.get('info') if reply.get('code') == 1 else None
    pickups = info.get('TNStarBoxAwardPickup') if isinstance(info, dict) else None
    if isinstance(pickups, list):
        for n, pickup in enumerate(pickups):
            if isinstance(pickup, dict):
                pickup['TNInstanceSceneID'] = scene
                pickup['TNStarBoxAwardPickupID'] = 'SBP-%d-%d' % (scene, n + 1)
    return reply


def scene_types(call):
    return {r['TNInstanceSceneID']: r.get('InstanceType') for r in table_rows(call, 'TNInstanceScene')
            if isinstance(r, dict) and is_int(r.get('TNInstanceSceneID'))}


def scene_passed(call, scene):
    """Every stage of the scene that counts for passing (PassFlag 1) has a progress record."""
    try:
        kinds = call.fixture('instanceScenes').get('scenes', {}).get(str(scene))
    except Exception:
        kinds = None
    if not isinstance(kinds, dict):
        return False
    held = {r.get('TNInstanceID') for r in player.section(call, 'TNInstanceRecord') if isinstance(r, dict)}
    needed = [entry['TNInstance'].get('TNInstanceID') for entries in kinds.values() if isinstance(entries, list)
              for entry in entries if isinstance(entry, dict) and isinstance(entry.get('TNInstance'), dict)
              and entry['TNInstance'].get('PassFlag') == 1]
    # As on the client: a scene none of whose stages must be passed counts as passed.
    return all(stage in held for stage in needed)


def stars_of_type(call, instance_type, types):
    return sum(r.get('StarsObtained', 0) for r in player.section(call, 'TNInstanceRecord')
               if isinstance(r, dict) and is_int(r.get('StarsObtained'))
               and types.get(r.get('TNInstanceSceneID')) == instance_type)


@handler('userGainInstanceStarBoxAward')
def gain_star_box_award(call):
    param = call.param if isinstance(call.param, dict) else {}
    user, scene = param.get('TNUserID'), param.get('TNInstanceSceneID')
    if call.user is None or not isinstance(user, str) or user != call.user_id:
        return error_reply('userGainInstanceStarBoxAward: "TNUserID" must be the signed-in user as text, got %r'
                           % (user,))
    if not is_int(scene):
        return error_reply('userGainInstanceStarBoxAward: "TNInstanceSceneID" must be an integer, got %r' % (scene,))
    if player.scripted(call):
        return scripted_reply(call, scene)

    rows = sorted((r for r in table_rows(call, 'TNInstanceStarBoxAward')
                   if isinstance(r, dict) and r.get('TNInstanceSceneID') == scene),
                  key=lambda r: r.get('TNInstanceStarBoxAwardID', 0))
    if not rows:
        return refusal(REFUSED, '没有这个宝箱', 'scene %d has no star box' % scene)
    if any(isinstance(r, dict) and r.get('TNInstanceSceneID') == scene
           for r in player.section(call, 'TNStarBoxAwardPickup')):
        return refusal(REFUSED, '宝箱已经领取过了', 'the box of scene %d was taken before' % scene)
    if not scene_passed(call, scene):
        return refusal(REFUSED, '还没有通过这个关卡', 'scene %d is not passed' % scene)
    types = scene_types(call)
    stars, needed = stars_of_type(call, types.get(scene), types), rows[0].get('StarNum', 0)
    if stars < needed:
        return refusal(REFUSED, '星星不够', 'scene %d needs %d stars, the player has %d' % (scene, needed, stars))

    granted = grant(call, rows_goods(rows), 'box')
    pickup = {'TNStarBoxAwardPickupID': '%s_box%d' % (call.user_id, scene), 'TNInstanceSceneID': scene,
              'PickupTime': player.text_of(player.now())}
    player.upsert(call, 'TNStarBoxAwardPickup', pickup)
    info = {'TNUser': purse(call)}
    info.update(granted.sections())
    info['TNStarBoxAwardPickup'] = [pickup]
    if granted.heroes:
        player.count_heroes(call)
    return with_detail({'code': 1, 'info': info, 'errMsg': ''}, granted)

"""userGainInstanceStarAward: a chapter's star reward for the signed-in player.

Takes {"TNUserID", "TNWorldMapID", "InstanceType", "AwardStage"}: members checked exactly, in this
order, the user id the signed-in user as text and the other three integers (the stage 1 or 2).

The server answers from the player it keeps: the reward is the row of TNInstanceStarAward of
that chapter, instance type and stage (the last such row, as the reward window shows it); it is
given once, when the player's stars over the chapter's scenes of that instance type reach its
StarNum. Its goods reach the player (goods.grant); the reply carries the records they changed,
the currencies after the claim in "TNUser" and the new pickup record in "TNStarAwardPickup". A
reward refused (none in the tables, taken before, too few stars) changes nothing and is answered
with code 5 and a text, as the reward window's refusals are.

A fixture with a code other than 1, or a reply fixture of a test's own folder, is served as it
stands, every "TNStarAwardPickup" element made to name the chapter, type and stage asked for, so
one fixture serves any reward.
"""
from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows
from .goods import grant, purse, rows_goods, with_detail

MEMBERS = ['TNUserID', 'TNWorldMapID', 'InstanceType', 'AwardStage']
REFUSED = 5


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _scripted_reply(reply, param):
    info = reply.get('info')
    pickups = info.get('TNStarAwardPickup') if isinstance(info, dict) else None
    if isinstance(pickups, list):
        for pickup in pickups:
            if isinstance(pickup, dict):
                pickup['TNWorldMapID'] = param['TNWorldMapID']
                pickup['InstanceType'] = param['InstanceType']
                pickup['AwardStage'] = param['AwardStage']
                pickup['TNStarAwardPickupID'] = 'SAP-%d-%d-%d' % (param['InstanceType'], param['TNWorldMapID'],
                                                                 param['AwardStage'])
    return reply


def chapter_stars(call, world_map, instance_type):
    """The player's stars over the scenes of the chapter of that instance type."""
    scenes = {r.get('TNInstanceSceneID') for r in table_rows(call, 'TNInstanceScene') if isinstance(r, dict)
              and r.get('TNWorldMapID') == world_map and r.get('InstanceType') == instance_type}
    return sum(r.get('StarsObtained', 0) for r in player.section(call, 'TNInstanceRecord')
               if isinstance(r, dict) and r.get('TNInstanceSceneID') in scenes and _is_int(r.get('StarsObtained')))


@handler('userGainInstanceStarAward')
def gain_star_award(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    param = call.param
    if not isinstance(param, dict) or list(param) != MEMBERS:
        return error_reply('userGainInstanceStarAward: the parameter must be %r, got %r' % (MEMBERS, call.param_text))
    if call.user is None or param['TNUserID'] != call.user_id:
        return error_reply('userGainInstanceStarAward: "TNUserID" must be the signed-in user as text')
    if not all(_is_int(param[name]) for name in MEMBERS[1:]) or param['AwardStage'] not in (1, 2):
        return error_reply('userGainInstanceStarAward: bad numbers in %r' % (call.param_text,))
    if player.scripted(call):
        return _scripted_reply(reply, param)

    world_map, instance_type, stage = param['TNWorldMapID'], param['InstanceType'], param['AwardStage']
    asked = 'stage %d of chapter %d (instance type %d)' % (stage, world_map, instance_type)
    rows = [r for r in table_rows(call, 'TNInstanceStarAward') if isinstance(r, dict) and r.get('TNWorldMapID') ==
            world_map and r.get('InstanceType') == instance_type and r.get('AwardStage') == stage]
    if not rows:
        return refusal(REFUSED, '没有这项星级奖励', 'no star award for %s' % asked)
    if any(isinstance(r, dict) and (r.get('TNWorldMapID'), r.get('InstanceType'), r.get('AwardStage')) ==
           (world_map, instance_type, stage) for r in player.section(call, 'TNStarAwardPickup')):
        return refusal(REFUSED, '这项星级奖励已经领取过了', '%s was taken before' % asked)
    award = rows[-1]
    stars, needed = chapter_stars(call, world_map, instance_type), award.get('StarNum', 0)
    if stars < needed:
        return refusal(REFUSED, '星星数量不足：需要%d颗，现有%d颗' % (needed, stars),
                       '%s needs %d stars, the player has %d' % (asked, needed, stars))
    granted = grant(call, rows_goods([award], type_name='AwardType'), 'star')
    if granted.heroes:
        player.count_heroes(call)
    pickup = player.upsert(call, 'TNStarAwardPickup', {
        'TNStarAwardPickupID': '%s_star%d_%d_%d' % (call.user_id, instance_type, world_map, stage),
        'TNWorldMapID': world_map, 'InstanceType': instance_type, 'AwardStage': stage,
        'PickupTime': player.text_of(player.now())})
    info = {'TNUser': purse(call)}
    info.update(granted.sections())
    info['TNStarAwardPickup'] = [pickup]
    return with_detail({'code': 1, 'info': info, 'errMsg': reply.get('errMsg', '')}, granted)

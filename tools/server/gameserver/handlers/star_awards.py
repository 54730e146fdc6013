"""userGainInstanceStarAward: a chapter's star reward for the signed-in player.

Takes {"TNUserID", "TNWorldMapID", "InstanceType", "AwardStage"}: members checked exactly, in this
order, the user id the signed-in user as text and the other three integers (the stage 1 or 2).
The fixture reply lists what the reward gives (storage, cards, equipment, symbols, the
currencies in "TNUser") and the pickup record; every "TNStarAwardPickup" element is made to
name the chapter, type and stage asked for, so one fixture serves any reward. A fixture with a
code other than 1 is served as it stands.
"""
from ..registry import error_reply, handler

MEMBERS = ['TNUserID', 'TNWorldMapID', 'InstanceType', 'AwardStage']


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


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

"""The batch synchronisation of battle record files.

syncUserInstancePassedAwardData takes {"TNUserID", "SyncFlag": 2, "DeviceID",
"TNInstanceSyncData": [info, ...]} and syncUserActInstancePassedAwardData {"TNUserID", "DeviceID",
"TNActInstanceSyncData": [info, ...]}, each info object being a record file's "info" with its
members in the client's order. The reply answers one "SyncStatus" {"FileID", "SyncResult"} per
posted file: 1, unless the fixture's "refuse" list names the file or the device had the same
FileID accepted before with another content (then 0, with "LastFileID": the device's accepted id
of that family with the greatest number). A file accepted before with the same content is
answered 1 again and changes nothing. The other sections
come from the fixture's "info" as they stand; a fixture "SyncStatus" replaces the computed one
(so a test can send odd shapes). "TNUser" is the user's profile values (fourteen members and
"LevelUpgradeFlag" for instances, four for activities) with the fixture's "TNUser" members over
them. A fixture with a code other than 1 is served as it stands. An activity reply carries the
"TNActInstanceRecord" of the activity types its won rounds counted. The drops of a won battle
(goods.grant) ride along in "Goods" of either reply.
"""
import json

from ..registry import error_reply, handler
from . import player_state as player
from .definitions import table_rows
from .goods import EXPERIENCE, GOLD, Granted, drop_multiplier, grant, with_detail
from .user_info import served_profile

# (member, type) of a record file's "info", in order.
INSTANCE_INFO = (('FileID', str), ('TNInstanceID', str), ('HeroFlag', int), ('Flag', int), ('Winer', int),
                 ('PlayTime', int), ('PhysicalPowerLeft', int), ('ObtainGolden', int), ('StarsObtained', int),
                 ('AwardData', list))
INSTANCE_AWARD = (('TNInstanceAwardID', str), ('RandomNum', int))
ACTIVITY_INFO = (('FileID', str), ('ActDiffDefinitionID', int), ('WhichWeek', int), ('HeroFlag', int),
                 ('PlayTime', int), ('ObtainGolden', int), ('StarsObtained', int), ('Winer', int),
                 ('AwardData', list))
ACTIVITY_AWARD = (('AwardID', int), ('AwardAmount', int), ('RandomNum', int))

INSTANCE_TNUSER = ('AntsCurrency', 'GameCurrency', 'Level', 'CurrentLevelExp', 'UpgradeNeedExp', 'PhysicalPower',
                   'TotalPhysicalPower', 'PhyReRemainingTime', 'FriendsTeamLastUsed', 'FriendsHeroUsage',
                   'FriendsHeroLastUsed', 'LastSyncTime', 'GeneralTNWorldMapID', 'EssenceTNWorldMapID')
ACTIVITY_TNUSER = ('GameCurrency', 'FriendsTeamLastUsed', 'FriendsHeroUsage', 'FriendsHeroLastUsed')
# The instance type of the activity instances, as their drops are doubled.
ACTIVITY_INSTANCE = 3


def of_type(value, kind):
    if kind is int:
        return isinstance(value, int) and not isinstance(value, bool)
    return isinstance(value, kind)


def check_members(obj, layout, what):
    """None when obj has exactly the members of layout, in order and of their types."""
    if not isinstance(obj, dict):
        return '%s must be an object, got %r' % (what, obj)
    names = [name for name, _ in layout]
    if list(obj.keys()) != names:
        return '%s members must be %s, got %s' % (what, names, list(obj.keys()))
    for name, kind in layout:
        if not of_type(obj[name], kind):
            return '%s "%s" must be %s, got %r' % (what, name, kind.__name__, obj[name])
    return None


def check_records(records, info_layout, award_layout):
    for i, info in enumerate(records):
        problem = check_members(info, info_layout, 'record %d' % i)
        if problem:
            return problem
        for j, award in enumerate(info['AwardData']):
            problem = check_members(award, award_layout, 'record %d award %d' % (i, j))
            if problem:
                return problem
    return None


def last_file_id(accepted, device_id, file_id):
    """The accepted id of the device's family of file_id (its kind digit: 3, or 1 and 2) with the
    greatest number."""
    family = ('3',) if file_id.startswith('3') else ('1', '2')
    best, best_number = file_id, -1
    prefix = device_id + '/'
    for key in accepted:
        if not key.startswith(prefix):
            continue
        name = key[len(prefix):]
        number = name[2:]
        if name[:1] in family and name[1:2] == '_' and number.isdigit() and int(number) > best_number:
            best, best_number = name, int(number)
    return best


def sync(call, array_key, info_layout, award_layout, tnuser_keys, with_sync_flag):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    method = call.method
    param = call.param if isinstance(call.param, dict) else {}
    if call.user is None or param.get('TNUserID') != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, param.get('TNUserID')))
    if with_sync_flag and param.get('SyncFlag') != 2:
        return error_reply('%s: "SyncFlag" must be 2, got %r' % (method, param.get('SyncFlag')))
    if not isinstance(param.get('DeviceID'), str) or param.get('DeviceID') != call.device_id:
        return error_reply('%s: "DeviceID" must be the sending device, got %r' % (method, param.get('DeviceID')))
    records = param.get(array_key)
    if not isinstance(records, list) or not records:
        return error_reply('%s: "%s" must be a non-empty list, got %r' % (method, array_key, records))
    problem = check_records(records, info_layout, award_layout)
    if problem:
        return error_reply('%s: %s' % (method, problem))

    fixture_info = reply.get('info') if isinstance(reply.get('info'), dict) else {}
    refused = set(reply.pop('refuse', []))
    # A record id this device has had accepted stands for that battle: sent again as it was (its
    # reply was lost or not kept) it is answered again and not paid twice; with another content
    # it is refused, and the refusal names the last id of the family the device had accepted, so
    # a device that lost its numbering can carry on after it.
    accepted = call.user.setdefault('AcceptedRecords', {})
    earlier = set(accepted)
    answered_before, reused = set(), set()
    for r in records:
        key = '%s/%s' % (call.device_id, r['FileID'])
        content = json.dumps(r, sort_keys=True, separators=(',', ':'))
        if key in accepted and accepted[key] != content:
            refused.add(r['FileID'])
            reused.add(r['FileID'])
        elif key in earlier:
            answered_before.add(r['FileID'])
        elif r['FileID'] not in refused:
            accepted[key] = content
    info = {}
    if 'SyncStatus' in fixture_info:
        info['SyncStatus'] = fixture_info['SyncStatus']
    else:
        info['SyncStatus'] = []
        for r in records:
            status = {'FileID': r['FileID'], 'SyncResult': 0 if r['FileID'] in refused else 1}
            if r['FileID'] in reused:
                status['LastFileID'] = last_file_id(accepted, call.device_id, r['FileID'])
            info['SyncStatus'].append(status)
    granted = Granted()
    if not player.scripted(call):
        # A record twice in one batch is applied once.
        fresh, seen = [], set(answered_before)
        for r in records:
            if r['FileID'] not in refused and r['FileID'] not in seen:
                seen.add(r['FileID'])
                fresh.append(r)
        apply = apply_instances if tnuser_keys is INSTANCE_TNUSER else apply_activities
        granted = apply(call, fresh, info)
    for key, value in fixture_info.items():
        if key not in ('SyncStatus', 'TNUser'):
            info[key] = value
    profile = served_profile(call)
    tnuser = {key: profile[key] for key in tnuser_keys}
    if tnuser_keys is INSTANCE_TNUSER:
        tnuser['LevelUpgradeFlag'] = granted.raised
    if isinstance(fixture_info.get('TNUser'), dict):
        tnuser.update(fixture_info['TNUser'])
    info['TNUser'] = tnuser
    reply['info'] = info
    return with_detail(reply, granted)


def _merge(info, name, records):
    """Records into a reply section, one per key (the last change wins), in first-seen order."""
    if not records:
        return
    key = player.SECTION_KEYS[name]
    merged = {}
    for record in info.get(name, []) + records:
        merged[record[key]] = record
    info[name] = list(merged.values())


def apply_instances(call, records, info):
    """A won stage pays its gold, experience, stamina cost, stars and drops and counts as a clear
    and a win; a lost or abandoned one costs the stamina paid at its start. Stages the scenes do
    not hold change nothing. What was granted (its raised: 1 when the player's level rose)."""
    moment = player.now()
    granted = Granted()
    stages, daily, achievements = [], [], []
    types = scene_types(call)
    for record in records:
        entry = player.find_stage(call, record['TNInstanceID'])
        if entry is None:
            continue
        stage = entry['TNInstance']
        if record['Winer'] != 1:
            player.spend_stamina(call, stage.get('InitialStamina', 0), moment)
            continue
        player.spend_stamina(call, stage.get('StaminaNeeded', 0), moment)
        p = player.profile(call)
        p['GameCurrency'] = p.get('GameCurrency', 0) + max(0, record['ObtainGolden'])
        if stage.get('ExpEarn', 0):  # a stage without experience withholds none
            grant(call, [(EXPERIENCE, 0, stage.get('ExpEarn', 0))], 'drop', granted)
        stages.append(player.pass_stage(call, stage, record['StarsObtained'], moment))
        offered = {a.get('TNInstanceAwardID'): a for a in entry.get('TNInstanceAward') or [] if isinstance(a, dict)}
        instance_type = types.get(stage.get('TNInstanceSceneID'), 0)
        for award in record['AwardData']:
            # A drop counts when the stage offers it and its roll falls in its range, at the
            # amount the client rolled (a holiday may double it); the gold rolled is the record's
            # ObtainGolden, never a drop.
            drop = offered.get(award['TNInstanceAwardID'])
            if drop and drop.get('GoodsType') != GOLD and \
                    drop.get('ProbilityStart', 1) <= award['RandomNum'] <= drop.get('ProbilityEnd', 1000):
                amount = drop.get('Amount', 1) * drop_multiplier(call, instance_type, drop.get('GoodsType'))
                grant(call, [(drop.get('GoodsType'), drop.get('GoodsID'), amount)], 'drop', granted)
        daily.append(player.count_daily(call, player.DAILY_CLEAR_STAGES, moment))
        achievements += player.count(call, 'StagesCleared', player.ACHIEVEMENT_STAGES_CLEARED)
        achievements += player.count(call, 'BattlesWon', player.ACHIEVEMENT_BATTLES_WON)
        achievements += player.count_heroes(call)
    _merge(info, 'TNInstanceRecord', stages)
    _merge(info, 'TNDailyRewardRec', daily)
    _merge(info, 'TNAchievementRec', achievements)
    if granted.sections():
        info['Goods'] = granted.sections()
    return granted


def scene_types(call):
    return {r['TNInstanceSceneID']: r.get('InstanceType', 0) for r in table_rows(call, 'TNInstanceScene')
            if isinstance(r, dict) and isinstance(r.get('TNInstanceSceneID'), int)}


def activity_of(call, diff_id):
    """The ActInstanceDefinition row of a difficulty (ActDiffDefinitionID), or None."""
    diff = next((r for r in table_rows(call, 'ActDiffDefinition')
                 if isinstance(r, dict) and r.get('ActDiffDefinitionID') == diff_id), None)
    if diff is None:
        return None
    return next((r for r in table_rows(call, 'ActInstanceDefinition') if isinstance(r, dict)
                 and r.get('ActInstanceDefinitionID') == diff.get('ActInstanceDefinitionID')), None)


def activity_awards(call, diff_id, week):
    """The awards a difficulty offers in a week, by their AwardID: ("boss", row) of the boss
    activity (that week's rows) and ("monster", row) of the monster rush, from the activity
    data the client fetched (getActInstanceDefinitionDataInfo)."""
    try:
        data = call.fixture('getActInstanceDefinitionDataInfo')
    except Exception:  # no activity data: no awards
        return {}
    data = data[0] if isinstance(data, list) and data else data
    info = data.get('info') if isinstance(data, dict) else None
    awards = {}
    for group, rows_name, id_name, kind in (('attackBoss', 'ActBossAwardDefinition', 'ActBossAwardDefinitionID', 'boss'),
                                            ('attackMonster', 'ActMonstersAwardDefinition',
                                             'ActMonstersAwardDefinitionID', 'monster')):
        for entry in (info.get(group) if isinstance(info, dict) and isinstance(info.get(group), list) else []):
            for row in (entry.get(rows_name) if isinstance(entry, dict) and isinstance(entry.get(rows_name), list)
                        else []):
                if isinstance(row, dict) and row.get('ActDiffDefinitionID') == diff_id and \
                        (kind == 'monster' or row.get('WhichWeek') == week):
                    awards[row.get(id_name)] = (kind, row)
    return awards


def activity_drop(call, award, offered):
    """The goods of one award of a won activity round, as the server's tables allow it: a
    monster award whose roll (1 to 100) is in its weight window, at its amount; a boss award
    (not its gold, which is the round's ObtainGolden) whose roll is in its window, at the amount
    the client drew within the award's range. None when the award does not count."""
    kind, row = offered.get(award['AwardID'], (None, None))
    if kind is None:
        return None
    goods_type, roll = row.get('GoodsType'), award['RandomNum']
    doubled = drop_multiplier(call, ACTIVITY_INSTANCE, goods_type)
    if kind == 'monster':
        if not row.get('WeightStart', 0) <= roll < row.get('WeightEnd', 0):
            return None
        return (goods_type, row.get('GoodsID', 0), row.get('Amount', 0) * doubled)
    if goods_type == GOLD or not row.get('ProbilityStart', 0) <= roll < row.get('ProbilityEnd', 0):
        return None
    amount = min(max(award['AwardAmount'], row.get('MinAmount', 0)), row.get('MaxAmount', 0) * doubled)
    return (goods_type, row.get('GoodsID', 0), amount)


def apply_activities(call, records, info):
    """A won activity round pays its gold and its drops, costs the activity's stamina, counts as
    today's play of its activity and as a win. A difficulty the tables do not hold changes
    nothing. What was granted."""
    moment = player.now()
    granted = Granted()
    plays = []
    for record in records:
        activity = activity_of(call, record['ActDiffDefinitionID'])
        if record['Winer'] != 1 or activity is None:
            continue
        player.spend_stamina(call, activity.get('StaminaNeeded', 0), moment)
        p = player.profile(call)
        p['GameCurrency'] = p.get('GameCurrency', 0) + max(0, record['ObtainGolden'])
        offered = activity_awards(call, record['ActDiffDefinitionID'], record['WhichWeek'])
        drops = [activity_drop(call, award, offered) for award in record['AwardData']]
        grant(call, [drop for drop in drops if drop], 'drop', granted)
        plays.append(player.play_activity(call, activity.get('ActInstanceType', 0), moment))
        player.count(call, 'BattlesWon', player.ACHIEVEMENT_BATTLES_WON)
    if granted.heroes:
        player.count_heroes(call)
    _merge(info, 'TNActInstanceRecord', plays)
    if granted.sections():
        info['Goods'] = granted.sections()
    return granted


@handler('syncUserInstancePassedAwardData')
def sync_instance(call):
    return sync(call, 'TNInstanceSyncData', INSTANCE_INFO, INSTANCE_AWARD, INSTANCE_TNUSER, True)


@handler('syncUserActInstancePassedAwardData')
def sync_activity(call):
    return sync(call, 'TNActInstanceSyncData', ACTIVITY_INFO, ACTIVITY_AWARD, ACTIVITY_TNUSER, False)

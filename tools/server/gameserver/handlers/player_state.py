"""One consistent player per account: what happened is applied to the user's row and the replies
are made from it.

The row's "UserInfo" is the profile (gold, diamonds, level, experience, stamina and its recovery
clock, VIP) and its "UserData" the 25 sections of the user store, so a later login's
"getUserDataInfo" and "getUserInfo" answer what the player won, drew and claimed. Counters of what
happened (stages cleared, battles won, today's daily tasks) live in "Counts" and turn into daily
and achievement records.

The shipped fixtures of these methods are sample replies the client tests also read; a fixture of
a test's own folder (see Session.use_data) scripts the reply as it stands instead, so those tests
keep their exact answers.
"""
import copy
import random
import time

from .. import registry
from .definitions import table_rows
from .user_info import served_profile

# The server's own draws (lottery, drops) follow this seed; tarnels_server.py sets it from --seed.
SEED = 0

TIME_FORMAT = '%Y-%m-%d %H:%M:%S'
GAME_DAY_START_HOUR = 5
CURRENCY_GOODS = {6: 'GameCurrency', 7: 'AntsCurrency', 9: 'AntsCurrency'}
# The record section a goods type arrives in, with its key and id members; the rest is storage.
GOODS_SECTIONS = {
    1: ('TNUserHeroCards', 'TNUserHeroCardsID', 'HeroDefinitionID'),
    3: ('TNUserExpCards', 'TNUserExpCardsID', 'ExpCardNum'),
    4: ('TNUserSkillCards', 'TNUserSkillCardsID', 'SkillDefinitionID'),
    15: ('TNUserEquipment', 'TNUserEquipmentID', 'GoodsID'),
    18: ('TNUserSymbol', 'TNUserSymbolID', 'SymbolDefinitionID'),
}
SECTION_KEYS = {
    'TNUserHeroCards': 'TNUserHeroCardsID', 'TNUserExpCards': 'TNUserExpCardsID',
    'TNUserSkillCards': 'TNUserSkillCardsID', 'TNUserEquipment': 'TNUserEquipmentID',
    'TNUserSymbol': 'TNUserSymbolID', 'TNStorage': 'TNStorageID', 'TNInstanceRecord': 'TNInstanceRecordID',
    'TNActInstanceRecord': 'TNActInstanceRecordID', 'TNDailyRewardRec': 'TNDailyRewardRecID',
    'TNAchievementRec': 'TNAchievementRecID', 'UserCardTeam': 'TNCardTeamID',
    'TNNewUserTasksRec': 'NewUserTaskRecID',
}

# Daily activity types and achievements the server counts.
DAILY_CLEAR_STAGES = 1
ACHIEVEMENT_STAGES_CLEARED = 1
ACHIEVEMENT_HEROES_OWNED = 2
ACHIEVEMENT_BATTLES_WON = 3


def scripted(call, name=None):
    """True when the method's fixture comes from a test's own folder rather than the server's."""
    path = call.session.fixtures.path_of(name or call.method)
    return bool(path and call.session.data and path.startswith(call.session.data.rstrip('/') + '/'))


def now():
    return time.time()


def text_of(moment):
    return time.strftime(TIME_FORMAT, time.localtime(moment))


def seconds_of(text):
    try:
        return time.mktime(time.strptime(text, TIME_FORMAT))
    except (TypeError, ValueError):
        return None


def game_day(moment):
    return time.strftime('%Y-%m-%d', time.localtime(moment - GAME_DAY_START_HOUR * 3600))


def rng(call, purpose):
    """A generator for one draw of this user: the seed, the user and a per-user serial, so a
    server started with the same seed hands a replayed session the same goods."""
    counts = counts_of(call)
    counts['draws'] = counts.get('draws', 0) + 1
    return random.Random('%s/%s/%s/%d' % (SEED, call.user_id, purpose, counts['draws']))


def profile(call):
    """The user's profile, completed once from the getUserInfo fixture's values (a new account's
    gold, stamina and level), so every change starts from what the client was shown."""
    own = call.user.setdefault('UserInfo', {})
    if not call.user.get('ProfileComplete'):
        for key, value in served_profile(call).items():
            own.setdefault(key, value)
        call.user['ProfileComplete'] = True
    return own


def section(call, name):
    data = call.user.setdefault('UserData', {})
    if not isinstance(data.get(name), list):
        data[name] = []
    return data[name]


def upsert(call, name, record):
    """Puts a record into the user's section, replacing the one of the same key."""
    key = SECTION_KEYS.get(name, name + 'ID')
    rows = section(call, name)
    for i, row in enumerate(rows):
        if isinstance(row, dict) and row.get(key) == record.get(key):
            rows[i] = copy.deepcopy(record)
            break
    else:
        rows.append(copy.deepcopy(record))
    # The rewards handler keeps its own copy of the records it pays out.
    held = (call.user.get('RewardState') or {}).get(name)
    if isinstance(held, dict):
        held[record.get(key)] = copy.deepcopy(record)
    return record


def counts_of(call):
    return call.user.setdefault('Counts', {})


def new_key(call, tag):
    counts = counts_of(call)
    counts['serial'] = counts.get('serial', 0) + 1
    return '%s_%s%d' % (call.user_id, tag, counts['serial'])


# Stamina: one point every PhyReEveryNeedTime seconds up to TotalPhysicalPower, counted from
# PhyReRemainingTime, the moment of the last point given (the client counts the same way).

def recover_stamina(call, moment=None):
    p = profile(call)
    moment = now() if moment is None else moment
    interval = p.get('PhyReEveryNeedTime', 0)
    full = p.get('TotalPhysicalPower', 0)
    last = seconds_of(p.get('PhyReRemainingTime', ''))
    if p.get('PhysicalPower', 0) >= full or interval <= 0:
        return p
    if last is None:
        p['PhyReRemainingTime'] = text_of(moment)
        return p
    ticks = min(int(max(0, moment - last) // interval), full - p.get('PhysicalPower', 0))
    if ticks > 0:
        p['PhysicalPower'] = p.get('PhysicalPower', 0) + ticks
        p['PhyReRemainingTime'] = text_of(last + ticks * interval)
    return p


@registry.before_every_call
def stamina_up_to_date(call):
    """Every reply that carries the stamina gives it as it stands now, the points the clock gave
    since the last one counted: the client counts from the same clock and stores what it is sent."""
    if isinstance(call.user.get('UserInfo'), dict) and 'PhysicalPower' in call.user['UserInfo']:
        recover_stamina(call)


def spend_stamina(call, cost, moment=None):
    moment = now() if moment is None else moment
    p = recover_stamina(call, moment)
    if cost <= 0:
        return p
    if p.get('PhysicalPower', 0) >= p.get('TotalPhysicalPower', 0):
        p['PhyReRemainingTime'] = text_of(moment)  # the clock starts with the first point spent
    p['PhysicalPower'] = max(0, p.get('PhysicalPower', 0) - cost)
    return p


def gain_exp(call, amount):
    """Adds experience; level-ups follow LevelDefinition (its TotalExp is cumulative), the
    profile's UpgradeNeedExp past the table's last level. 1 when the level rose."""
    p = profile(call)
    levels = {r.get('Level'): r for r in table_rows(call, 'LevelDefinition') if isinstance(r, dict)}
    exp = p.get('CurrentLevelExp', 0) + max(0, amount)
    raised = 0
    while True:
        level = p.get('Level', 1)
        here, there = levels.get(level), levels.get(level + 1)
        need = there['TotalExp'] - here['TotalExp'] if here and there else p.get('UpgradeNeedExp', 0)
        if need <= 0 or exp < need:
            break
        exp -= need
        p['Level'] = level + 1
        raised = 1
        if there:
            p['TotalPhysicalPower'] = there.get('PhysicalPower', p.get('TotalPhysicalPower', 0))
            p['PhysicalPower'] = p.get('PhysicalPower', 0) + there.get('PhyPowerReward', 0)
        after = levels.get(level + 2)
        if there and after:
            p['UpgradeNeedExp'] = after['TotalExp'] - there['TotalExp']
    p['CurrentLevelExp'] = exp
    return raised


def hero_card(call, definition, key):
    """A new level-1 card of a hero definition, its values from the definition."""
    power = int(definition.get('BaseHP', 0) + definition.get('BaseAttackPower', 0)
                + definition.get('BaseDefensePower', 0) + definition.get('BaseRestoreHP', 0))
    return {'TNUserHeroCardsID': key, 'Porperty': definition.get('Porperty', 0),
            'HeroDefinitionID': definition['HeroDefinitionID'], 'Stars': definition.get('MinStars', 1),
            'CardLevel': 1, 'TotalExp': 0, 'HP': int(definition.get('BaseHP', 0)),
            'AttackPower': int(definition.get('BaseAttackPower', 0)),
            'RestoreHP': int(definition.get('BaseRestoreHP', 0)),
            'DefensePower': int(definition.get('BaseDefensePower', 0)),
            'SkillDefinitionID': definition.get('SkillDefinitionID', 0), 'SkillLevel': definition.get('SkillLevel', 1),
            'HeroPower': power, 'Used': 0}


def hero_definitions(call):
    return {r['HeroDefinitionID']: r for r in table_rows(call, 'HeroDefinition')
            if isinstance(r, dict) and isinstance(r.get('HeroDefinitionID'), int)}


def draw_hero(call, generator):
    """A hero definition the tables hold, weighted by its LotteryWeight."""
    heroes = [h for h in hero_definitions(call).values() if h.get('LotteryWeight', 0) > 0]
    if not heroes:
        return None
    pick = generator.randrange(sum(h['LotteryWeight'] for h in heroes))
    for hero in heroes:
        pick -= hero['LotteryWeight']
        if pick < 0:
            return hero
    return heroes[-1]


def give(call, goods_type, goods_id, amount, sections, tag='goods'):
    """Goods into the purse or the user's records; the new record also goes to the reply's
    sections (a dict of lists). A hero the tables do not hold is not handed out; the caller
    counts the heroes owned (count_heroes) once its goods are given."""
    p = profile(call)
    if goods_type in CURRENCY_GOODS:
        name = CURRENCY_GOODS[goods_type]
        p[name] = p.get(name, 0) + max(0, amount)
        return None
    if goods_type == 1:
        definition = hero_definitions(call).get(goods_id)
        if definition is None:
            return None
        record = hero_card(call, definition, new_key(call, tag))
        name = 'TNUserHeroCards'
    elif goods_type in GOODS_SECTIONS:
        name, key_name, id_name = GOODS_SECTIONS[goods_type]
        record = {key_name: new_key(call, tag), id_name: goods_id}
        if goods_type in (3, 4, 18):
            record['Amount'] = amount
    else:
        name = 'TNStorage'
        record = {'TNStorageID': new_key(call, tag), 'GoodsType': goods_type, 'GoodsID': goods_id, 'Amount': amount}
    upsert(call, name, record)
    sections.setdefault(name, []).append(record)
    return record


# Counters into daily and achievement records.

def _daily_record(call, activity_type, moment):
    key = '%s_daily%d' % (call.user_id, activity_type)
    held = next((r for r in section(call, 'TNDailyRewardRec') if r.get('TNDailyRewardRecID') == key), None)
    definition = next((r for r in table_rows(call, 'DailyActivityDefinition')
                       if r.get('ActivityType') == activity_type), {})
    if held is None or seconds_of(held.get('ActivityTime')) is None or \
            game_day(seconds_of(held['ActivityTime'])) != game_day(moment):
        held = {'TNDailyRewardRecID': key, 'DailyActivityDefinitionID': definition.get('DailyActivityDefinitionID', 0),
                'ActivityType': activity_type, 'ActivityAmount': 0, 'ActivityTime': text_of(moment), 'PickupTime': ''}
    return dict(held)


def count_daily(call, activity_type, moment=None):
    """One more of a daily activity today (a new game day starts from 0); the record."""
    moment = now() if moment is None else moment
    record = _daily_record(call, activity_type, moment)
    record['ActivityAmount'] += 1
    record['ActivityTime'] = text_of(moment)
    return upsert(call, 'TNDailyRewardRec', record)


def daily_amount(call, activity_type, moment=None):
    return _daily_record(call, activity_type, now() if moment is None else moment)['ActivityAmount']


def _achievement(call, achievement_id, progress):
    """The achievement's record with its stage from the progress; None when unchanged."""
    stages = sum(1 for r in table_rows(call, 'AchievRewardDefinition')
                 if r.get('AchievementID') == achievement_id and progress >= r.get('Requirement', 0))
    held = next((r for r in section(call, 'TNAchievementRec') if r.get('AchievementType') == achievement_id), None)
    if held is None and stages == 0:
        return None
    record = dict(held) if held else {'TNAchievementRecID': '%s_ach%d' % (call.user_id, achievement_id),
                                      'AchievementType': achievement_id, 'AchievementStage': 0, 'PickupStage': 0}
    if held is not None and record['AchievementStage'] >= stages:
        return None
    record['AchievementStage'] = stages
    return upsert(call, 'TNAchievementRec', record)


def count(call, name, achievement_id, amount=1):
    counts = counts_of(call)
    counts[name] = counts.get(name, 0) + amount
    record = _achievement(call, achievement_id, counts[name])
    return [record] if record else []


def count_heroes(call):
    record = _achievement(call, ACHIEVEMENT_HEROES_OWNED, len(section(call, 'TNUserHeroCards')))
    return [record] if record else []


# Stages of the instance scenes.

def find_stage(call, instance_id):
    """The scene entry ({"TNInstance", "TNInstanceAward", ...}) of a stage id, or None."""
    try:
        scenes = call.fixture('instanceScenes').get('scenes', {})
    except Exception:
        return None
    for scene in scenes.values():
        for entries in (scene.values() if isinstance(scene, dict) else []):
            for entry in entries if isinstance(entries, list) else []:
                stage = entry.get('TNInstance') if isinstance(entry, dict) else None
                if isinstance(stage, dict) and stage.get('TNInstanceID') == instance_id:
                    return entry
    return None


def pass_stage(call, stage, stars, moment):
    """The stage's progress record after a win: first pass, plays today, best stars."""
    instance_id = stage['TNInstanceID']
    held = next((r for r in section(call, 'TNInstanceRecord') if r.get('TNInstanceID') == instance_id), None)
    record = dict(held) if held else {
        'TNInstanceRecordID': '%s_stage%s' % (call.user_id, instance_id),
        'TNInstanceSceneID': stage.get('TNInstanceSceneID', 0), 'TNInstanceID': instance_id,
        'FirstTimePass': text_of(moment), 'ChallengeDate': '', 'TotalTimes': 0, 'StarsObtained': 0}
    last = seconds_of(record.get('ChallengeDate'))
    same_day = last is not None and game_day(last) == game_day(moment)
    record['TotalTimes'] = record.get('TotalTimes', 0) + 1 if same_day else 1
    record['ChallengeDate'] = text_of(moment)
    record['StarsObtained'] = max(record.get('StarsObtained', 0), min(3, max(0, stars)))
    return upsert(call, 'TNInstanceRecord', record)


def play_activity(call, activity_type, moment):
    """One more play today of an activity instance type (a new game day starts from 0); the
    record, keyed as the sample's are: one per type."""
    held = next((r for r in section(call, 'TNActInstanceRecord') if r.get('ActInstanceType') == activity_type), None)
    record = dict(held) if held else {'TNActInstanceRecordID': '%s_act%d' % (call.user_id, activity_type),
                                      'ActInstanceType': activity_type, 'TotalTimes': 0, 'PlayDate': ''}
    last = seconds_of(record.get('PlayDate'))
    same_day = last is not None and game_day(last) == game_day(moment)
    record['TotalTimes'] = record.get('TotalTimes', 0) + 1 if same_day else 1
    record['PlayDate'] = text_of(moment)
    return upsert(call, 'TNActInstanceRecord', record)


# A new account.

STARTING_HEROES = (1001, 1101, 1201)


def start_account(call, user):
    """What account creation gives: the profile of getUserInfo's fixture, a few heroes the first
    battle needs and a team of them in use."""
    saved = call.user
    call.user = user
    try:
        p = profile(call)
        p['CreateTime'] = p.get('CreateTime') or text_of(now())
        heroes = hero_definitions(call)
        members = []
        for position, hero_id in enumerate((h for h in STARTING_HEROES if h in heroes), 1):
            card = hero_card(call, heroes[hero_id], '%s_hero%d' % (user['TNUserID'], position))
            card['Used'] = 1
            upsert(call, 'TNUserHeroCards', card)
            members.append({'TNCardTeamMemberID': '%s_member%d' % (user['TNUserID'], position),
                            'TNCardTeamID': '%s_team1' % user['TNUserID'],
                            'TNUserHeroCardsID': card['TNUserHeroCardsID'], 'Position': position})
        if members:
            upsert(call, 'UserCardTeam', {
                'TNCardTeamID': '%s_team1' % user['TNUserID'], 'TeamNum': 1, 'Usage': 1, 'TeamSkillID': 0,
                'TeamPower': sum(c['HeroPower'] for c in section(call, 'TNUserHeroCards')),
                'TeamEquipmentID': '', 'CardTeamMember': members})
    finally:
        call.user = saved

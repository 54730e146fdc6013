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
SECTION_KEYS = {
    'TNUserHeroCards': 'TNUserHeroCardsID', 'TNUserExpCards': 'TNUserExpCardsID',
    'TNUserSkillCards': 'TNUserSkillCardsID', 'TNUserEquipment': 'TNUserEquipmentID',
    'TNUserSymbol': 'TNUserSymbolID', 'TNStorage': 'TNStorageID', 'TNInstanceRecord': 'TNInstanceRecordID',
    'TNActInstanceRecord': 'TNActInstanceRecordID', 'TNDailyRewardRec': 'TNDailyRewardRecID',
    'TNAchievementRec': 'TNAchievementRecID', 'UserCardTeam': 'TNCardTeamID',
    'TNNewUserTasksRec': 'NewUserTaskRecID', 'TNStarAwardPickup': 'TNStarAwardPickupID',
    'TNStarBoxAwardPickup': 'TNStarBoxAwardPickupID', 'Monthcard_log': 'TNUserID',
    'TN7DayGiftPickupRec': 'TN7DayGiftPickupRecID', 'UserPickupGiftRec': 'UserPickupGiftRecID',
    'TNUserLoginBonus': 'TNUserLoginBonusID', 'TNUserOperationRec': 'TNUserOperationRecID',
}

# Daily activity types and achievements the server counts.
DAILY_CLEAR_STAGES = 1
ACHIEVEMENT_STAGES_CLEARED = 1
ACHIEVEMENT_HEROES_OWNED = 2
ACHIEVEMENT_BATTLES_WON = 3


def scripted(call, name=None):
    """True when the method's fixture comes from a test's own folder rather than the server's."""
    return call.session.scripted(name or call.method)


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


class Keyed:
    """A section of the player's records seen by key: reading, replacing, adding and deleting a
    record changes the section itself, so every method works on the one set of records the
    player's file holds (and getUserDataInfo serves)."""

    def __init__(self, call, name):
        self.rows = section(call, name)
        self.key = SECTION_KEYS[name]

    def _index(self, key):
        return next((i for i, r in enumerate(self.rows) if isinstance(r, dict) and r.get(self.key) == key), None)

    def get(self, key, default=None):
        i = self._index(key)
        return self.rows[i] if i is not None else default

    def __contains__(self, key):
        return self._index(key) is not None

    def __getitem__(self, key):
        i = self._index(key)
        if i is None:
            raise KeyError(key)
        return self.rows[i]

    def __setitem__(self, key, record):
        record[self.key] = key
        i = self._index(key)
        if i is None:
            self.rows.append(record)
        else:
            self.rows[i] = record

    def __delitem__(self, key):
        self.rows[:] = [r for r in self.rows if not (isinstance(r, dict) and r.get(self.key) == key)]

    def __iter__(self):
        return iter([r[self.key] for r in self.rows if isinstance(r, dict) and self.key in r])

    def __len__(self):
        return len(list(iter(self)))

    def values(self):
        return [r for r in self.rows if isinstance(r, dict) and self.key in r]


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


def card_values(definition, level):
    """A card's values at a level: its definition's base values and steps, and the power the
    client shows (a fifth of the health and the other three values)."""
    steps = level - 1
    values = {'HP': int(definition.get('BaseHP', 0) + definition.get('HPStep', 0) * steps),
              'AttackPower': int(definition.get('BaseAttackPower', 0) + definition.get('AttackPowerStep', 0) * steps),
              'RestoreHP': int(definition.get('BaseRestoreHP', 0) + definition.get('RestoreHPStep', 0) * steps),
              'DefensePower': int(definition.get('BaseDefensePower', 0) + definition.get('DefensePowerStep', 0) * steps)}
    values['HeroPower'] = values['HP'] // 5 + values['RestoreHP'] + values['AttackPower'] + values['DefensePower']
    return values


def level_start_exp(definition, level):
    """The experience a card has at the start of a level, as the client counts it."""
    return level * (level - 1) * definition.get('LevelStepExp', 0) // 2


def hero_card(call, definition, key, level=1, stars=0):
    """A whole new card of a hero definition, every member the client stores: level 1 (or the
    level asked, within the hero's), the hero's first stars (or those asked, within its own), its
    skill at its definition's level and its values at that level."""
    max_level = max(1, definition.get('MaxLevel', 1))
    level = level if isinstance(level, int) and 1 <= level <= max_level else 1
    first = definition.get('MinStars', 1)
    stars = stars if isinstance(stars, int) and first <= stars <= definition.get('MaxStars', first) else first
    card = {'TNUserHeroCardsID': key, 'Porperty': definition.get('Porperty', 0),
            'HeroDefinitionID': definition['HeroDefinitionID'], 'Stars': stars, 'CardLevel': level,
            'TotalExp': level_start_exp(definition, level)}
    values = card_values(definition, level)
    for name in ('HP', 'AttackPower', 'RestoreHP', 'DefensePower'):
        card[name] = values[name]
    card.update({'SkillDefinitionID': definition.get('SkillDefinitionID', 0),
                 'SkillLevel': max(1, definition.get('SkillLevel', 1)),
                 'HeroPower': values['HeroPower'], 'Used': 0})
    return card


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
# A new player's name until it renames itself: its user number makes it unique.
DEFAULT_NAME = '指挥官%d'


def user_number(row):
    """The user number a player is shown and found by: its account's id as a number."""
    user_id = str(row.get('TNUserID', ''))
    return int(user_id) if user_id.isdigit() else 0


def start_account(call, user):
    """What account creation gives: the profile of getUserInfo's fixture with the account's own
    user number and name, a few heroes the first battle needs and a team of them in use."""
    saved = call.user
    call.user = user
    try:
        p = profile(call)
        p['CreateTime'] = p.get('CreateTime') or text_of(now())
        up_to_date(call)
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


@registry.before_every_call
def up_to_date(call):
    """Brings a player's row to the shape the server keeps now, so a file written by an earlier
    server still serves: an account without a user number or name gets its own; the copies of
    equipment, storage, symbols and heroes the equipment and storage methods once kept apart, and
    a month-card log kept beside the records, are folded into the player's records; and a hero
    card stored bare (its definition alone) is made whole at its level."""
    row = call.user
    own = row.setdefault('UserInfo', {}) if isinstance(row.get('UserInfo', {}), dict) else None
    if own is not None:
        if not own.get('UserID') and user_number(row):
            own['UserID'] = user_number(row)
        if not own.get('UserName') and user_number(row):
            own['UserName'] = DEFAULT_NAME % user_number(row)
    kept = row.get('TeamEquipment')
    if isinstance(kept, dict):
        for part, name in (('equipment', 'TNUserEquipment'), ('storage', 'TNStorage'), ('symbols', 'TNUserSymbol')):
            copies = kept.pop(part, None)
            for record in (copies.values() if isinstance(copies, dict) else []):
                if isinstance(record, dict) and SECTION_KEYS[name] in record:
                    upsert(call, name, record)
    copies = row.pop('StorageHeroCards', None)
    for record in (copies.values() if isinstance(copies, dict) else []):
        if isinstance(record, dict) and 'TNUserHeroCardsID' in record:
            upsert(call, 'TNUserHeroCards', record)
    log = row.pop('Monthcard_log', None)
    if isinstance(log, dict):
        section(call, 'Monthcard_log')[:] = [dict(log, TNUserID=call.user_id)]
    data = row.get('UserData')
    cards = data.get('TNUserHeroCards') if isinstance(data, dict) else None
    for i, card in enumerate(cards if isinstance(cards, list) else []):
        if isinstance(card, dict) and (not card.get('CardLevel') or not card.get('HeroPower')):
            definition = hero_definitions(call).get(card.get('HeroDefinitionID'))
            if definition is not None:
                whole = hero_card(call, definition, card.get('TNUserHeroCardsID', ''), card.get('CardLevel') or 1,
                                  card.get('Stars') or 0)
                # What the card had of its own stays: its experience, skill and use.
                whole.update({k: card[k] for k in ('TotalExp', 'SkillDefinitionID', 'SkillLevel', 'Used')
                              if isinstance(card.get(k), int) and card[k] > 0})
                cards[i] = whole

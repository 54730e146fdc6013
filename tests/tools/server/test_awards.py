"""Every award source of the stand-in game server gives each kind of goods the sample data holds
into the player's own records, and its reply carries exactly what the player gained.

Each case makes a fresh player in a session of its own, arranges a fixture folder in which the
source awards one goods (its table row, mail, shop offer, stage or activity award), asks the
source's method of the handlers in-process, and compares the player's row before and after with
the reply. A hero counts for the heroes-owned achievement, a goods type no table knows is named
in the log, and every method whose handler reaches goods.grant has its row (the steps of an award
source, tools/server/README.md). A method that makes a hero outside grant (from pieces) has a row
of its own, and its hero counts too.
"""
import ast
import copy
import glob
import json
import os
import sys
import tempfile
import time
import unittest
from unittest import mock

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server'))

from gameserver import handlers, registry  # noqa: E402
from gameserver.handlers import goods as goods_path  # noqa: E402
from gameserver.handlers import player_state  # noqa: E402
from gameserver.handlers import storage  # noqa: E402
from gameserver.handlers.user_data import SECTIONS as USER_DATA_SECTIONS  # noqa: E402
from gameserver.session import Log, Session  # noqa: E402

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server')
DATA = os.path.join(SERVER, 'data')
USER = '30001'
DEVICE = 'AWARD-DEV'
GOODS_SECTIONS = ('TNUserHeroCards', 'TNStorage', 'TNUserExpCards', 'TNUserSkillCards', 'TNUserEquipment',
                  'TNUserSymbol')
KEYS = {'TNUserHeroCards': 'TNUserHeroCardsID', 'TNStorage': 'TNStorageID', 'TNUserExpCards': 'TNUserExpCardsID',
        'TNUserSkillCards': 'TNUserSkillCardsID', 'TNUserEquipment': 'TNUserEquipmentID',
        'TNUserSymbol': 'TNUserSymbolID'}
EXP, STAMINA = goods_path.EXPERIENCE, goods_path.STAMINA

# One goods of each kind the sample data holds: (name, goods type, goods id, amount).
GOODS = [
    ('gold', 6, 0, 500), ('diamonds', 7, 0, 20), ('hero', 1, 1101, 1), ('hero piece', 2, 3, 5),
    ('experience card', 3, 1, 2), ('skill card', 4, 1, 3), ('equipment', 15, 5010, 1), ('symbol', 18, 2, 4),
    ('item', 11, 1101, 2), ('food', 22, 3, 2),
]
TABLE_GOODS = [g[0] for g in GOODS]
EXPERIENCE = ('experience', EXP, 0, 50)
STAMINA_GOODS = ('stamina', STAMINA, 0, 30)
MARCH = '2026-03-10 10:00:00'


def load(name):
    with open(os.path.join(DATA, name + '.json'), encoding='utf-8') as f:
        return json.load(f)


class Arranged:
    """A fixture folder for one case: files written under their fixture names."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(os.path.join(folder, 'definitions'), exist_ok=True)

    def write(self, name, content):
        with open(os.path.join(self.folder, name + '.json'), 'w', encoding='utf-8') as f:
            json.dump(content, f, ensure_ascii=False)

    def table(self, name, rows):
        self.write('definitions/' + name, {name: rows})


def row_of(goods, amount_name='Amount', type_name='GoodsType'):
    _, goods_type, goods_id, amount = goods
    return {type_name: goods_type, 'GoodsID': goods_id, amount_name: amount, 'GoodsStar': 0, 'GoodsLevel': 0}


# ---- the sources: each arranges its folder and the player, and answers the request to make


def sign_in(a, goods, player):
    a.table('LoginBonusDefinition', [dict(row_of(goods), LoginMonth=3, LoginDay=1, VIPDouble=255)])
    a.write('userLoginBonus', {'code': 1, 'errMsg': '', 'info': {'Now': MARCH}})
    return 'userLoginBonus', {'TNUserID': USER}


def seven_day_gift(a, goods, player):
    a.table('GiftDefinition', [{'GiftDefinitionID': 2, 'GiftType': 6, 'LimitationType': 2}])
    a.table('GiftAwardDefinition', [dict(row_of(goods), GiftAwardDefinitionID=1, GiftDefinitionID=2, AwardStep=1)])
    a.write('gainTN7DayGiftPickup', {'code': 1, 'errMsg': '', 'DueDay': 0})
    return 'gainTN7DayGiftPickup', {'TNUserID': USER}


def login_gift(a, goods, player):
    a.table('GiftDefinition', [{'GiftDefinitionID': 1, 'GiftType': 5, 'LimitationType': 1}])
    a.table('GiftAwardDefinition', [dict(row_of(goods), GiftAwardDefinitionID=1, GiftDefinitionID=1, AwardStep=1)])
    a.write('gainUserPickupGift', {'code': 1, 'errMsg': '', 'records': [
        {'UserPickupGiftRecID': 'g1', 'GiftType': 5, 'AwardStep': 1, 'Cumulate': 1, 'FinishFlag': 1,
         'FinishTime': MARCH, 'PickupTime': ''}]})
    return 'gainUserPickupGift', {'TNUserID': USER, 'UserPickupGiftRecID': 'g1'}


def daily_task(a, goods, player):
    experience = goods[3] if goods[1] == EXP else 0
    kind = (0, 0, 0) if goods[1] == EXP else goods[1:]
    a.table('DailyActivityDefinition', [{
        'DailyActivityDefinitionID': 1, 'ActivityType': 1, 'FinishTimes': 1, 'RewardGoodsType': kind[0],
        'RewardGoodsID': kind[1], 'RewardAmount': kind[2], 'RewardExp': experience, 'UserLowerLevel': 1,
        'UserUpperLevel': 99}])
    # A folder's template trusts the client's count of the task.
    a.write('gainDailyActivityReward', {'code': 1, 'errMsg': '', 'info': {'Now': MARCH}})
    return 'gainDailyActivityReward', {'TNUserID': USER, 'ActivityType': 1}


def achievement(a, goods, player):
    a.table('AchievRewardDefinition', [dict(row_of(goods, 'RewardAmount'), AchievRewardDefinitionID=1,
                                            AchievementID=3, Stage=1, Requirement=1)])
    a.write('gainAchievementReward', {'code': 1, 'errMsg': '', 'records': [
        {'TNAchievementRecID': 'a3', 'AchievementType': 3, 'AchievementStage': 1, 'PickupStage': 0}]})
    return 'gainAchievementReward', {'TNUserID': USER, 'TNAchievementRecID': 'a3'}


def mail(a, goods, player):
    a.write('mailboxes', {USER: {'LastViewEmailTime': '', 'TNUserEmail': [
        {'TNUserEmailID': '9001', 'TNEmailReward': [dict(row_of(goods), TNEmailRewardID='1')]}]}})
    return 'userGetEmailReward', {'TNUserID': USER, 'TNUserEmailID': '9001'}


def store(a, goods, player):
    a.write('getShopInfo', {'code': 1, 'errMsg': '', 'info': {'RefreshHour': 5, 'DataList': [
        dict(row_of(goods), TNShoppingStoreID='s1', Price=0, PriceType=1, IsBuy=0)]}})
    return 'buyGoods', {'TNUserID': USER, 'TNShoppingStoreID': 's1'}


def star_box(a, goods, player):
    a.table('TNInstanceStarBoxAward', [dict(row_of(goods), TNInstanceStarBoxAwardID=1, TNInstanceSceneID=101,
                                            StarNum=0)])
    # A box opens on a passed scene: the stage of 101 that counts for passing is played.
    player['UserData']['TNInstanceRecord'] = [
        {'TNInstanceRecordID': 'r1', 'TNInstanceSceneID': 101, 'TNInstanceID': '101-1', 'StarsObtained': 0}]
    return 'userGainInstanceStarBoxAward', {'TNUserID': USER, 'TNInstanceSceneID': 101}


def chapter_reward(a, goods, player):
    a.table('TNInstanceStarAward', [dict(row_of(goods, type_name='AwardType'), TNWorldMapID=1, InstanceType=1,
                                         AwardStage=1, StarNum=0)])
    return 'userGainInstanceStarAward', {'TNUserID': USER, 'TNWorldMapID': 1, 'InstanceType': 1, 'AwardStage': 1}


def lottery(a, goods, player):
    # The lottery's goods are heroes drawn from the tables: here the one hero it can draw.
    heroes = load('definitions/HeroDefinition')['HeroDefinition']
    a.table('HeroDefinition', [dict(h, LotteryWeight=1 if h['HeroDefinitionID'] == goods[2] else 0) for h in heroes])
    return 'userLottery', {'TNUserID': USER, 'LotteryType': 5}


def stage_drop(a, goods, player):
    scenes = load('instanceScenes')
    entry = scenes['scenes']['101']['attackBoss'][1]
    assert entry['TNInstance']['TNInstanceID'] == '101-1'
    entry['TNInstance'].update(StaminaNeeded=0, InitialStamina=0, ExpEarn=goods[3] if goods[1] == EXP else 0)
    entry['TNInstanceAward'] = [] if goods[1] == EXP else [
        dict(row_of(goods), TNInstanceAwardID='drop', ProbilityStart=1, ProbilityEnd=1000)]
    a.write('instanceScenes', scenes)
    # The client reports a gold drop as the battle's gold.
    gold = goods[3] if goods[1] == 6 else 0
    return 'syncUserInstancePassedAwardData', {
        'TNUserID': USER, 'SyncFlag': 2, 'DeviceID': DEVICE, 'TNInstanceSyncData': [{
            'FileID': '1_0001', 'TNInstanceID': '101-1', 'HeroFlag': 0, 'Flag': -1, 'Winer': 1, 'PlayTime': 5,
            'PhysicalPowerLeft': -1, 'ObtainGolden': gold, 'StarsObtained': 3,
            'AwardData': [{'TNInstanceAwardID': 'drop', 'RandomNum': 500}] if goods[1] != EXP else []}]}


def activity_drop(a, goods, player):
    data = load('getActInstanceDefinitionDataInfo')
    data['info']['attackMonster'][0]['ActMonstersAwardDefinition'] = [dict(
        row_of(goods), ActMonstersAwardDefinitionID=77, ActDiffDefinitionID=31, Weight=100, WeightStart=1,
        WeightEnd=101)]
    a.write('getActInstanceDefinitionDataInfo', data)
    return 'syncUserActInstancePassedAwardData', {
        'TNUserID': USER, 'DeviceID': DEVICE, 'TNActInstanceSyncData': [{
            'FileID': '3_0001', 'ActDiffDefinitionID': 31, 'WhichWeek': 1, 'HeroFlag': 0, 'PlayTime': 5,
            'ObtainGolden': 0, 'StarsObtained': 0, 'Winer': 1,
            'AwardData': [{'AwardID': 77, 'AwardAmount': goods[3], 'RandomNum': 50}]}]}


def level_up(a, goods, player):
    # A daily task's experience takes the player from 99 of level 1 to level 2, whose reward is
    # the level's stamina.
    player['UserInfo'].update(CurrentLevelExp=99, PhysicalPower=16)
    a.table('DailyActivityDefinition', [{
        'DailyActivityDefinitionID': 1, 'ActivityType': 1, 'FinishTimes': 1, 'RewardGoodsType': 0, 'RewardGoodsID': 0,
        'RewardAmount': 0, 'RewardExp': 1, 'UserLowerLevel': 1, 'UserUpperLevel': 99}])
    a.write('gainDailyActivityReward', {'code': 1, 'errMsg': '', 'info': {'Now': MARCH}})
    return 'gainDailyActivityReward', {'TNUserID': USER, 'ActivityType': 1}


def stamina_pickup(a, goods, player):
    a.table('StaminaPickupDefinition', [{'StaminaPickupDefinitionID': 1, 'StartingTime': '00:00:00',
                                         'EndingTime': '23:59:59', 'StaminaAmount': goods[3]}])
    return 'getDailyStaminaPickup', {'TNUserID': USER}


def month_card(a, goods, player):
    player['UserData']['Monthcard_log'] = [{'TNUserID': USER, 'MonthCardExpiredTime': '2999-01-01 00:00:00',
                                            'LastPickupTime1': '', 'MonthCardExpiredTime2': '', 'LastPickupTime2': ''}]
    a.table('DepositDefinition', [{'DepositDefinitionID': '10', 'MonthlyCardFlag': 1, 'DailyPickup': goods[3]}])
    return 'getMonthCardAward', {'TNUserID': USER}


def sell(a, goods, player):
    # A gold dragon (21) sold gives gold, a food (22) eaten stamina: one piece, worth the goods.
    kind = 21 if goods[1] == 6 else 22
    a.table('SubGoodsDefinition', [{'SubGoodsDefinitionID': 7, 'Effect': goods[3]}])
    player['UserData']['TNStorage'] = [{'TNStorageID': 'st1', 'GoodsType': kind, 'GoodsID': 7, 'Amount': 2}]
    return 'sellGoods', {'TNUserID': USER, 'PrimaryID': 'st1', 'GoodsType': kind, 'Amount': 1}


def worship(a, goods, player):
    # Worshipping a friend gives the gold of the worship's price row (UIType 17).
    a.table('TNPriceDefinition', [{'TNPriceDefinitionID': 1, 'UIType': 17, 'PurchaseTimes': 1, 'Effect': goods[3]}])
    a.write('getIncreaseFriends', {'code': 1, 'errMsg': '', 'info': {'TNFriends': [{'TNFriendsID': 'F1',
                                                                                    'TNUserID': '10002'}]}})
    a.write('FriendWorship', {'code': 1, 'errMsg': '', 'info': {'Now': MARCH}})
    return 'FriendWorship', {'TNUserID': USER, 'FriendID': '10002', 'Flag': 1}


def resolve(a, goods, player):
    # A hero of the goods' number, resolved: pieces by its stars, skill cards by its skill level,
    # experience cards worth its experience (one card of the goods, the only one of the table).
    _, goods_type, goods_id, amount = goods
    heroes = load('definitions/HeroDefinition')['HeroDefinition']
    hero = dict(heroes[0], HeroNum=goods_id if goods_type == 2 else 1,
                SkillDefinitionID=goods_id if goods_type == 4 else 1)
    a.table('HeroDefinition', [hero])
    a.table('UpgradationDefinition', [
        {'UpgradationType': 1, 'StarNum': 1, 'Amount': amount if goods_type == 2 else 0, 'TotalNum': 0},
        {'UpgradationType': 2, 'StarNum': 1, 'Amount': 0, 'TotalNum': amount if goods_type == 4 else 0}])
    a.table('ExpCardDefinition', [{'ExpCardDefinitionID': goods_id, 'BaseExperience': 100}])
    player['UserData']['TNUserHeroCards'].append(dict(
        player_state.hero_card(None, hero, 'r1'), Stars=1, SkillLevel=1,
        TotalExp=amount * 100 if goods_type == 3 else 0))
    return 'decomposeHero', {'TNUserID': USER, 'TNUserHeroCardsID': 'r1'}


# (source, its arrangement, the goods it is given to hand out)
SOURCES = [
    ('sign-in', sign_in, TABLE_GOODS),
    ('seven-day gift', seven_day_gift, TABLE_GOODS),
    ('login gift', login_gift, TABLE_GOODS),
    ('daily task', daily_task, TABLE_GOODS + ['experience']),
    ('achievement', achievement, TABLE_GOODS),
    ('mail', mail, TABLE_GOODS),
    ('store', store, TABLE_GOODS),
    ('star box', star_box, TABLE_GOODS),
    ('chapter reward', chapter_reward, TABLE_GOODS),
    ('lottery', lottery, ['hero']),
    ('stage drop', stage_drop, TABLE_GOODS + ['experience']),
    ('activity drop', activity_drop, TABLE_GOODS),
    ('level-up reward', level_up, ['stamina']),
    ('stamina pickup', stamina_pickup, ['stamina']),
    ('month card', month_card, ['diamonds']),
    ('sale', sell, ['gold', 'stamina']),
    ('worship', worship, ['gold']),
    ('hero resolve', resolve, ['hero piece', 'experience card', 'skill card']),
]
KINDS = {g[0]: g for g in GOODS + [EXPERIENCE, STAMINA_GOODS]}


def from_pieces(a, goods, player):
    # Enough pieces of the goods' hero, and the gold, to make it.
    hero = next(h for h in load('definitions/HeroDefinition')['HeroDefinition'] if h['HeroDefinitionID'] == goods[2])
    player['UserInfo']['GameCurrency'] = hero['MergerCost']
    player['UserData']['TNStorage'] = [{'TNStorageID': 'p1', 'GoodsType': 2, 'GoodsID': hero['HeroNum'],
                                        'Amount': hero['MergerAmount']}]
    return 'pieceMergeHeroCard', {'TNUserID': USER, 'TNStorageID': 'p1'}


# (source, its arrangement) of the methods that make a hero without goods.grant; each is handed
# the hero to make.
HERO_MAKERS = [
    ('hero from pieces', from_pieces),
]
# Functions that make hero cards which no source hands out: the starting heroes of a new account,
# and the cards a kept player file had, made whole again as it is read.
NOT_MADE_FOR_THE_PLAYER = {('player_state', 'start_account'), ('player_state', 'up_to_date')}
# A goods type no table knows: a source whose goods come from a table row names it in the log.
UNKNOWN = ('unknown goods', 99, 1, 2)


def granting_methods():
    """The server methods whose handler reaches goods.grant, through any chain of calls among
    the handler modules: the award sources the table above must hold."""
    return methods_reaching(('goods', 'grant'))


def hero_making_methods():
    """The server methods whose handler makes a hero card (player_state.hero_card) other than
    through goods.grant: the rows HERO_MAKERS must hold."""
    return methods_reaching(('player_state', 'hero_card'),
                            lambda function: function[0] == 'goods' or function in NOT_MADE_FOR_THE_PLAYER)


def methods_reaching(target, barred=lambda function: False):
    """The server methods whose handler reaches the function (module, name) through any chain of
    calls among the handler modules, none of the chain's functions barred."""
    modules, edges, methods = {}, {}, {}
    for path in glob.glob(os.path.join(SERVER, 'gameserver', 'handlers', '*.py')):
        name = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding='utf-8') as f:
            modules[name] = ast.parse(f.read())
    for name, tree in modules.items():
        aliases, imported = {}, {}
        for node in tree.body:
            if isinstance(node, ast.ImportFrom) and node.level == 1:
                for alias in node.names:
                    if node.module:  # from .goods import grant
                        imported[alias.asname or alias.name] = (node.module, alias.name)
                    else:  # from . import player_state as player
                        aliases[alias.asname or alias.name] = alias.name

        def named(node):
            # A function named by a body, called or not (`apply = apply_instances if ... else ...`).
            if isinstance(node, ast.Name):
                return imported.get(node.id, (name, node.id))
            if isinstance(node, ast.Attribute) and isinstance(node.value, ast.Name) and node.value.id in aliases:
                return aliases[node.value.id], node.attr
            return None

        for node in tree.body:
            if isinstance(node, ast.FunctionDef):
                edges[(name, node.name)] = {named(n) for n in ast.walk(node)} - {None}
                for decorator in node.decorator_list:
                    if isinstance(decorator, ast.Call) and getattr(decorator.func, 'id', '') == 'handler':
                        methods[decorator.args[0].value] = (name, node.name)
            elif isinstance(node, ast.Expr) and isinstance(node.value, ast.Call) and \
                    isinstance(node.value.func, ast.Call) and getattr(node.value.func.func, 'id', '') == 'handler':
                methods[node.value.func.args[0].value] = named(node.value.args[0])  # handler('method')(function)
    reaching = {target}
    grew = True
    while grew:
        grew = False
        for function, calls in edges.items():
            if function not in reaching and not barred(function) and calls & reaching:
                reaching.add(function)
                grew = True
    return {method for method, function in methods.items() if function in reaching}


def total_exp(call, profile):
    levels = {r['Level']: r['TotalExp'] for r in player_state.table_rows(call, 'LevelDefinition')}
    return levels[profile['Level']] + profile['CurrentLevelExp']


def reply_records(info):
    """The goods records a reply carries, by section, in the client's names."""
    found = {}
    for holder in (info, info.get('Goods') if isinstance(info.get('Goods'), dict) else {}):
        for name in GOODS_SECTIONS:
            rows = holder.get(name)
            for row in ([rows] if isinstance(rows, dict) else rows if isinstance(rows, list) else []):
                row = dict(row)
                if 'strTNUserSkillCardsID' in row:  # the daily reply's own names
                    row = {'TNUserSkillCardsID': row['strTNUserSkillCardsID'],
                           'SkillDefinitionID': row['nSkillDefinitionID'], 'Amount': row['Amount']}
                row.pop('totalExp', None)  # the lottery's second name of the experience
                row.pop('NewAmount', None)  # the resolve's amount gained beside the stack's
                found.setdefault(name, {})[row[KEYS[name]]] = row
    return found


def heroes_owned_stages(player):
    return [r['AchievementStage'] for r in player['UserData']['TNAchievementRec']
            if r.get('AchievementType') == player_state.ACHIEVEMENT_HEROES_OWNED]


class Without:
    """A module with one of its functions doing nothing: a handler's call of it left out."""

    def __init__(self, module, name):
        self.module, self.name = module, name

    def __getattr__(self, attr):
        return (lambda *args, **kwargs: []) if attr == self.name else getattr(self.module, attr)


class AwardSourcesTest(unittest.TestCase):

    def setUp(self):
        handlers.load_all()
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def session(self, name):
        folder = os.path.join(self.tmp.name, name)
        session = Session(name, DATA, Log(os.path.join(self.tmp.name, name + '.jsonl')))
        return session, Arranged(folder)

    def ask(self, session, method, param):
        text = json.dumps(param, separators=(',', ':'))
        call = registry.Call(session, method, text, param, USER, DEVICE)
        registry.run_before(call)
        reply = registry.find(method)(call)
        self.detail = reply.pop(registry.LOG_DETAIL, None)
        return reply, call

    def new_player(self, session):
        # As the login makes an account: every section of the records, empty.
        row = {'TNUserID': USER, 'EncryptionKey': 'K', 'DeviceIDs': [DEVICE], 'Accounts': [], 'UserInfo': {},
               'UserData': {name: [] for name in USER_DATA_SECTIONS}}
        call = registry.Call(session, 'initializeUserByDeviceID', '{}', {}, '', DEVICE)
        player_state.start_account(call, row)
        return session.users.add(row)

    def expect_gained(self, goods, call, before, after):
        """The player's row holds the goods: the purse, the level, the stamina or the records."""
        name, goods_type, goods_id, amount = goods
        b, a = before['UserInfo'], after['UserInfo']
        if goods_type in (6, 7):
            currency = 'GameCurrency' if goods_type == 6 else 'AntsCurrency'
            self.assertEqual(a[currency] - b[currency], amount)
        elif goods_type == EXP:
            self.assertEqual(total_exp(call, a) - total_exp(call, b), amount)
        elif goods_type == STAMINA:
            self.assertEqual(a['PhysicalPower'] - b['PhysicalPower'], amount)
        elif goods_type == 1:
            new = [c for c in after['UserData']['TNUserHeroCards']
                   if c['TNUserHeroCardsID'] not in {k['TNUserHeroCardsID'] for k in before['UserData']['TNUserHeroCards']}]
            hero = next(h for h in load('definitions/HeroDefinition')['HeroDefinition']
                        if h['HeroDefinitionID'] == goods_id)
            self.assertEqual(len(new), amount)
            card = new[0]
            # A whole card at level 1: every member the client stores, its values the hero's own.
            self.assertEqual(sorted(card), sorted(['TNUserHeroCardsID', 'Porperty', 'HeroDefinitionID', 'Stars',
                                                   'CardLevel', 'TotalExp', 'HP', 'AttackPower', 'RestoreHP',
                                                   'DefensePower', 'SkillDefinitionID', 'SkillLevel', 'HeroPower',
                                                   'Used']))
            self.assertEqual((card['HeroDefinitionID'], card['CardLevel'], card['TotalExp'], card['Stars'],
                              card['Porperty'], card['HP'], card['AttackPower'], card['RestoreHP'],
                              card['DefensePower'], card['SkillDefinitionID'], card['Used']),
                             (goods_id, 1, 0, hero['MinStars'], hero['Porperty'], int(hero['BaseHP']),
                              int(hero['BaseAttackPower']), int(hero['BaseRestoreHP']),
                              int(hero['BaseDefensePower']), hero['SkillDefinitionID'], 0))
            self.assertEqual(card['HeroPower'],
                             card['HP'] // 5 + card['RestoreHP'] + card['AttackPower'] + card['DefensePower'])
        elif goods_type == 15:
            new = [e for e in after['UserData']['TNUserEquipment']
                   if e not in before['UserData'].get('TNUserEquipment', [])]
            self.assertEqual([(e['GoodsID'], e['EquipName']) for e in new], [(goods_id, '暮色长矛')] * amount)
        else:
            section, member = {3: ('TNUserExpCards', 'ExpCardNum'), 4: ('TNUserSkillCards', 'SkillDefinitionID'),
                               18: ('TNUserSymbol', 'SymbolDefinitionID')}.get(goods_type, ('TNStorage', 'GoodsID'))

            def held(row):
                return sum(r['Amount'] for r in row['UserData'].get(section, []) if r.get(member) == goods_id and
                           (section != 'TNStorage' or r['GoodsType'] == goods_type))
            self.assertEqual(held(after) - held(before), amount)
            # One stack a kind: the amount grows on the stack.
            kinds = [r for r in after['UserData'][section] if r.get(member) == goods_id and
                     (section != 'TNStorage' or r['GoodsType'] == goods_type)]
            self.assertEqual(len(kinds), 1)

    def expect_reply_is_the_gain(self, reply, before, after):
        """Every goods record the player's file gained or changed is in the reply as the file
        holds it, the reply carries no other, and the purse, level and stamina it names are the
        file's."""
        info = reply['info']
        changed = {}
        for name in GOODS_SECTIONS:
            old = {r[KEYS[name]]: r for r in before['UserData'].get(name, [])}
            for row in after['UserData'].get(name, []):
                if old.get(row[KEYS[name]]) != row:
                    changed.setdefault(name, {})[row[KEYS[name]]] = row
        self.assertEqual(reply_records(info), changed)
        profile = after['UserInfo']
        for holder in (info, info.get('TNUser') if isinstance(info.get('TNUser'), dict) else {}):
            for member in ('AntsCurrency', 'GameCurrency', 'Level', 'CurrentLevelExp', 'UpgradeNeedExp',
                           'PhysicalPower', 'TotalPhysicalPower'):
                if member in holder:
                    self.assertEqual(holder[member], profile[member], member)

    def arrange_and_ask(self, source, arrange, goods, heroes_owned=False):
        """A fresh player and folder for the source handing out the goods, and its answer:
        (reply, call, the player before, the player after). With heroes_owned, the heroes-owned
        achievement's first stage needs one hero more than the player holds."""
        session, folder = self.session(('%s-%s' % (source, goods[0])).replace(' ', '_'))
        player = self.new_player(session)
        method, param = arrange(folder, goods, player)
        if heroes_owned:
            self.arrange_heroes_owned(folder, len(player['UserData']['TNUserHeroCards']) + 1)
        session.use_data(folder.folder)
        player = session.users.add(player)
        before = copy.deepcopy(player)
        # A moment inside the stamina period and the month card, in March of the sign-in.
        with mock.patch.object(player_state, 'now',
                               return_value=time.mktime(time.strptime(MARCH, '%Y-%m-%d %H:%M:%S'))):
            reply, call = self.ask(session, method, param)
        return reply, call, before, player

    @staticmethod
    def arrange_heroes_owned(folder, heroes):
        path = os.path.join(folder.folder, 'definitions', 'AchievRewardDefinition.json')
        rows = load('definitions/AchievRewardDefinition')['AchievRewardDefinition']
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                rows = json.load(f)['AchievRewardDefinition']
        rows = [r for r in rows if r.get('AchievementID') != player_state.ACHIEVEMENT_HEROES_OWNED] + [
            {'AchievRewardDefinitionID': 902, 'AchievementID': player_state.ACHIEVEMENT_HEROES_OWNED, 'Stage': 1,
             'Requirement': heroes, 'GoodsType': 6, 'GoodsID': 0, 'RewardAmount': 100, 'GoodsStar': 0,
             'GoodsLevel': 0}]
        folder.table('AchievRewardDefinition', rows)

    def test_every_source_gives_each_goods_into_the_players_file_and_its_reply(self):
        for source, arrange, names in SOURCES:
            for name in names:
                with self.subTest(source=source, goods=name):
                    reply, call, before, player = self.arrange_and_ask(source, arrange, KINDS[name],
                                                                       heroes_owned=name == 'hero')
                    self.assertEqual(reply['code'], 1, reply)
                    self.expect_gained(KINDS[name], call, before, player)
                    self.expect_reply_is_the_gain(reply, before, player)
                    if name == 'hero':
                        # The hero counts for the heroes-owned achievement (player.count_heroes).
                        self.assertEqual(heroes_owned_stages(player), [1],
                                         'the heroes-owned achievement did not count the hero')

    def made_hero(self, source, arrange):
        """Asks a source that makes a hero outside grant for one, the heroes-owned achievement's
        first stage one hero away: what is wrong with the answer, [] for nothing."""
        reply, call, before, player = self.arrange_and_ask(source, arrange, KINDS['hero'], heroes_owned=True)
        if reply['code'] != 1:
            return ['refused: %r' % reply]
        self.expect_gained(KINDS['hero'], call, before, player)
        self.expect_reply_is_the_gain(reply, before, player)
        stages = heroes_owned_stages(player)
        return [] if stages == [1] else ['the heroes-owned achievement did not count the hero: %r' % stages]

    def test_a_hero_made_outside_grant_counts_for_the_heroes_owned_achievement(self):
        for source, arrange in HERO_MAKERS:
            with self.subTest(source=source):
                self.assertEqual(self.made_hero(source, arrange), [])
        # Planted: the merge of pieces without its player.count_heroes call.
        with mock.patch.object(storage, 'player', Without(player_state, 'count_heroes')):
            problems = self.made_hero('pieces without the count', from_pieces)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn('did not count the hero', problems[0])

    def test_the_table_holds_every_method_that_makes_a_hero_outside_grant(self):
        asked = set()
        for source, arrange in HERO_MAKERS:
            session, folder = self.session('maker-' + source.replace(' ', '_'))
            asked.add(arrange(folder, KINDS['hero'], self.new_player(session))[0])
        found = hero_making_methods()
        self.assertEqual(sorted(found - asked), [], 'methods that make a hero card without a row in HERO_MAKERS')
        self.assertEqual(sorted(asked - found), [], 'rows whose method no longer makes a hero card')
        # The sources that make theirs through grant are the award test's above.
        self.assertNotIn('userLottery', found)

    def test_the_table_holds_every_method_that_gives_goods(self):
        asked = set()
        for source, arrange, names in SOURCES:
            session, folder = self.session('method-of-' + source.replace(' ', '_'))
            asked.add(arrange(folder, KINDS[names[0]], self.new_player(session))[0])
        found = granting_methods()
        # The scan reaches grant through a helper (_give) and through a function held in a variable.
        self.assertTrue({'gainAchievementReward', 'syncUserInstancePassedAwardData'} <= found, found)
        self.assertEqual(sorted(found - asked), [], 'methods that call goods.grant without a row in SOURCES')
        self.assertEqual(sorted(asked - found), [], 'rows whose method no longer calls goods.grant')

    def test_a_source_names_in_the_log_the_goods_it_could_not_give(self):
        # The sources whose goods come from a table row: a type no table knows is not given, and
        # the reply's log line says so (goods.with_detail).
        for source, arrange, names in SOURCES:
            if 'item' not in names:
                continue
            with self.subTest(source=source):
                reply, _, before, player = self.arrange_and_ask(source, arrange, UNKNOWN)
                self.assertEqual(reply['code'], 1, reply)
                self.assertIn('goods type 99', self.detail or '', 'the log does not name the goods not given')
                for name in GOODS_SECTIONS:
                    self.assertEqual(player['UserData'].get(name, []), before['UserData'].get(name, []), name)

    def test_a_level_up_gives_the_levels_stamina_and_total_and_the_reply_says_so(self):
        session, folder = self.session('level-up')
        player = self.new_player(session)
        method, param = level_up(folder, STAMINA_GOODS, player)
        session.use_data(folder.folder)
        session.users.add(player)
        reply, _ = self.ask(session, method, param)
        # Stamina 16 + the level's 30, the total of level 2; the reply says what the file holds.
        user = reply['info']['TNUser']
        self.assertEqual((user['Level'], user['CurrentLevelExp'], user['PhysicalPower'], user['TotalPhysicalPower'],
                          user['LevelUpgradeFlag']), (2, 0, 46, 62, 1))
        info = player['UserInfo']
        self.assertEqual((info['Level'], info['PhysicalPower'], info['TotalPhysicalPower'], info['UpgradeNeedExp']),
                         (2, 46, 62, 160))


    def test_a_chapter_reward_is_given_once_and_only_with_its_stars(self):
        session, folder = self.session('chapter')
        player = self.new_player(session)
        folder.table('TNInstanceStarAward', [dict(row_of(GOODS[1], type_name='AwardType'), TNWorldMapID=1,
                                                  InstanceType=1, AwardStage=1, StarNum=3)])
        session.use_data(folder.folder)
        session.users.add(player)
        claim = {'TNUserID': USER, 'TNWorldMapID': 1, 'InstanceType': 1, 'AwardStage': 1}

        def refused(why, param=claim):
            before = copy.deepcopy(player)
            reply, _ = self.ask(session, 'userGainInstanceStarAward', param)
            self.assertEqual((reply['code'], bool(reply['errMsg'])), (5, True), why)
            self.assertEqual(player, before, why)

        refused('no stars yet')
        # Three stars on a scene of chapter 1 (normal), none on the elite scene 151 counted.
        player['UserData']['TNInstanceRecord'] = [
            {'TNInstanceRecordID': 'r1', 'TNInstanceSceneID': 101, 'TNInstanceID': '101-1', 'StarsObtained': 2},
            {'TNInstanceRecordID': 'r2', 'TNInstanceSceneID': 151, 'TNInstanceID': '151-1', 'StarsObtained': 3}]
        refused('two stars of this chapter and type')
        player['UserData']['TNInstanceRecord'][0]['StarsObtained'] = 3
        reply, _ = self.ask(session, 'userGainInstanceStarAward', claim)
        self.assertEqual(reply['code'], 1, reply)
        self.assertEqual(reply['info']['TNUser']['AntsCurrency'], 20)
        self.assertEqual([(p['TNWorldMapID'], p['InstanceType'], p['AwardStage']) for p in
                          player['UserData']['TNStarAwardPickup']], [(1, 1, 1)])
        self.assertEqual(reply['info']['TNStarAwardPickup'], player['UserData']['TNStarAwardPickup'])
        refused('taken before')
        refused('no second reward in the table', dict(claim, AwardStage=2))

    def test_an_activity_drop_counts_only_for_its_award_and_roll(self):
        """The monster rush's award 77 (one item 11 for rolls 1 to 50) and the boss challenge's
        awards of week 2 (1 to 2 remould pieces, and gold, which is the round's own gold)."""
        session, folder = self.session('activity')
        player = self.new_player(session)
        data = load('getActInstanceDefinitionDataInfo')
        data['info']['attackMonster'][0]['ActMonstersAwardDefinition'] = [
            dict(row_of(GOODS[8]), Amount=1, ActMonstersAwardDefinitionID=77, ActDiffDefinitionID=31, WeightStart=1,
                 WeightEnd=51)]
        data['info']['attackBoss'][0]['ActBossAwardDefinition'] = [
            {'ActBossAwardDefinitionID': 5, 'ActDiffDefinitionID': 21, 'GoodsType': 12, 'GoodsID': 2, 'MinAmount': 1,
             'MaxAmount': 2, 'ProbilityStart': 1, 'ProbilityEnd': 1000, 'WhichWeek': 2},
            {'ActBossAwardDefinitionID': 6, 'ActDiffDefinitionID': 21, 'GoodsType': 6, 'GoodsID': 0, 'MinAmount': 100,
             'MaxAmount': 200, 'ProbilityStart': 1, 'ProbilityEnd': 1000, 'WhichWeek': 2}]
        folder.write('getActInstanceDefinitionDataInfo', data)
        session.use_data(folder.folder)
        session.users.add(player)
        rounds = iter(range(1, 100))

        def won(diff, week, awards, winer=1):
            reply, _ = self.ask(session, 'syncUserActInstancePassedAwardData', {
                'TNUserID': USER, 'DeviceID': DEVICE, 'TNActInstanceSyncData': [{
                    'FileID': '3_%04d' % next(rounds), 'ActDiffDefinitionID': diff, 'WhichWeek': week, 'HeroFlag': 0,
                    'PlayTime': 5, 'ObtainGolden': 0, 'StarsObtained': 0, 'Winer': winer,
                    'AwardData': [{'AwardID': i, 'AwardAmount': n, 'RandomNum': r} for i, n, r in awards]}]})
            self.assertEqual(reply['code'], 1, reply)
            stacks = {(s['GoodsType'], s['GoodsID']): s['Amount'] for s in player['UserData']['TNStorage']}
            return stacks, player['UserInfo']['GameCurrency'], reply

        # (round, stacks after, gold after)
        steps = [('a roll past the window, an award the rush lacks', won(31, 1, [(77, 1, 51), (99, 5, 10)]), {}),
                 ('the award rolled within its window, twice', won(31, 1, [(77, 1, 50), (77, 1, 1)]), {(11, 1101): 2}),
                 ('a lost round gives nothing', won(31, 1, [(77, 1, 5)], winer=0), {(11, 1101): 2}),
                 ("the boss's pieces within their range; its gold is no drop",
                  won(21, 2, [(5, 9, 500), (6, 150, 10)]), {(11, 1101): 2, (12, 2): 2}),
                 ('an award of another week', won(21, 1, [(5, 1, 500)]), {(11, 1101): 2, (12, 2): 2})]
        for why, (stacks, gold, reply), expected in steps:
            with self.subTest(why):
                self.assertEqual(stacks, expected)
                self.assertEqual(gold, 1000)

    def test_a_holiday_doubles_the_drops_it_names_as_the_client_rolls_them(self):
        """Holiday activity 1 doubles every drop of the normal stages, 7 their gold only."""
        item = GOODS[8]
        for holiday, doubled in ((1, True), (7, False), (16, False)):
            with self.subTest(holiday=holiday):
                session, folder = self.session('holiday-%d' % holiday)
                player = self.new_player(session)
                method, param = stage_drop(folder, item, player)
                folder.table('HolidayActDefinition', [{'HolidayActDefinitionID': 1, 'HolidayStartingDate': MARCH,
                                                       'HolidayEndDate': '2026-03-10 10:00:01', 'Ratio': 2,
                                                       'ActivityType': holiday}])
                session.use_data(folder.folder)
                session.users.add(player)
                with mock.patch.object(player_state, 'now',
                                       return_value=time.mktime(time.strptime(MARCH, '%Y-%m-%d %H:%M:%S'))):
                    reply, _ = self.ask(session, method, param)
                self.assertEqual(reply['info']['Goods']['TNStorage'][0]['Amount'], item[3] * (2 if doubled else 1))

if __name__ == '__main__':
    unittest.main()

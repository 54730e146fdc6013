"""The stand-in game server keeps one consistent player per account: request sequences and the
player the server holds (and answers) after each step.

The server runs in-process with the shipped sample data; every test has a session of its own.
"""
import hashlib
import http.client
import json
import os
import sys
import tempfile
import time
import unittest
from unittest import mock
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server'))

from gameserver import handlers, registry  # noqa: E402
from gameserver.handlers import player_state  # noqa: E402
from gameserver.httpd import GameServer  # noqa: E402
from gameserver.session import Log, Session  # noqa: E402
from test_game_server import RunningServer  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server', 'data')
SAMPLE_KEY = '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'
HELD_HEROES = {1001, 1002, 1101, 1201, 1301, 1004, 1007, 1010, 1012, 1015, 2001, 2002}


def md5(text):
    return hashlib.md5(text.encode()).hexdigest().upper()


def body(method, param, user, key, device):
    text = 'deviceID=%s&methodName=doService&method=%s&param=%s&userId=%s' % (device, method, param, user)
    return text + '&version=1.0.0.3&sign=' + md5(md5(text) + '&key=' + key)


def record(instance, won=True, gold=300, stars=3, awards=(), file_id='1_0001'):
    return {'FileID': file_id, 'TNInstanceID': instance, 'HeroFlag': 0, 'Flag': -1, 'Winer': 1 if won else 0,
            'PlayTime': 5, 'PhysicalPowerLeft': -1, 'ObtainGolden': gold if won else 0,
            'StarsObtained': stars if won else 0,
            'AwardData': [{'TNInstanceAwardID': a, 'RandomNum': r} for a, r in awards]}


class PlayerStateTest(RunningServer, unittest.TestCase):

    def setUp(self):
        PlayerStateTest.count += 1
        self.port = self.server.port
        status, reply = self.control('session', name='p%d' % PlayerStateTest.count)
        self.assertEqual(status, 200, reply)
        self.port = reply['port']
        self.user, self.key, self.device = '10001', SAMPLE_KEY, 'TARNELS-DEV-0001'

    def request(self, path, data, method='POST'):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            c.request(method, path, body=data)
            r = c.getresponse()
            return r.status, r.read()
        finally:
            c.close()

    def control(self, command, **args):
        status, data = self.request('/control/' + command, json.dumps(args).encode())
        return status, json.loads(data)

    def ask(self, method, param):
        text = param if isinstance(param, str) else json.dumps(param, separators=(',', ':'))
        status, data = self.request('/index.php', body(method, text, self.user, self.key, self.device).encode())
        self.assertEqual(status, 200)
        return json.loads(zlib.decompress(data))

    def sign_up(self, device='NEW-DEVICE-1'):
        self.user, self.key, self.device = '', '', device
        reply = self.ask('initializeUserByDeviceID', {'DeviceID': device})
        self.assertEqual((reply['code'], reply['info']['Flag']), (1, 1), reply)
        self.user, self.key = reply['info']['TNUserID'], reply['info']['EncryptionKey']

    def profile(self):
        reply = self.ask('getUserInfo', {'TNUserID': self.user})
        self.assertEqual(reply['code'], 1, reply)
        return reply['info']

    def data(self):
        reply = self.ask('getUserDataInfo', {'TNUserID': self.user, 'ItemType': 0})
        self.assertEqual(reply['code'], 1, reply)
        return reply['info']

    def sync(self, *records):
        # Record ids go on from sync to sync, as the client's do: the server refuses an id it
        # already accepted with other content.
        first = getattr(self, 'next_file', 1)
        self.next_file = first + len(records)
        return self.ask('syncUserInstancePassedAwardData', {
            'TNUserID': self.user, 'SyncFlag': 2, 'DeviceID': self.device,
            'TNInstanceSyncData': [dict(r, FileID='1_%04d' % n) for n, r in enumerate(records, first)]})

    def full_stamina(self):
        """The stamina the server holds for the user now, the recovery clock applied."""
        return self.profile()['PhysicalPower']

    # A new account

    def test_a_new_device_gets_the_heroes_and_the_team_the_first_battle_needs(self):
        self.sign_up()
        data = self.data()
        heroes = data['TNUserHeroCards']
        self.assertEqual(len(heroes), 3)
        self.assertTrue({h['HeroDefinitionID'] for h in heroes} <= HELD_HEROES)
        self.assertTrue(all(h['CardLevel'] == 1 and h['HP'] > 0 and h['Used'] == 1 for h in heroes))
        teams = data['UserCardTeam']
        self.assertEqual([(t['TeamNum'], t['Usage']) for t in teams], [(1, 1)])
        self.assertEqual(sorted(m['TNUserHeroCardsID'] for m in teams[0]['CardTeamMember']),
                         sorted(h['TNUserHeroCardsID'] for h in heroes))
        self.assertEqual(sorted(m['Position'] for m in teams[0]['CardTeamMember']), [1, 2, 3])
        profile = self.profile()
        self.assertEqual((profile['Level'], profile['GameCurrency'], profile['PhysicalPower']), (1, 1000, 60))
        self.assertNotEqual(profile['CreateTime'], '')
        # Its own user number, the one it is found by, and a name of its own until it renames.
        first = int(self.user)
        self.assertEqual((profile['UserID'], profile['UserName']), (first, '指挥官%d' % first))
        self.assertGreater(first, 20000)
        # The same device signs in to the same account, heroes kept.
        self.user, self.key = '', ''
        again = self.ask('initializeUserByDeviceID', {'DeviceID': self.device})
        self.assertEqual(again['info']['Flag'], 2)
        # Another device is another player, with a number of its own.
        self.sign_up('NEW-DEVICE-2')
        self.assertEqual(self.profile()['UserID'], first + 1)
        found = self.ask('searchUserForRequestFriend', {'TNUserID': self.user, 'UserID': first})
        self.assertEqual(found['code'], 1, found)

    # Battles

    def test_battle_syncs_change_the_player_step_by_step(self):
        self.sign_up()
        # (step, records, expected: gold, level, exp, stamina, stars of 101-1, plays of 101-1,
        #  daily clears, level-up flag, achievements (type: stage))
        steps = [
            ('a won stage pays gold and experience and costs its stamina',
             [record('101-1', gold=300, stars=2)], (1300, 1, 31, 55, 2, 1, 1, 0, {3: 1})),
            ('the best stars stay, plays count',
             [record('101-1', gold=300, stars=1)], (1600, 1, 62, 50, 2, 2, 2, 0, {3: 1})),
            ('a lost stage costs the stamina paid at its start only',
             [record('101-1', won=False)], (1600, 1, 62, 49, 2, 2, 2, 0, {3: 1})),
            ('two wins in one sync: a level-up by the level table',
             [record('101-1', gold=10, stars=3), record('101-2', gold=20, stars=3)],
             # 62 + 31 + 32 = 125: level 2 at 100; stamina 49 - 10 + 30 (the level's reward); total 62.
             (1630, 2, 25, 69, 3, 3, 4, 1, {3: 1})),
            ('an unknown stage changes nothing',
             [record('999-9', gold=5000)], (1630, 2, 25, 69, 3, 3, 4, 0, {3: 1})),
        ]
        for step, records, expected in steps:
            with self.subTest(step):
                reply = self.sync(*records)
                self.assertEqual(reply['code'], 1, reply['errMsg'])
                self.assertTrue(all(s['SyncResult'] == 1 for s in reply['info']['SyncStatus']))
                gold, level, exp, stamina, stars, plays, clears, flag, achievements = expected
                user = reply['info']['TNUser']
                self.assertEqual((user['GameCurrency'], user['Level'], user['CurrentLevelExp'], user['PhysicalPower'],
                                  user['LevelUpgradeFlag']), (gold, level, exp, stamina, flag))
                # The profile and the user data say the same afterwards.
                profile = self.profile()
                self.assertEqual((profile['GameCurrency'], profile['Level'], profile['CurrentLevelExp']),
                                 (gold, level, exp))
                self.assertEqual(profile['PhysicalPower'], stamina)
                data = self.data()
                stage = next(r for r in data['TNInstanceRecord'] if r['TNInstanceID'] == '101-1')
                self.assertEqual((stage['StarsObtained'], stage['TotalTimes'], stage['TNInstanceSceneID']),
                                 (stars, plays, 101))
                daily = next(r for r in data['TNDailyRewardRec'] if r['ActivityType'] == 1)
                self.assertEqual(daily['ActivityAmount'], clears)
                self.assertEqual({r['AchievementType']: r['AchievementStage'] for r in data['TNAchievementRec']},
                                 achievements)
        profile = self.profile()
        self.assertEqual((profile['TotalPhysicalPower'], profile['UpgradeNeedExp']), (62, 160))

    def test_a_record_sent_again_is_answered_as_applied_and_changes_nothing(self):
        self.sign_up()
        won = dict(record('101-1', gold=120, stars=3), FileID='1_0001')
        param = {'TNUserID': self.user, 'SyncFlag': 2, 'DeviceID': self.device}
        first = self.ask('syncUserInstancePassedAwardData', dict(param, TNInstanceSyncData=[won]))
        self.assertEqual(first['code'], 1, first)
        after = (self.profile(), self.data())
        # Its reply was lost: the same record again, alone, twice in one batch, and beside a new one.
        cases = [('alone', [won], 1120), ('twice in one batch', [won, won], 1120),
                 ('beside a new record', [won, dict(won, FileID='1_0002', TNInstanceID='101-2')], 1240),
                 ('a new record twice in one batch', [dict(won, FileID='1_0003', TNInstanceID='101-2')] * 2, 1360)]
        for name, records, gold in cases:
            with self.subTest(name):
                again = self.ask('syncUserInstancePassedAwardData', dict(param, TNInstanceSyncData=records))
                self.assertEqual(again['code'], 1, again)
                self.assertEqual([s['SyncResult'] for s in again['info']['SyncStatus']], [1] * len(records))
                self.assertEqual(again['info']['TNUser']['GameCurrency'], gold)
                self.assertEqual(self.profile()['GameCurrency'], gold)
        # The plays of 101-1 counted once: the first sync's record stands.
        plays = next(r for r in self.data()['TNInstanceRecord'] if r['TNInstanceID'] == '101-1')['TotalTimes']
        self.assertEqual(plays, next(r for r in after[1]['TNInstanceRecord'] if r['TNInstanceID'] == '101-1')['TotalTimes'])

    def test_a_won_activity_round_costs_its_stamina_and_counts_as_todays_play(self):
        self.sign_up()
        def act(file_id, diff, won=True):
            return {'FileID': file_id, 'ActDiffDefinitionID': diff, 'WhichWeek': 1, 'HeroFlag': 0, 'PlayTime': 5,
                    'ObtainGolden': 100 if won else 0, 'StarsObtained': 0, 'Winer': 1 if won else 0, 'AwardData': []}
        sync = lambda *records: self.ask('syncUserActInstancePassedAwardData', {
            'TNUserID': self.user, 'DeviceID': self.device, 'TNActInstanceSyncData': list(records)})
        # (records, stamina after, gold after, monster-rush plays today)
        steps = [([act('3_0001', 31)], 50, 1100, 1),
                 ([act('3_0002', 31), act('3_0003', 31, won=False)], 40, 1200, 2),
                 ([act('3_0004', 999)], 40, 1200, 2)]  # a difficulty the tables do not hold
        for records, stamina, gold, plays in steps:
            with self.subTest(records=[r['FileID'] for r in records]):
                reply = sync(*records)
                self.assertEqual(reply['code'], 1, reply)
                self.assertEqual(reply['info']['TNUser']['GameCurrency'], gold)
                profile = self.profile()
                self.assertEqual((profile['PhysicalPower'], profile['GameCurrency']), (stamina, gold))
                kept = [r for r in self.data()['TNActInstanceRecord'] if r['ActInstanceType'] == 3]
                self.assertEqual([r['TotalTimes'] for r in kept], [plays])
                if records[0]['ActDiffDefinitionID'] == 31:
                    self.assertEqual(reply['info']['TNActInstanceRecord'], kept)

    def test_a_battle_sent_again_as_it_was_is_answered_and_not_paid_twice(self):
        self.sign_up()
        sent = {'TNUserID': self.user, 'SyncFlag': 2, 'DeviceID': self.device,
                'TNInstanceSyncData': [dict(record('101-1', gold=300, stars=2), FileID='1_0001')]}
        first = self.ask('syncUserInstancePassedAwardData', sent)
        before = (self.profile(), self.data())
        again = self.ask('syncUserInstancePassedAwardData', sent)
        self.assertEqual(again['info']['SyncStatus'], [{'FileID': '1_0001', 'SyncResult': 1}])
        self.assertEqual(again['info']['TNUser']['GameCurrency'], first['info']['TNUser']['GameCurrency'])
        self.assertEqual((self.profile(), self.data()), before)

    def test_a_star_box_is_given_from_the_player_once_and_only_with_its_stars(self):
        self.sign_up()
        claim = lambda scene: self.ask('userGainInstanceStarBoxAward', {'TNUserID': self.user, 'TNInstanceSceneID': scene})
        kept = lambda: (self.profile(), self.data())

        def refused(scene, why):
            with self.subTest(scene=scene, why=why):
                before = kept()
                reply = claim(scene)
                self.assertEqual(reply['code'], 0, reply)
                self.assertTrue(reply['errMsg'])
                self.assertEqual(kept(), before)

        # The first stage's box needs 3 stars of the normal stages: none yet.
        refused(101, 'no stars')
        self.assertEqual(self.sync(record('101-1', gold=100, stars=3))['code'], 1)
        before = self.profile()
        reply = claim(101)
        self.assertEqual(reply['code'], 1, reply)
        # The scene's two rows: 1000 gold and 10 diamonds, answered as the player now holds them.
        gold, diamonds = before['GameCurrency'] + 1000, before['AntsCurrency'] + 10
        self.assertEqual(reply['info']['TNUser'], {'AntsCurrency': diamonds, 'GameCurrency': gold})
        self.assertEqual((self.profile()['GameCurrency'], self.profile()['AntsCurrency']), (gold, diamonds))
        self.assertEqual([p['TNInstanceSceneID'] for p in self.data()['TNStarBoxAwardPickup']], [101])
        self.assertEqual(reply['info']['TNStarBoxAwardPickup'], self.data()['TNStarBoxAwardPickup'])
        refused(101, 'taken before')
        refused(102, 'the second box needs 6 stars')
        refused(999, 'no box')
        # The next fight adds to what the box gave.
        won = self.sync(record('102-1', gold=50, stars=2))
        self.assertEqual(won['info']['TNUser']['GameCurrency'], gold + 50)
        self.assertEqual(self.profile()['AntsCurrency'], diamonds)

    def test_drops_join_the_collection_when_their_roll_is_in_range(self):
        self.sign_up()
        reply = self.sync(record('101-3', awards=[('A101-3-2', 500), ('A101-3-1', 3)]),
                          record('101-2', awards=[('A101-2-2', 201), ('A101-2-3', 201), ('NOPE', 1)]))
        self.assertEqual(reply['code'], 1, reply['errMsg'])
        storage = reply['info']['Goods']['TNStorage']
        self.assertEqual([(s['GoodsType'], s['GoodsID'], s['Amount']) for s in storage], [(12, 2, 1)])
        self.assertEqual(sorted(s['TNStorageID'] for s in self.data()['TNStorage']),
                         sorted(s['TNStorageID'] for s in storage))
        # 101-2's third award is two small experience books.
        books = reply['info']['Goods']['TNUserExpCards']
        self.assertEqual([(b['ExpCardNum'], b['Amount']) for b in books], [(1, 2)])
        self.assertEqual(self.data()['TNUserExpCards'], books)
        # The gold award is the record's ObtainGolden only.
        self.assertEqual(reply['info']['TNUser']['GameCurrency'], 1600)

    def test_refused_requests_change_nothing(self):
        self.sign_up()
        before = (self.profile(), self.data())
        good = record('101-1')
        bad = [dict(good, Winer=True), dict(good, ObtainGolden='300'),
               {k: good[k] for k in reversed(list(good))}]
        for broken in bad:
            with self.subTest(broken=broken):
                reply = self.sync(broken)
                self.assertEqual(reply['code'], -1)
        self.assertEqual(self.ask('syncUserInstancePassedAwardData', {
            'TNUserID': self.user, 'SyncFlag': 2, 'DeviceID': 'OTHER', 'TNInstanceSyncData': [good]})['code'], -1)
        self.assertEqual(self.ask('userLottery', {'TNUserID': self.user, 'LotteryType': 1})['code'], 3)
        self.assertEqual((self.profile(), self.data()), before)

    def test_a_change_whose_target_the_tables_lack_is_refused_charging_and_changing_nothing(self):
        """Replacements, uses, merges and upgrades that name a skill, goods or hero the tables do
        not hold: the player reads why (a code other than 0 and 1) and keeps what was held."""
        def table(name):
            return SampleDataTest.load('definitions/' + name)

        goods = table('GoodsDefinition')
        goods['GoodsDefinition'] += [
            {'GoodsID': 9001, 'GoodsType': 11, 'GoodsName': '旧药剂', 'GoodsIcon': 'goods_1.png', 'GoodsEffect': 30,
             'GoodsDesc': '', 'LotteryWeight': 0, 'MergerAmount': 0, 'MergerCost': 0},
            {'GoodsID': 9003, 'GoodsType': 13, 'GoodsName': '空基因', 'GoodsIcon': 'goods_1302.png', 'GoodsEffect': 30,
             'GoodsDesc': '', 'LotteryWeight': 0, 'MergerAmount': 10, 'MergerCost': 0}]
        heroes = table('HeroDefinition')
        for row in heroes['HeroDefinition']:
            if row['HeroDefinitionID'] == 1010:
                row['UpgradedHero'] = 9999  # a hero the table lacks
        users = SampleDataTest.load('users')
        player = next(u for u in users if u['TNUserID'] == '10001')
        player['UserInfo']['GameCurrency'] = 100000  # every change is paid for
        data = player['UserData']
        data['TNStorage'] += [
            {'TNStorageID': 'x1', 'GoodsType': 11, 'GoodsID': 9001, 'Amount': 1},  # names skill 30
            {'TNStorageID': 'x2', 'GoodsType': 11, 'GoodsID': 9002, 'Amount': 1},  # no goods row
            {'TNStorageID': 'x3', 'GoodsType': 13, 'GoodsID': 9003, 'Amount': 1},  # a gene of skill 30
            {'TNStorageID': 'x4', 'GoodsType': 22, 'GoodsID': 99, 'Amount': 3},  # no sub-goods row
            {'TNStorageID': 'x5', 'GoodsType': 22, 'GoodsID': 3, 'Amount': 3},  # the stamina potion
            {'TNStorageID': 'x6', 'GoodsType': 2, 'GoodsID': 99, 'Amount': 50},  # pieces of no hero
            {'TNStorageID': 'x7', 'GoodsType': 14, 'GoodsID': 9004, 'Amount': 20}]  # pieces of no goods
        for card in data['TNUserHeroCards']:
            if card['TNUserHeroCardsID'] == '101':
                card['SkillDefinitionID'] = 30  # as the old reset left it
            if card['TNUserHeroCardsID'] == '104':
                card.update(CardLevel=50, Stars=4, TotalExp=147000)
        data['TNStorage'] = [dict(s, Amount=40) if s['TNStorageID'] == '1502' else s for s in data['TNStorage']]
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, 'definitions'))
            for name, content in (('definitions/GoodsDefinition', goods), ('definitions/HeroDefinition', heroes),
                                  ('users', users)):
                with open(os.path.join(folder, name + '.json'), 'w', encoding='utf-8') as f:
                    json.dump(content, f, ensure_ascii=False)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            cases = [
                ('resetHeroSkill', {'TNUserHeroCardsID': '102', 'TNStorageID': 'x1'}, 3, '这件改造道具所含的技能不存在，无法替换'),
                ('resetHeroSkill', {'TNUserHeroCardsID': '102', 'TNStorageID': 'x2'}, 3, '这件改造道具所含的技能不存在，无法替换'),
                ('replacementEquipSkill', {'TNUserEquipmentID': '201', 'TNStorageID': 'x3'}, 3,
                 '这件基因所含的技能不存在，无法替换'),
                ('sellGoods', {'PrimaryID': 'x4', 'GoodsType': 22, 'Amount': 1}, 3, '这件物品不存在，无法出售或使用'),
                ('sellGoods', {'PrimaryID': 'x5', 'GoodsType': 21, 'Amount': 1}, 3, '无法出售或使用这件物品'),
                ('pieceMergeHeroCard', {'TNStorageID': 'x6'}, 3, '这些碎片对应的英雄不存在，无法合成'),
                ('pieceMergeGoods', {'TNStorageID': 'x7'}, 3, '这种碎片合成的物品不存在，无法合成'),
                ('upgradeHeroSkill', {'TNUserHeroCardsID': '101'}, 2, '这名英雄的技能不存在，无法升级'),
                ('evolutionHeroCard', {'TNUserHeroCardsID': '104'}, 2, '进化后的英雄不存在，无法进化'),
                ('skillReplacement', {'TNUserSkillCardsID': '301', 'SkillDefinitionID': 30}, 2, '这个技能不存在，无法替换'),
            ]
            for method, param, code, text in cases:
                with self.subTest(method=method, param=param):
                    before = (self.profile(), self.data())
                    reply = self.ask(method, dict({'TNUserID': self.user}, **param))
                    self.assertEqual((reply['code'], reply['errMsg']), (code, text), reply)
                    self.assertEqual((self.profile(), self.data()), before)
            # What the tables hold is still served: the potion restores its 30 stamina.
            stamina = self.profile()['PhysicalPower']
            used = self.ask('sellGoods', {'TNUserID': self.user, 'PrimaryID': 'x5', 'GoodsType': 22, 'Amount': 1})
            self.assertEqual((used['code'], used['info']['TNUser']['PhysicalPower']), (1, stamina + 30), used)

    # A hero's level-up

    def test_a_level_up_spends_the_cards_and_gold_and_raises_the_hero(self):
        """Sample player 10001's hero card 106 (definition 1015, level 5, 1500 experience, 120 a
        level step: level L from L * (L - 1) * 60) with its stacks 401 (12 cards of 500) and 402
        (3 of 3000); each step asks on from the player the one before it left."""
        steps = [
            # cards asked, code, level after, experience after, gold after, stacks left
            ([('401', 2)], 1, 6, 2500, 14400, {'401': 10, '402': 3}),
            ([('401', 10), ('402', 1)], 1, 13, 10500, 6400, {'402': 2}),
            ([('401', 1)], 2, 13, 10500, 6400, {'402': 2}),      # that stack is gone
            ([('402', 3)], 2, 13, 10500, 6400, {'402': 2}),      # more than held
            ([('402', 2)], 1, 17, 16500, 400, {}),
        ]
        for cards, code, level, exp, gold, left in steps:
            with self.subTest(cards=cards):
                reply = self.ask('upgradeHeroCard', {
                    'TNUserID': self.user, 'TNUserHeroCardsID': '106',
                    'ExpCardsData': [{'TNUserExpCardsID': c, 'Amount': n} for c, n in cards]})
                self.assertEqual(reply['code'], code, reply)
                data, info = self.data(), self.profile()
                card = next(c for c in data['TNUserHeroCards'] if c['TNUserHeroCardsID'] == '106')
                self.assertEqual((card['CardLevel'], card['TotalExp'], info['GameCurrency']), (level, exp, gold))
                self.assertEqual({s['TNUserExpCardsID']: s['Amount'] for s in data['TNUserExpCards']}, left)
                if code == 1:
                    self.assertEqual(reply['info']['TNUserHeroCards'], card)
                    self.assertEqual(reply['info']['GameCurrency'], gold)
                    self.assertEqual(sorted(reply['info']['DeleteGoods']),
                                     sorted(c for c, _ in cards if c not in left))
        # The client's own card key is refused too.
        reply = self.ask('upgradeHeroCard', {'TNUserID': self.user, 'TNUserHeroCardsID': 'h1', 'ExpCardsData': []})
        self.assertEqual(reply['code'], 2, reply)

    # The lottery

    def lottery_heroes(self):
        """A new player wins gold enough for a paid draw, then takes the free and a paid gold draw."""
        self.sign_up()
        self.sync(record('101-1', gold=9000))
        cards = []
        for code in (5, 3):
            reply = self.ask('userLottery', {'TNUserID': self.user, 'LotteryType': code})
            self.assertEqual(reply['code'], 1, reply)
            cards += reply['info']['Goods']['TNUserHeroCards']
        return cards, reply

    def test_a_free_draw_is_offered_only_while_the_server_allows_it(self):
        self.sign_up()
        info = lambda: self.ask('getUserLotteryInfo', {'TNUserID': self.user})['info']['Diamond']
        free = lambda: self.ask('userLottery', {'TNUserID': self.user, 'LotteryType': 7})
        # The sample's diamond free time has passed: its one free draw is the player's.
        self.assertEqual(info()['SurplusTimes'], 1)
        self.assertEqual(free()['code'], 1)
        after = info()
        self.assertEqual(after['SurplusTimes'], 0)
        self.assertGreater(after['RemainingTime'], time.time())
        refused = free()
        self.assertEqual((refused['code'], refused['errMsg']), (3, '没有免费抽取次数了'))
        # At the time the info named, the free draw is back, and only then.
        for moment, left in ((after['RemainingTime'] - 1, 0), (after['RemainingTime'], 1)):
            with mock.patch.object(player_state, 'now', return_value=moment):
                self.assertEqual(info()['SurplusTimes'], left, moment)

    def test_the_guide_progress_is_kept_with_the_player(self):
        self.sign_up()
        for step, status in ((6, 2), (4, 1)):
            reply = self.ask('updateUserNewTasks', {'TNUserID': self.user, 'UserGuideStepDefinitionID': step,
                                                    'Status': status})
            self.assertEqual(reply['code'], 1, reply)
        kept = self.data()['TNNewUserTasksRec']
        self.assertEqual([(r['UserGuideStep'], r['Status']) for r in kept], [(4, 1)], 'one record per guide')

    def test_the_store_list_is_valid_until_its_next_refresh_hour_then_refreshes_itself(self):
        shop = lambda: self.ask('getShopInfo', {'TNUserID': self.user})['info']
        info = shop()
        start, end = info['VaidateStartTime'], info['VaidateEndTime']
        self.assertTrue(start <= time.time() < end, info)
        self.assertEqual((end - start, time.localtime(start).tm_hour), (24 * 3600, int(info['RefreshHour'])))
        self.assertEqual([o['IsBuy'] for o in info['DataList']][:2], [0, 1], "the sample's second offer is bought")
        # The next day's list: the marks cleared, valid a day on.
        with mock.patch('gameserver.handlers.store.time.time', return_value=end + 5):
            later = shop()
        self.assertEqual((later['VaidateStartTime'], later['VaidateEndTime']), (end, end + 24 * 3600))
        self.assertEqual({o['IsBuy'] for o in later['DataList']}, {0})

    def test_lottery_draws_held_heroes_from_the_seed_into_the_collection(self):
        saved = player_state.SEED
        try:
            first, last = self.lottery_heroes()
            self.setUp()
            second, _ = self.lottery_heroes()
            player_state.SEED = saved + 1
            self.setUp()
            other, _ = self.lottery_heroes()
        finally:
            player_state.SEED = saved
        ids = lambda cards: [c['HeroDefinitionID'] for c in cards]
        # The same seed draws the same heroes; another seed draws others.
        self.assertEqual(ids(first), ids(second))
        self.assertNotEqual(ids(first), ids(other))
        self.assertTrue(set(ids(first) + ids(other)) <= HELD_HEROES)
        self.assertEqual([c['totalExp'] for c in second], [0, 0])
        # Drawn heroes are the player's: three starting ones and two drawn make five, the
        # "own 5 heroes" stage; the paid draw cost its 10000 gold.
        self.assertEqual(sorted(c['TNUserHeroCardsID'] for c in self.data()['TNUserHeroCards'])[-2:],
                         sorted(c['TNUserHeroCardsID'] for c in other))
        self.assertEqual(len(self.data()['TNUserHeroCards']), 5)
        self.assertEqual((last['info']['TNAchievementRec']['AchievementType'],
                          last['info']['TNAchievementRec']['AchievementStage']), (2, 1))
        self.assertEqual(self.profile()['GameCurrency'], 1000 + 9000 - 10000)

    # Purchases, the month card, mail, daily tasks and achievements

    def pay(self, product):
        """The publisher's pay query for a product, as the channel store sends it; the order id
        the publisher answers."""
        query = {'channel': '105', 'appid': 'a', 'gameid': 'g', 'platformid': 'p', 'productid': product}
        sign = hashlib.md5(''.join(query[k] for k in ('channel', 'appid', 'gameid', 'platformid', 'productid'))
                           .encode() + b'5f2c9a0e7b14d3c6a8e9f01b2d4c6e8a').hexdigest()
        path = '/pay?' + '&'.join('%s=%s' % kv for kv in query.items()) + '&productcount=1&originalmoney=30' \
            '&money=30&cpinfo=x&sign=' + sign
        status, data = self.request(path, None, 'GET')
        answer = json.loads(data)
        self.assertEqual(answer['code'], 1)
        return answer['order']

    def book(self, order, polls=1):
        """The deposit check of the order, asked as the client polls it; the last answer."""
        replies = [self.ask('checkUserDepositInfo', {'TNUserID': self.user, 'OrderID': order, 'OS_Type': '1'})
                   for _ in range(polls)]
        self.assertEqual(replies[-1]['code'], 1, replies[-1])
        return replies[-1]['info']

    def test_every_payment_has_its_own_order_and_each_order_credits_its_product_once(self):
        start = self.profile()
        self.assertEqual((start['AntsCurrency'], start['GameCurrency'], start['VIPLevel']), (85, 15400, 1))
        orders = [self.pay('105-01'), self.pay('105-02'), self.pay('105-03'), self.pay('105-01')]
        self.assertEqual(len(set(orders)), 4, orders)
        self.assertTrue(all(o.startswith('TN') and len(o) == 19 and o[2:].isdigit() for o in orders), orders)
        # (order, polls until booked, diamonds, VIP level, money spent): the products paid, asked
        # in another order than paid (the order names its product), and one order asked again.
        steps = [(orders[1], 3, 385, 1, 30, 'the month card: 300 diamonds for 30'),
                 (orders[0], 1, 445, 1, 36, '60 diamonds for 6'),
                 (orders[1], 1, 445, 1, 36, 'the month card asked again: not credited twice'),
                 (orders[3], 1, 505, 1, 42, 'a second pack of 60 diamonds'),
                 (orders[2], 1, 1485, 2, 140, '980 diamonds for 98: VIP 2 from 100')]
        for order, polls, diamonds, vip, spent, why in steps:
            with self.subTest(why):
                booked = self.book(order, polls)
                self.assertEqual((booked['AntsCurrency'], booked['GameCurrency'], booked['VIPLevel'],
                                  booked['CumulateRMB'], booked['OrderID']), (diamonds, 15400, vip, spent, order))
                profile = self.profile()
                self.assertEqual((profile['AntsCurrency'], profile['VIPLevel'], profile['CumulateRMB']),
                                 (diamonds, vip, spent))
        self.assertEqual(sorted(self.data()['Monthcard_log'][0]), sorted(
            ['TNUserID', 'MonthCardExpiredTime', 'MonthCardExpiredTime2', 'LastPickupTime1', 'LastPickupTime2']))
        card = self.ask('getMonthCardAward', {'TNUserID': self.user})
        self.assertEqual((card['info']['AntsCurrency'], card['info']['GameCurrency'], card['info']['NewCurrency']),
                         (1585, 15400, 100))
        self.assertTrue(card['info']['Monthcard_log']['MonthCardExpiredTime'] > time.strftime('%Y-%m-%d'))
        self.assertEqual(self.profile()['GameCurrency'], 15400)
        notice = self.ask('getEmailDepositDataInfo', {'TNUserID': self.user})
        self.assertEqual((notice['info']['AntsCurrency'], notice['info']['VIPLevel']), (1585, 2))

    def test_a_test_folders_pay_fixture_is_served_as_it_stands_and_names_its_product(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'publisher.pay.json'), 'w') as f:
                json.dump([{'code': 1, 'order': 'SCRIPTED-1'}, {'code': 1, 'order': 'SCRIPTED-2'}], f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            self.assertEqual([self.pay('105-03'), self.pay('105-01')], ['SCRIPTED-1', 'SCRIPTED-2'])
            self.assertEqual(self.book('SCRIPTED-2', polls=3)['AntsCurrency'], 85 + 60)
            self.assertEqual(self.book('SCRIPTED-1')['AntsCurrency'], 85 + 60 + 980)

    def test_a_second_month_card_has_its_own_expiry(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, 'definitions'))
            with open(os.path.join(DATA, 'definitions', 'DepositDefinition.json'), encoding='utf-8') as f:
                table = json.load(f)
            table['DepositDefinition'].append(dict(table['DepositDefinition'][4], DepositDefinitionID='105-06',
                                                   MonthlyCardFlag=2, DailyPickup=50))
            with open(os.path.join(folder, 'definitions', 'DepositDefinition.json'), 'w', encoding='utf-8') as f:
                json.dump(table, f, ensure_ascii=False)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            first = self.data()['Monthcard_log'][0]['MonthCardExpiredTime']  # the sample's, long past
            self.book(self.pay('105-06'), polls=3)
            log = self.data()['Monthcard_log'][0]
            self.assertEqual(log['MonthCardExpiredTime'], first)
            self.assertTrue(log['MonthCardExpiredTime2'] > time.strftime('%Y-%m-%d'), log)
            card = self.ask('getMonthCardAward', {'TNUserID': self.user})
            self.assertEqual((card['code'], card['info']['NewCurrency']), (1, 50), card)

    def test_a_month_card_bought_while_one_runs_adds_a_month_to_the_days_left(self):
        expiry = lambda: time.mktime(time.strptime(self.data()['Monthcard_log'][0]['MonthCardExpiredTime'],
                                                   '%Y-%m-%d %H:%M:%S'))
        self.book(self.pay('105-02'), polls=3)
        first = expiry()
        self.assertAlmostEqual(first - time.time(), 30 * 86400, delta=2 * 86400)
        self.book(self.pay('105-02'))
        self.assertAlmostEqual(expiry() - first, 30 * 86400, delta=3600)  # a daylight-saving hour at most

    def test_daily_tasks_and_achievements_are_counted_from_what_happened(self):
        self.sign_up()
        daily = lambda: self.ask('gainDailyActivityReward', {'TNUserID': self.user, 'ActivityType': 1})
        self.assertEqual(daily()['code'], 4)  # nothing cleared yet
        achievement = '%s_ach3' % self.user
        self.assertEqual(self.ask('gainAchievementReward', {'TNUserID': self.user,
                                                            'TNAchievementRecID': achievement})['code'], 2)
        self.sync(record('101-1', gold=0))
        reward = self.ask('gainAchievementReward', {'TNUserID': self.user, 'TNAchievementRecID': achievement})
        self.assertEqual(reward['code'], 1, reward)
        self.assertEqual((reward['info']['TNUser']['GameCurrency'], reward['info']['TNAchievementRec']['PickupStage']),
                         (2000, 1))
        self.assertEqual(self.ask('gainAchievementReward', {'TNUserID': self.user,
                                                            'TNAchievementRecID': achievement})['code'], 3)
        self.assertEqual(daily()['code'], 4)  # one of three
        self.sync(record('101-1', gold=0), record('101-2', gold=0))
        gained = daily()
        self.assertEqual(gained['code'], 1, gained)
        self.assertEqual((gained['info']['TNDailyRewardRec']['ActivityAmount'], gained['info']['TNUser']['GameCurrency']),
                         (3, 4000))
        self.assertEqual(daily()['code'], 3)
        kept = next(r for r in self.data()['TNDailyRewardRec'] if r['ActivityType'] == 1)
        self.assertNotEqual(kept['PickupTime'], '')
        self.assertEqual(self.profile()['GameCurrency'], 4000)

    def test_the_sample_players_sign_in_of_today_holds_and_the_next_day_counts_on_from_it(self):
        # The sample player signed in at 09:00:10 on 2024-05-01 (its record of month "5").
        def sign_at(now):
            with tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, 'userLoginBonus.json'), 'w') as f:
                    json.dump({'code': 1, 'errMsg': '', 'info': {'Now': now}}, f)
                self.assertEqual(self.control('data', dir=folder)[0], 200)
                return self.ask('userLoginBonus', {'TNUserID': self.user})
        self.assertEqual(sign_at('2024-05-01 10:00:00')['code'], 2)
        signed = sign_at('2024-05-02 05:00:00')
        self.assertEqual(signed['code'], 1, signed)
        self.assertEqual(signed['info']['TNUserLoginBonus'], {'TNUserLoginBonusID': '1001', 'CurrentYearAndMonth': '5',
                                                              'PickupAmount': 2, 'LastPickupTime': '2024-05-02 05:00:00'})
        self.assertEqual(self.data()['TNUserLoginBonus'], [signed['info']['TNUserLoginBonus']])

    def test_mail_attachments_join_the_collection(self):
        before = len(self.data()['TNUserSkillCards'])
        claim = self.ask('userGetEmailReward', {'TNUserID': self.user, 'TNUserEmailID': '5001'})
        self.assertEqual(claim['code'], 1, claim)
        skills = self.data()['TNUserSkillCards']
        self.assertEqual(len(skills), before + 1)
        self.assertIn(claim['info']['TNUserSkillCards'][0]['TNUserSkillCardsID'],
                      [s['TNUserSkillCardsID'] for s in skills])

    # The hub's pickups

    def at(self, text):
        """The server's clock at a local time."""
        return mock.patch.object(player_state, 'now', return_value=time.mktime(time.strptime(text, '%Y-%m-%d %H:%M:%S')))

    def refused_unchanged(self, method, why, code, text):
        """A refusal the hub shows the player: a code other than 0 and 1 (the client shows no
        text for code 0) with the reason, and nothing changed."""
        before = (self.profile(), self.data())
        reply = self.ask(method, {'TNUserID': self.user})
        self.assertEqual((reply['code'], reply['errMsg']), (code, text), why)
        self.assertEqual((self.profile(), self.data()), before, why)

    def test_the_stamina_pickup_gives_once_in_its_hours(self):
        """The sample's periods: 12:00 to 14:00 and 18:00 to 20:00, 30 stamina each."""
        self.sign_up()
        closed, taken = (2, '现在不是领取体力的时间'), (3, '这个时段的体力已经领取过了')
        steps = [('2026-01-01 11:59:59', closed, 'before the first period'),
                 ('2026-01-01 12:00:00', 90, 'the first period opens'),
                 ('2026-01-01 14:00:00', taken, 'its end still counts: taken already'),
                 ('2026-01-01 15:00:00', closed, 'between the periods'),
                 ('2026-01-01 20:00:00', 120, 'the second period'),
                 ('2026-01-02 13:00:00', 150, 'the first period of the next day')]
        for moment, stamina, why in steps:
            with self.subTest(why), self.at(moment):
                if isinstance(stamina, tuple):
                    self.refused_unchanged('getDailyStaminaPickup', why, *stamina)
                    continue
                reply = self.ask('getDailyStaminaPickup', {'TNUserID': self.user})
                self.assertEqual(reply['code'], 1, reply)
                self.assertEqual(reply['info'], {'PhysicalPower': stamina, 'StaminaPickupTime': moment})
                self.assertEqual((self.profile()['PhysicalPower'], self.profile()['StaminaPickupTime']), (stamina, moment))

    def test_the_month_cards_diamonds_need_a_card_and_come_once_a_game_day(self):
        self.sign_up()
        with self.at('2026-01-01 10:00:00'):
            self.refused_unchanged('getMonthCardAward', 'a new player has no month card', 2, '没有有效的月卡')
        # A month card bought on the 1st runs 30 days.
        with self.at('2026-01-01 10:00:00'):
            self.book(self.pay('105-02'), polls=3)
        diamonds = self.profile()['AntsCurrency']
        steps = [('2026-01-01 10:00:01', 100, 'the day the card is bought'),
                 ('2026-01-02 04:59:59', (3, '今天的月卡钻石已经领取过了'), 'the same game day'),
                 ('2026-01-02 05:00:00', 100, 'the next game day'),
                 ('2026-01-31 23:59:59', (2, '没有有效的月卡'), 'expired at the end of its last day')]
        for moment, gained, why in steps:
            with self.subTest(why), self.at(moment):
                if isinstance(gained, tuple):
                    self.refused_unchanged('getMonthCardAward', why, *gained)
                    continue
                reply = self.ask('getMonthCardAward', {'TNUserID': self.user})
                self.assertEqual(reply['code'], 1, reply)
                diamonds += gained
                self.assertEqual((reply['info']['AntsCurrency'], reply['info']['NewCurrency']), (diamonds, gained))
                self.assertEqual(reply['info']['Monthcard_log']['LastPickupTime1'], moment)
                self.assertEqual(self.profile()['AntsCurrency'], diamonds)
                self.assertEqual(self.data()['Monthcard_log'], [reply['info']['Monthcard_log']])


    def log_in(self):
        """The device logs in again; the init-user reply's info."""
        user, key = self.user, self.key
        self.user, self.key = '', ''
        try:
            reply = self.ask('initializeUserByDeviceID', {'DeviceID': self.device})
        finally:
            self.user, self.key = user, key
        self.assertEqual(reply['code'], 1, reply)
        return reply['info']

    def week(self, records):
        """(step, logins counted, finished, claimed) of the server-open week's records."""
        return sorted((r['AwardStep'], r['Cumulate'], r['FinishFlag'], bool(r['PickupTime']))
                      for r in records if r['GiftType'] == 5)

    def test_the_server_open_week_counts_a_login_a_game_day_and_pays_each_step_once(self):
        """The sample week (开服周): steps 1 to 3 need 1, 2 and 3 login days, counted up to 7."""
        with self.at('2026-01-01 10:00:00'):
            self.sign_up()
            records = self.data()['UserPickupGiftRec']
        self.assertEqual(self.week(records), [(1, 1, 1, False), (2, 1, 0, False), (3, 1, 0, False)])
        self.assertEqual([r['FinishTime'] for r in sorted(records, key=lambda r: r['AwardStep'])],
                         ['2026-01-01 10:00:00', '', ''])
        steps = [('2026-01-01 22:00:00', 1, 'the same day counts once'),
                 ('2026-01-02 04:59:59', 1, 'the game day turns at 05:00'),
                 ('2026-01-02 05:00:00', 2, 'the next game day')]
        for moment, logins, why in steps:
            with self.subTest(why), self.at(moment):
                info = self.log_in()
                self.assertEqual(self.week(info['UserPickupGiftRec']), self.week(self.data()['UserPickupGiftRec']))
                self.assertEqual([n for _, n, _, _ in self.week(info['UserPickupGiftRec'])], [logins] * 3)
        records = {r['AwardStep']: r for r in self.data()['UserPickupGiftRec']}
        self.assertEqual(self.week(records.values()), [(1, 2, 1, False), (2, 2, 1, False), (3, 2, 0, False)])
        gold = self.profile()['GameCurrency']
        claims = [(1, 1, 5000), (2, 1, 8000), (3, 3, 0), (1, 4, 0)]
        for step, code, gained in claims:
            with self.subTest(step=step, code=code):
                reply = self.ask('gainUserPickupGift', {'TNUserID': self.user,
                                                        'UserPickupGiftRecID': records[step]['UserPickupGiftRecID']})
                self.assertEqual(reply['code'], code, reply)
                gold += gained
                self.assertEqual(self.profile()['GameCurrency'], gold)
        self.assertEqual(self.week(self.data()['UserPickupGiftRec']), [(1, 2, 1, True), (2, 2, 1, True), (3, 2, 0, False)])
        # Counted up to the week's seven days; a later login changes nothing.
        for day in range(3, 12):
            with self.at('2026-01-%02d 10:00:00' % day):
                self.log_in()
        self.assertEqual(self.week(self.data()['UserPickupGiftRec']), [(1, 7, 1, True), (2, 7, 1, True), (3, 7, 1, False)])

    def test_a_login_outside_the_week_or_of_a_player_past_it_changes_no_record(self):
        with self.at('2028-01-05 10:00:00'):
            self.sign_up()
            self.assertNotIn('UserPickupGiftRec', self.log_in())
            self.assertEqual(self.data()['UserPickupGiftRec'], [])
        # The sample player 10001 has counted its seven days.
        self.user, self.key, self.device = '10001', SAMPLE_KEY, 'TARNELS-DEV-0001'
        before = self.data()['UserPickupGiftRec']
        with self.at('2026-01-01 10:00:00'):
            info = self.log_in()
        self.assertEqual(info['UserPickupGiftRec'], sorted((r for r in before if r['GiftType'] == 5),
                                                           key=lambda r: r['UserPickupGiftRecID']))
        self.assertEqual(self.data()['UserPickupGiftRec'], before)


class HeroGrowthTest(unittest.TestCase):
    """Skill-ups and evolutions of sample player 10001, asked of the handlers in turn on the row the
    server keeps; each step asks on from the player the one before it left."""

    def setUp(self):
        handlers.load_all()
        self.tmp = tempfile.TemporaryDirectory()
        self.session = Session('unit', DATA, Log(os.path.join(self.tmp.name, 'log.jsonl')))
        self.row = self.session.users.by_id('10001')

    def tearDown(self):
        self.tmp.cleanup()

    def ask(self, method, hero):
        param = {'TNUserID': '10001'}
        if hero is not None:
            param['TNUserHeroCardsID'] = hero
        text = json.dumps(param, separators=(',', ':'))
        call = registry.Call(self.session, method, text, param, '10001', 'TARNELS-DEV-0001')
        return registry.find(method)(call)

    def card(self, key):
        return next(c for c in self.row['UserData']['TNUserHeroCards'] if c['TNUserHeroCardsID'] == key)

    def test_a_skill_up_spends_the_skill_cards_and_gold_of_the_next_level(self):
        """Card 101 (definition 1001, skill 1 at level 2, four stars) and stack 501 (two cards of
        skill 1); the skill row of level 3 asks 2 cards and 2000 gold, that of level 4 3 cards."""
        steps = [
            # hero asked, code, skill level of 101 after, gold after, stack 501 after
            (None, 2, 2, 15400, 2),       # no hero named
            ('999', 2, 2, 15400, 2),      # not held
            ('104', 2, 2, 15400, 2),      # skill 17's cards: none held
            ('101', 1, 3, 13400, None),   # the stack is spent and gone
            ('101', 2, 3, 13400, None),   # level 4 needs 3 cards
        ]
        for hero, code, level, gold, left in steps:
            with self.subTest(hero=hero, level=level):
                reply = self.ask('upgradeHeroSkill', hero)
                self.assertEqual(reply['code'], code, reply)
                card, info = self.card('101'), self.row['UserInfo']
                stacks = {s['TNUserSkillCardsID']: s['Amount'] for s in self.row['UserData']['TNUserSkillCards']}
                self.assertEqual((card['SkillLevel'], info['GameCurrency'], stacks.get('501')), (level, gold, left))
                if code == 1:
                    self.assertEqual(list(reply['info']), ['TNUser', 'Goods', 'DeleteGoods', 'TNAchievementRec'])
                    self.assertEqual(reply['info']['Goods']['TNUserHeroCards'], [card])
                    self.assertEqual(reply['info']['TNUser']['GameCurrency'], gold)
                    self.assertEqual(reply['info']['DeleteGoods'], '501')
        # A skill never goes past the card's stars nor its own last level.
        for stars, skill_level in ((3, 3), (5, 5)):
            with self.subTest(stars=stars, skill_level=skill_level):
                self.card('101').update(Stars=stars, SkillLevel=skill_level)
                self.row['UserData']['TNUserSkillCards'] = [{'TNUserSkillCardsID': '502', 'SkillDefinitionID': 1,
                                                             'Amount': 9}]
                self.assertEqual(self.ask('upgradeHeroSkill', '101')['code'], 2)
                self.assertEqual(self.card('101')['SkillLevel'], skill_level)
        # Gold short of the cost: nothing is spent.
        self.card('101').update(Stars=4, SkillLevel=2)
        self.row['UserInfo']['GameCurrency'] = 1999
        self.assertEqual(self.ask('upgradeHeroSkill', '101')['code'], 2)
        self.assertEqual((self.card('101')['SkillLevel'], self.row['UserInfo']['GameCurrency'],
                          self.row['UserData']['TNUserSkillCards'][0]['Amount']), (2, 1999, 9))

    def test_an_evolution_spends_pieces_and_gold_and_follows_the_hero_table(self):
        """Card 101 made a level-40 one-star Kessa (1001: three stars at most, upgraded hero 1002
        from four stars) with 25 of its pieces (goods type 2, hero number 1); two stars ask 10
        pieces and 2000 gold, three stars 20 pieces."""
        self.card('101').update(HeroDefinitionID=1001, Stars=1, CardLevel=39, TotalExp=39 * 38 * 60)
        self.row['UserData']['TNStorage'].append({'TNStorageID': 'P1', 'GoodsType': 2, 'GoodsID': 1, 'Amount': 25})
        steps = [
            # (change before, code, stars after, definition after, gold after, pieces after)
            ({}, 2, 1, 1001, 15400, 25),                                   # below level 40
            ({'CardLevel': 40, 'TotalExp': 40 * 39 * 60}, 1, 2, 1001, 13400, 15),
            ({}, 2, 2, 1001, 13400, 15),                                   # 20 pieces for three stars
            ({'Stars': 3}, 2, 3, 1001, 13400, 15),                         # all of 1001's stars
        ]
        for change, code, stars, definition, gold, pieces in steps:
            with self.subTest(change=change, code=code):
                self.card('101').update(change)
                reply = self.ask('evolutionHeroCard', '101')
                self.assertEqual(reply['code'], code, reply)
                card, info = self.card('101'), self.row['UserInfo']
                held = {s['TNStorageID']: s['Amount'] for s in self.row['UserData']['TNStorage']}
                self.assertEqual((card['Stars'], card['HeroDefinitionID'], info['GameCurrency'], held.get('P1')),
                                 (stars, definition, gold, pieces))
                if code == 1:
                    self.assertEqual(list(reply['info']), ['TNUser', 'Goods', 'DeleteGoods'])
                    self.assertEqual(reply['info']['Goods'], {'TNUserHeroCards': card, 'TNStorage': [
                        {'TNStorageID': 'P1', 'GoodsType': 2, 'GoodsID': 1, 'Amount': pieces}]})
        # A hero whose upgraded definition starts at the star it reaches becomes that hero, its
        # values from it (the sample 1002 starts at four stars: here at three).
        tables = player_state.hero_definitions

        def upgraded_from_three(call):
            heroes = tables(call)
            heroes[1002] = dict(heroes[1002], MinStars=3)
            return heroes

        self.card('101').update(Stars=2)
        self.row['UserData']['TNStorage'][-1]['Amount'] = 20
        with mock.patch.object(player_state, 'hero_definitions', upgraded_from_three):
            reply = self.ask('evolutionHeroCard', '101')
            self.assertEqual(reply['code'], 1, reply)
            kessa = upgraded_from_three(registry.Call(
                self.session, 'getUserInfo', '{}', {}, '10001', 'TARNELS-DEV-0001'))[1002]
        card = self.card('101')
        self.assertEqual((card['HeroDefinitionID'], card['Stars'], card['CardLevel']), (1002, 3, 40))
        self.assertEqual(card['HP'], int(kessa['BaseHP'] + kessa['HPStep'] * 39))
        self.assertEqual(reply['info']['DeleteGoods'], 'P1')
        self.assertEqual(reply['info']['Goods']['TNStorage'], [])
        self.assertNotIn('P1', [s['TNStorageID'] for s in self.row['UserData']['TNStorage']])


class SampleDataTest(unittest.TestCase):
    """The sample data lets a player reach every mode by taps."""

    @staticmethod
    def load(name):
        with open(os.path.join(DATA, name + '.json'), encoding='utf-8') as f:
            return json.load(f)

    def test_every_mode_is_reachable_with_the_sample_players(self):
        users = {u['TNUserID']: u for u in self.load('users')}
        # The stage window shows a scene's lowest stage: scene 102 (world map 1) starts with a zombie defence.
        scene = self.load('instanceScenes')['scenes']['102']
        first = min((e['TNInstance']['InstanceNum'], kind) for kind, entries in scene.items() for e in entries)
        self.assertEqual(first, (1, 'attackZQ'))
        # The second sample player's level opens the store (15) and every activity difficulty.
        veteran = users['10020']['UserInfo']['Level']
        needed = [r['UserLevel'] for r in self.load('definitions/ActDiffDefinition')['ActDiffDefinition']]
        self.assertTrue(veteran >= max(needed + [15]), (veteran, needed))
        self.assertEqual(users['10001']['UserInfo']['Level'], 12)
        # Every month has its sign-in rewards.
        months = {r['LoginMonth'] for r in self.load('definitions/LoginBonusDefinition')['LoginBonusDefinition']}
        self.assertEqual(months, set(range(1, 13)))

    def test_sample_records_are_written_as_the_game_writes_them(self):
        # The client compares times as "%Y-%m-%d %H:%M:%S" texts and finds a month's login bonus by
        # the month number without a leading zero: a record in another form is never found or never
        # counts as today's.
        times = {'LastPickupTime', 'PlayDate', 'ChallengeDate', 'FirstTimePass', 'ActivityTime', 'PickupTime',
                 'OperationTime', 'FinishTime', 'LastUseTime', 'WorshipTime', 'PickupRewardTime', 'PhyReRemainingTime',
                 'MonthCardExpiredTime', 'MonthCardExpiredTime2', 'LastPickupTime1', 'LastPickupTime2',
                 'CreateTime', 'LastLoginTime', 'StaminaPickupTime'}
        wrong, bonuses = [], []

        def walk(where, value):
            if isinstance(value, list):
                for n, item in enumerate(value):
                    walk('%s[%d]' % (where, n), item)
            elif isinstance(value, dict):
                for key, item in value.items():
                    if key in times and isinstance(item, str) and item:
                        try:
                            time.strptime(item, '%Y-%m-%d %H:%M:%S')
                        except ValueError:
                            wrong.append((where, key, item))
                    walk('%s.%s' % (where, key), item)
                if 'CurrentYearAndMonth' in value:
                    bonuses.append((where, value))

        for user in self.load('users'):
            walk('user %s' % user['TNUserID'], user)
        for name in ('getUserDataInfo', 'getUserInfo', 'userLoginBonus', 'getMonthCardAward', 'getDailyStaminaPickup'):
            walk(name, self.load(name))
        self.assertEqual(wrong, [])
        self.assertGreater(len(bonuses), 0)
        self.assertEqual([(where, b['CurrentYearAndMonth']) for where, b in bonuses
                          if b['CurrentYearAndMonth'] != str(time.strptime(b['LastPickupTime'], '%Y-%m-%d %H:%M:%S').tm_mon)],
                         [])

    def test_sample_heroes_experience_is_within_their_level(self):
        # The hero windows show the experience past the level's start over the level's step.
        steps = {r['HeroDefinitionID']: r['LevelStepExp']
                 for r in self.load('definitions/HeroDefinition')['HeroDefinition']}
        for user in self.load('users'):
            for card in user.get('UserData', {}).get('TNUserHeroCards', []):
                with self.subTest(user=user['TNUserID'], card=card['TNUserHeroCardsID']):
                    level, step = card['CardLevel'], steps[card['HeroDefinitionID']]
                    start = level * (level - 1) * step // 2
                    self.assertTrue(start <= card['TotalExp'] < start + level * step, card)

    def test_the_login_guide_leads_through_the_zombie_tutorial_on_steps_it_holds(self):
        guides = self.load('definitions/UserGuideDefinition')['UserGuideDefinition']
        steps = self.load('definitions/UserGuideStepDefinition')['UserGuideStepDefinition']
        login = next(g for g in guides if g['TriggerType'] == 1)
        own = {r['UserGuideStepDefinitionID']: r for r in steps if r['Type'] == login['Type']}
        # Every link names a step of the same guide (0 ends it).
        for row in own.values():
            for link in ('SuccessNextStep', 'FailureNextStep', 'RestartNextStep'):
                self.assertTrue(row[link] == 0 or row[link] in own, (row['UserGuideStepDefinitionID'], link))
        # From the lowest step on: the hub, the battle screen (location 14) with its first wave and a
        # drag route, the heroes' show, the hub again and the world map, where the guide ends.
        walked, step = [], own[min(own)]
        while step and len(walked) < 20:
            walked.append((step['TaskLocation'], step['TaskType']))
            step = own.get(step['SuccessNextStep'])
        locations = [location for location, _ in walked]
        self.assertEqual(locations[0], 1)
        self.assertIn(14, locations)
        self.assertLess(locations.index(14), locations.index(2))
        self.assertTrue({(14, 61), (14, 21)} <= set(walked), walked)
        # The battle is left by the step that shows the gifted heroes and returns to the town.
        self.assertEqual(walked[locations.index(10) - 1], (14, 8))
        self.assertEqual(locations[-1], 2)

    def tables(self):
        """What the definition tables hold, by kind: the ids a goods of that kind may name."""
        rows = lambda name: self.load('definitions/' + name)[name]
        held = {
            'hero': {r['HeroDefinitionID'] for r in rows('HeroDefinition')},
            # Pieces name the hero number they merge into.
            'hero piece': {r['HeroNum'] for r in rows('HeroDefinition')},
            'experience card': {r['ExpCardDefinitionID'] for r in rows('ExpCardDefinition')},
            'skill': {r['SkillDefinitionID'] for r in rows('SkillDefinition')},
            'symbol': {r['SymbolDefinitionID'] for r in rows('SymbolDefinition')},
            'sub goods': {r['SubGoodsDefinitionID'] for r in rows('SubGoodsDefinition')},
        }
        # Goods of types 11 to 16 are rows of the goods table of that very type; gene pieces (14)
        # name the gene (13) they merge into, as the equipment skill window finds them, and remould
        # pieces (12) the remould item (11), as the compose window does.
        for r in rows('GoodsDefinition'):
            held.setdefault('goods of type %d' % r['GoodsType'], set()).add(r['GoodsID'])
        held.setdefault('goods of type 14', set()).update(held.get('goods of type 13', set()))
        held.setdefault('goods of type 12', set()).update(held.get('goods of type 11', set()))
        return held

    @staticmethod
    def kind_of(goods_type):
        """The kind of a (GoodsType, GoodsID) pair; None for currencies and "nothing" (0)."""
        kinds = {1: 'hero', 2: 'hero piece', 3: 'experience card', 4: 'skill', 18: 'symbol', 21: 'sub goods',
                 22: 'sub goods'}
        if goods_type in (0, 6, 7, 9):
            return None
        if goods_type in kinds:
            return kinds[goods_type]
        return 'goods of type %d' % goods_type

    def handed_out(self):
        """(where, kind, id) of everything a sample player owns or the server's samples can give."""
        named = []

        def goods(where, rows, type_name='GoodsType', id_name='GoodsID'):
            for r in rows:
                kind = self.kind_of(r.get(type_name))
                if kind:
                    named.append((where, kind, r.get(id_name)))

        def records(where, sections):
            """The record sections of a player or a reply, each read the way the client reads it."""
            if not isinstance(sections, dict):
                return
            for name in ('TNUserHeroCards', 'TNFriendHeroCards', 'TNFriendCard'):
                rows = sections.get(name, [])
                for c in [rows] if isinstance(rows, dict) else rows:
                    named.append(('%s %s' % (where, name), 'hero', c['HeroDefinitionID']))
                    if 'SkillDefinitionID' in c:
                        named.append(('%s %s' % (where, name), 'skill', c['SkillDefinitionID']))
            for name, kind, member in (('TNUserExpCards', 'experience card', 'ExpCardNum'),
                                       ('TNUserSkillCards', 'skill', 'SkillDefinitionID'),
                                       ('TNUserSymbol', 'symbol', 'SymbolDefinitionID'),
                                       ('TNUserEquipment', 'goods of type 15', 'GoodsID'),
                                       ('TNFriendEquipment', 'goods of type 15', 'GoodsID')):
                named.extend(('%s %s' % (where, name), kind, r[member])
                             for r in sections.get(name, []) if member in r)
            goods('%s TNStorage' % where, sections.get('TNStorage', []))

        for user in self.load('users'):
            records('user %s' % user['TNUserID'], user.get('UserData', {}))
        records('friend card refresh', self.load('refreshFriendCards')['info'])
        for friend, offer in self.load('reliefOffers').items():
            records('relief offer of %s' % friend, offer)
            for team in offer.get('UserCardTeam', []):
                records('relief team of %s' % friend, {'TNUserHeroCards': team.get('CardTeamMember', [])})
        for owner, box in self.load('mailboxes').items():
            for mail in box['TNUserEmail']:
                goods('mail %s of %s' % (mail['TNUserEmailID'], owner), mail['TNEmailReward'])
        goods('store', self.load('getShopInfo')['info']['DataList'])
        # The hero level-up, skill-up and evolution samples are not handed out: the server answers
        # those from the player it keeps (they serve tests that bring hero tables of their own).
        for name in ('worldmap/userGainInstanceStarBoxAward', 'userGainInstanceStarAward', 'decomposeHero'):
            records(name, self.load(name)['info'])
        for n, draw in enumerate(self.load('userLottery')):
            records('lottery draw %d' % n, draw['info']['Goods'])
        for scene, kinds in self.load('instanceScenes')['scenes'].items():
            for kind, stages in kinds.items():
                for stage in stages:
                    goods('drops of scene %s %s' % (scene, kind), stage.get('TNInstanceAward', []))
        for kind, activities in self.load('getActInstanceDefinitionDataInfo')['info'].items():
            for activity in activities if isinstance(activities, list) else []:
                for name, rows in activity.items():
                    if name.endswith('AwardDefinition') and isinstance(rows, list):
                        goods('activity %s %s' % (kind, name), rows)
        # The tables' own rewards: achievements, gifts, sign-in, daily tasks, star boxes, top-ups.
        for name in ('AchievRewardDefinition', 'GiftAwardDefinition', 'LoginBonusDefinition',
                     'TNInstanceStarBoxAward', 'DepositDefinition'):
            goods('table %s' % name, self.load('definitions/' + name)[name])
        goods('table DailyActivityDefinition', self.load('definitions/DailyActivityDefinition')['DailyActivityDefinition'],
              'RewardGoodsType', 'RewardGoodsID')
        goods('table TNInstanceStarAward', self.load('definitions/TNInstanceStarAward')['TNInstanceStarAward'],
              'AwardType', 'GoodsID')
        return named

    def test_everything_the_samples_hand_out_is_in_its_table(self):
        held = self.tables()
        named = self.handed_out()
        kinds = {kind for _, kind, _ in named}
        # The walk reaches every kind the client shows from a table.
        self.assertTrue({'hero', 'hero piece', 'experience card', 'skill', 'symbol', 'sub goods',
                         'goods of type 12', 'goods of type 13', 'goods of type 15'} <= kinds, kinds)
        self.assertEqual([(where, kind, goods_id) for where, kind, goods_id in named
                          if goods_id not in held.get(kind, ())], [])

    # The goods kinds whose "GoodsEffect" is an id, and what it names: remould items and pieces
    # (11, 12) a hero's skill that the reset gives, genes and gene pieces (13, 14) a team skill
    # (category 2) that the equipment learns. Equipment's (15) is a number of points; magic
    # pieces (16) name nothing by it.
    EFFECT_NAMES = {11: 'hero skill', 12: 'hero skill', 13: 'team skill', 14: 'team skill'}

    def test_every_sample_goods_row_names_what_the_tables_hold(self):
        skills = {r['SkillDefinitionID']: r for r in self.load('definitions/SkillDefinition')['SkillDefinition']}
        goods = self.load('definitions/GoodsDefinition')['GoodsDefinition']
        self.assertEqual([(r['GoodsID'], r['GoodsType']) for r in goods if not 11 <= r['GoodsType'] <= 16], [],
                         'the goods table holds goods kinds 11 to 16')
        named = [(r['GoodsID'], r['GoodsName'], self.EFFECT_NAMES[r['GoodsType']], r['GoodsEffect'])
                 for r in goods if r['GoodsType'] in self.EFFECT_NAMES]
        self.assertEqual({kind for _, _, kind, _ in named}, {'hero skill', 'team skill'})
        wrong = [(goods_id, name, kind, skill) for goods_id, name, kind, skill in named
                 if skill not in skills or (skills[skill]['SkillCategory'] == 2) != (kind == 'team skill')]
        self.assertEqual(wrong, [])

    def test_sample_heroes_stars_are_within_their_definition(self):
        heroes = {r['HeroDefinitionID']: r for r in self.load('definitions/HeroDefinition')['HeroDefinition']}
        cards = []
        for user in self.load('users'):
            data = user.get('UserData', {})
            for name in ('TNUserHeroCards', 'TNFriendHeroCards', 'TNFriendCard'):
                cards.extend(('user %s %s' % (user['TNUserID'], name), c) for c in data.get(name, []))
        cards.extend(('friend card refresh', c) for c in self.load('refreshFriendCards')['info']['TNFriendCard'])
        for n, draw in enumerate(self.load('userLottery')):
            cards.extend(('lottery draw %d' % n, c) for c in draw['info']['Goods'].get('TNUserHeroCards', []))
        self.assertGreater(len(cards), 10)
        no_hero = {'MinStars': 1, 'MaxStars': 0}  # a hero the tables do not hold allows no stars
        wrong = [(where, c['HeroDefinitionID'], c['Stars']) for where, c in cards if 'Stars' in c and not
                 heroes.get(c['HeroDefinitionID'], no_hero)['MinStars'] <= c['Stars']
                 <= heroes.get(c['HeroDefinitionID'], no_hero)['MaxStars']]
        self.assertEqual(wrong, [])

    def test_a_borrowed_friend_card_shows_the_friends_hero_as_the_friends_records_hold_it(self):
        # The relief list (window 51) shows the friend card, the friend's team (52) the friend's
        # hero record: one hero must read the same in both.
        compared = 0
        for user in self.load('users'):
            data = user.get('UserData', {})
            heroes = {h['TNUserHeroCardsID']: h for h in data.get('TNFriendHeroCards', [])}
            for card in data.get('TNFriendCard', []):
                hero = heroes.get(card['TNUserHeroCardsID'])
                if hero is None:
                    continue
                compared += 1
                self.assertEqual({k: card[k] for k in hero if k in card and k != 'Used'},
                                 {k: hero[k] for k in hero if k in card and k != 'Used'},
                                 'user %s, friend card %s' % (user['TNUserID'], card['TNFriendCardID']))
        self.assertGreater(compared, 0)

    def test_friends_offered_heroes_and_teams_carry_the_power_their_stats_give(self):
        # The relief windows show a friend's hero power beside its stats and a team's power beside its
        # heroes: the offers must follow the rule the windows and the server use (HP/5 + recovery +
        # attack + defence; a team is the sum of its members).
        def power(c):
            return c['HP'] // 5 + c['RestoreHP'] + c['AttackPower'] + c['DefensePower']
        cards, teams = [], []
        for name in ('refreshFriendCards', 'variants/relief-number/refreshFriendCards'):
            # (the variant's list also holds a damaged entry on purpose)
            cards.extend((name, c) for c in self.load(name)['info']['TNFriendCard'] if isinstance(c, dict))
        for friend, offer in self.load('reliefOffers').items():
            cards.extend(('relief offer of %s' % friend, c) for c in offer.get('TNUserHeroCards', []))
            for team in offer.get('UserCardTeam', []):
                cards.extend(('relief team of %s' % friend, c) for c in team.get('CardTeamMember', []))
                teams.append(('relief team %s of %s' % (team['TNCardTeamID'], friend), team))
        self.assertGreater(len(cards), 5)
        self.assertEqual([(where, c['TNUserHeroCardsID'], c['HeroPower'], power(c))
                          for where, c in cards if c['HeroPower'] != power(c)], [])
        self.assertEqual([(where, t['TeamPower']) for where, t in teams
                          if t['TeamPower'] != sum(power(m) for m in t['CardTeamMember'])], [])

    def test_sample_players_friends_mail_store_and_star_box_hand_out_only_heroes_the_tables_hold(self):
        held = {r['HeroDefinitionID'] for r in self.load('definitions/HeroDefinition')['HeroDefinition']}
        self.assertEqual(held, HELD_HEROES)
        named = []  # (where, hero definition) of every hero a sample player owns or can be given

        def goods(where, rows):
            named.extend((where, r['GoodsID']) for r in rows if r.get('GoodsType') == 1)

        for user in self.load('users'):
            data = user.get('UserData', {})
            named.extend(('user %s card' % user['TNUserID'], c['HeroDefinitionID'])
                         for c in data.get('TNUserHeroCards', []))
            goods('user %s storage' % user['TNUserID'], data.get('TNStorage', []))
            # Friends' cards lent to the player fight beside its own.
            for name in ('TNFriendHeroCards', 'TNFriendCard'):
                named.extend(('user %s %s' % (user['TNUserID'], name), c['HeroDefinitionID']) for c in data.get(name, []))
        named.extend(('friend card refresh', c['HeroDefinitionID'])
                     for c in self.load('refreshFriendCards')['info']['TNFriendCard'])
        for friend, offer in self.load('reliefOffers').items():
            named.extend(('relief offer of %s' % friend, c['HeroDefinitionID']) for c in offer.get('TNUserHeroCards', []))
        for owner, box in self.load('mailboxes').items():
            for mail in box['TNUserEmail']:
                goods('mail %s of %s' % (mail['TNUserEmailID'], owner), mail['TNEmailReward'])
        goods('store', self.load('getShopInfo')['info']['DataList'])
        named.extend(('star box', c['HeroDefinitionID'])
                     for c in self.load('worldmap/userGainInstanceStarBoxAward')['info']['TNUserHeroCards'])
        self.assertTrue(any(where.startswith('mail') for where, _ in named))
        self.assertTrue(any(where == 'store' for where, _ in named))
        self.assertEqual([(where, hero) for where, hero in named if hero not in held], [])


class StaminaAndLevelTest(unittest.TestCase):
    """The recovery clock and the level table, on a user row, at chosen moments."""

    def setUp(self):
        handlers.load_all()
        self.tmp = tempfile.TemporaryDirectory()
        self.session = Session('unit', DATA, Log(os.path.join(self.tmp.name, 'log.jsonl')))
        self.call = registry.Call(self.session, 'getUserInfo', '{}', {}, '7', 'DEV1')
        self.call.user = {'TNUserID': '9', 'UserInfo': {}}  # a row with nothing of its own yet

    def tearDown(self):
        self.tmp.cleanup()

    def test_stamina_recovers_one_point_an_interval_up_to_the_total(self):
        t0 = time.mktime(time.strptime('2026-01-01 10:00:00', '%Y-%m-%d %H:%M:%S'))
        p = player_state.profile(self.call)
        self.assertEqual((p['PhysicalPower'], p['TotalPhysicalPower'], p['PhyReEveryNeedTime']), (60, 60, 300))
        # (step, action, seconds after t0, stamina after, clock after)
        steps = [
            ('full: the first point spent starts the clock', ('spend', 5), 0, 55, '2026-01-01 10:00:00'),
            ('not a whole interval yet', ('recover', 0), 299, 55, '2026-01-01 10:00:00'),
            ('two intervals and a bit', ('recover', 0), 700, 57, '2026-01-01 10:10:00'),
            ('spent below full: the clock goes on', ('spend', 50), 800, 7, '2026-01-01 10:10:00'),
            ('never past the total', ('recover', 0), 100000, 60, '2026-01-01 14:35:00'),
            ('more than there is leaves none', ('spend', 90), 100001, 0, player_state.text_of(t0 + 100001)),
        ]
        for step, (action, amount), after, stamina, clock in steps:
            with self.subTest(step):
                if action == 'spend':
                    player_state.spend_stamina(self.call, amount, t0 + after)
                else:
                    player_state.recover_stamina(self.call, t0 + after)
                self.assertEqual((p['PhysicalPower'], p['PhyReRemainingTime']), (stamina, clock))

    def test_experience_follows_the_level_table_then_the_profile(self):
        p = player_state.profile(self.call)
        # (experience gained, level, experience, level-up)
        steps = [(99, 1, 99, 0), (1, 2, 0, 1), (160, 3, 0, 1), (0, 3, 0, 0), (-50, 3, 0, 0)]
        for gained, level, exp, raised in steps:
            with self.subTest(gained=gained):
                self.assertEqual(player_state.gain_exp(self.call, gained), raised)
                self.assertEqual((p['Level'], p['CurrentLevelExp']), (level, exp))
        # Past the table's last level the profile's need counts: level 3 keeps the need of 2 to 3.
        self.assertEqual(p['TotalPhysicalPower'], 64)
        self.assertEqual(player_state.gain_exp(self.call, p['UpgradeNeedExp']), 1)
        self.assertEqual(p['Level'], 4)


if __name__ == '__main__':
    unittest.main()

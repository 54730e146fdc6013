"""The stand-in server charges what the client's paid windows show, by the tables both read: an
equipment level's row, the point reset's price row, a merge's goods row and the day's price
ladders; what a window cannot show is refused with its reason, charging and changing nothing.

The handlers are asked in-process on the row the server keeps for sample player 10001, each step
on from the player the one before it left.
"""
import copy
import json
import unittest

from sample_player import SamplePlayerTest, load
from gameserver import registry  # noqa: E402  (on the path sample_player sets)


class PricedTest(SamplePlayerTest):
    """Sample player 10001 on a session of its own, with every symbol kind an equipment level asks."""

    # Only what each method itself does: no stamina regained between the requests it compares.
    run_before_method = False

    def setUp(self):
        super().setUp()
        self.row['UserData']['TNUserSymbol'] = [
            {'TNUserSymbolID': 's%d' % n, 'SymbolDefinitionID': n, 'Amount': 10} for n in range(1, 7)]
        # A first request brings the row to the shape the server keeps (the profile completed, the
        # equipment counter made); a refusal changes nothing else.
        self.assertEqual(self.ask('upgradeEquip', TNUserEquipmentID='none')['code'], 3)

    def fresh(self):
        """The sample player again, for the next case of a table."""
        self.doCleanups()
        self.setUp()

    def player(self):
        """What a call may change: the whole row the server keeps."""
        return copy.deepcopy(self.row)

    def purse(self):
        return self.row['UserInfo']['AntsCurrency'], self.row['UserInfo']['GameCurrency']

    def table(self, name):
        """The session's own copy of a definition table, to change for one test."""
        return self.session.fixtures.load('definitions/' + name)[name]

    def symbols(self):
        return {s['TNUserSymbolID']: s['Amount'] for s in self.row['UserData']['TNUserSymbol']}

    def item(self, key):
        return next(e for e in self.row['UserData']['TNUserEquipment'] if e['TNUserEquipmentID'] == key)

    def assertRefused(self, reply, text, before):
        self.assertEqual((reply['code'], reply['errMsg']), (3, text), reply)
        self.assertEqual(self.row, before, 'a refusal changed the player')


class EquipmentTest(PricedTest):

    def test_a_level_up_charges_the_gold_and_symbols_of_the_next_levels_row(self):
        """Item 202 is at level 1: level 2 asks 2500 gold and 4, 2, 1, 1, 1, 1 symbols of kinds 1
        to 6; level 3 4000 gold and 6, 3, 2, 2, 1, 1."""
        up = self.ask('upgradeEquip', TNUserEquipmentID='202')
        self.assertEqual(up['code'], 1, up)
        self.assertEqual(self.purse(), (85, 15400 - 2500))
        self.assertEqual(self.symbols(), {'s1': 6, 's2': 8, 's3': 9, 's4': 9, 's5': 9, 's6': 9})
        # The reply as the client reads it: the gold, the item, the stacks left and those spent.
        self.assertEqual(list(up['info']), ['GameCurrency', 'TNUserEquipment', 'DeleteTNUserSymbol', 'TNUserSymbol'])
        self.assertEqual(up['info']['GameCurrency'], 12900)
        self.assertEqual(up['info']['TNUserEquipment'], self.item('202'))
        self.assertEqual(self.item('202')['EquipLevel'], 2)
        self.assertEqual(up['info']['DeleteTNUserSymbol'], [])
        self.assertEqual(up['info']['TNUserSymbol'], self.row['UserData']['TNUserSymbol'])
        # A stack the level uses up is deleted.
        self.row['UserData']['TNUserSymbol'][0]['Amount'] = 6
        up = self.ask('upgradeEquip', TNUserEquipmentID='202')
        self.assertEqual(up['code'], 1, up)
        self.assertEqual((up['info']['DeleteTNUserSymbol'], len(up['info']['TNUserSymbol'])), (['s1'], 5))
        self.assertNotIn('s1', self.symbols())
        self.assertEqual(self.purse(), (85, 12900 - 4000))

    def test_a_level_up_the_player_cannot_pay_or_past_the_last_row_changes_nothing(self):
        cases = [
            # (item, change before, the reason the player reads)
            ('202', {'GameCurrency': 2499}, '金币不足：升级需要2500金币，现有2499金币'),
            ('202', {'symbol': ('s3', 0)}, '暮色符文不足：需要1个，现有0个'),
            ('202', {'symbol': ('s1', 3)}, '灰烬符文不足：需要4个，现有3个'),
            ('203', {'level': 6}, '装备已达最高等级'),
            ('999', {}, '没有找到这件装备'),
        ]
        for key, change, text in cases:
            with self.subTest(text=text):
                self.fresh()
                if 'GameCurrency' in change:
                    self.row['UserInfo']['GameCurrency'] = change['GameCurrency']
                if 'symbol' in change:
                    stack, amount = change['symbol']
                    next(s for s in self.row['UserData']['TNUserSymbol'] if s['TNUserSymbolID'] == stack)['Amount'] = amount
                if 'level' in change:
                    self.item(key)['EquipLevel'] = change['level']
                before = self.player()
                self.assertRefused(self.ask('upgradeEquip', TNUserEquipmentID=key), text, before)

    def test_a_point_reset_charges_the_price_row_in_the_currency_the_reset_window_shows(self):
        """The sample row (UIType 7) asks 50 with currency type 2, which the window shows as gold;
        type 1 it shows as diamonds. Each reset here follows a point distributed, which is free."""
        reset = self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0, Point=1)
        self.assertEqual(reset['code'], 1, reset)
        self.assertEqual(self.purse(), (85, 15350))
        self.assertEqual(reset['info']['TNUser'], {'GameCurrency': 15350, 'AntsCurrency': 85})
        row = next(r for r in self.table('TNPriceDefinition') if r['UIType'] == 7)
        row.update(CurrencyType=1, UnitPrice=30)
        self.assertEqual(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=2, Point=1)['code'], 1)
        self.assertEqual(self.purse(), (85, 15350))
        self.assertEqual(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0, Point=1)['code'], 1)
        self.assertEqual(self.purse(), (55, 15350))
        # Short of the price, or without a price the window can show: refused, nothing changed.
        for change, text in [({'UnitPrice': 56}, '钻石不足：重置需要56钻石，现有55钻石'),
                             ({'CurrencyType': 3}, '暂时无法重置属性点'),
                             ({'PurchaseTimes': 1}, '暂时无法重置属性点')]:
            with self.subTest(change=change):
                row.update(CurrencyType=1, UnitPrice=30, PurchaseTimes=0)
                self.assertEqual(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=2,
                                          Point=1)['code'], 1)
                row.update(change)
                before = self.player()
                self.assertRefused(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0,
                                            Point=1), text, before)

    def test_a_merge_of_goods_pieces_charges_the_pieces_and_gold_the_compose_window_shows(self):
        """Remould pieces of 1101 (ten and 500 gold an item), gene pieces of 1303 and magic pieces of
        5001 (ten and no gold: windows 98 and 95 merge them and show no gold), as the goods rows
        give them."""
        storage = self.row['UserData']['TNStorage']
        storage.append({'TNStorageID': 'M1', 'GoodsType': 16, 'GoodsID': 5001, 'Amount': 25})
        remould = self.ask('pieceMergeGoods', TNStorageID='1507')
        self.assertEqual(remould['code'], 1, remould)
        self.assertEqual(remould['info']['TNUser'], {'GameCurrency': 14900, 'AntsCurrency': 85})
        self.assertEqual([(s['GoodsType'], s['GoodsID'], s['Amount']) for s in remould['info']['Goods']['TNStorage']],
                         [(11, 1101, 1), (12, 1101, 2)])
        gene = self.ask('pieceMergeGoods', TNStorageID='1504')
        self.assertEqual(gene['code'], 1, gene)
        self.assertEqual(gene['info']['TNUser'], {'GameCurrency': 14900, 'AntsCurrency': 85})
        self.assertEqual([(s['GoodsType'], s['GoodsID'], s['Amount']) for s in gene['info']['Goods']['TNStorage']],
                         [(13, 1303, 1), (14, 1303, 2)])
        magic = self.ask('pieceMergeGoods', TNStorageID='M1')
        self.assertEqual(magic['code'], 1, magic)
        self.assertEqual(self.purse(), (85, 14900))
        made = magic['info']['Goods']['TNUserEquipment']
        self.assertEqual([(e['GoodsID'], e['EquipLevel']) for e in made], [(5001, 0)])
        self.assertEqual((magic['info']['DeleteGoods'], magic['info']['Goods']['TNStorage']),
                         ('', [{'TNStorageID': 'M1', 'GoodsType': 16, 'GoodsID': 5001, 'Amount': 15}]))
        self.assertEqual(self.item(made[0]['TNUserEquipmentID']), made[0])
        # The last ten pieces go with their stack.
        self.row['UserInfo']['GameCurrency'] = 0
        next(s for s in storage if s['TNStorageID'] == 'M1')['Amount'] = 10
        last = self.ask('pieceMergeGoods', TNStorageID='M1')
        self.assertEqual((last['code'], last['info']['DeleteGoods'], last['info']['Goods']['TNStorage']), (1, 'M1', []))
        self.assertEqual(self.purse(), (85, 0))
        # Too few pieces, or too little gold for the pieces held: nothing is spent.
        storage.append({'TNStorageID': 'M2', 'GoodsType': 16, 'GoodsID': 5001, 'Amount': 9})
        storage.append({'TNStorageID': 'M3', 'GoodsType': 12, 'GoodsID': 1101, 'Amount': 10})
        for key, gold, text in [('M2', 5000, '碎片不足：需要10个，现有9个'),
                                ('1505', 5000, '碎片不足：需要10个，现有4个'),
                                ('M3', 499, '金币不足：合成需要500金币，现有499金币')]:
            with self.subTest(key=key):
                self.row['UserInfo']['GameCurrency'] = gold
                before = self.player()
                self.assertRefused(self.ask('pieceMergeGoods', TNStorageID=key), text, before)


class EquipmentPointsTest(PricedTest):
    """An item holds the points the detail window counts and window 97 shows as what a reset gives
    back: its level times the PointPerLevel of its colour step, plus its goods' GoodsEffect; free
    (TotalCredit) or distributed one point a press. Every sample item holds them, a level-up adds
    what its new level gives, and a reset frees them all."""

    def counted(self, item):
        """The detail window's count for the reset window."""
        level = item['EquipLevel']
        step = 7 if level > 20 else level // 3 + 1
        prop = next((r for r in self.table('EquipPropDefinition') if r['EquipColor'] == step), None)
        goods = next((r for r in self.table('GoodsDefinition') if r['GoodsID'] == item['GoodsID']), None)
        return (level * prop['PointPerLevel'] if prop and level > 0 else 0) + (goods['GoodsEffect'] if goods else 0)

    STATS = ('HP', 'Attack', 'Defense', 'Restore', 'Skill')

    def test_every_sample_item_holds_what_its_level_and_goods_give_in_whole_points(self):
        items = []
        for user in load('users'):
            items += [('user %s' % user['TNUserID'], e) for e in user.get('UserData', {}).get('TNUserEquipment', [])]
        items += [('star box', e) for e in load('worldmap/userGainInstanceStarBoxAward')['info']['TNUserEquipment']]
        for n, draw in enumerate(load('userLottery')):
            items += [('lottery draw %d' % n, e) for e in draw['info']['Goods'].get('TNUserEquipment', [])]
        self.assertGreater(len(items), 6)
        for where, item in items:
            with self.subTest(where=where, item=item['TNUserEquipmentID']):
                values = [item['TotalCredit']] + [item[s] for s in self.STATS]
                self.assertTrue(all(float(v).is_integer() for v in values), item)
                self.assertEqual(sum(values), self.counted(item))
                self.assertGreater(sum(item[s] for s in self.STATS), 0, 'a reset of it would change nothing')

    def test_a_reset_frees_every_point_the_window_counts(self):
        for key in ('201', '202', '203'):
            with self.subTest(item=key):
                counted = self.counted(self.item(key))
                reset = self.ask('distributionResetEquipPoint', TNUserEquipmentID=key, PointType=0, Point=1)
                self.assertEqual(reset['code'], 1, reset)
                self.assertEqual([reset['info']['TNUserEquipment'][s] for s in ('TotalCredit',) + self.STATS],
                                 [counted, 0, 0, 0, 0, 0])
                self.assertEqual(reset['info']['TNUserEquipment'], self.item(key))

    def test_a_reset_of_an_item_with_no_point_on_its_stats_is_refused_charging_nothing(self):
        """The second reset in a row would give nothing back."""
        first = self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0, Point=1)
        self.assertEqual(first['code'], 1, first)
        before = self.player()
        self.assertRefused(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0, Point=1),
                           '没有已分配的属性点，无需重置', before)

    def test_a_new_item_and_a_level_up_keep_the_count(self):
        """Item 203 is at level 4 (12 points); level 5 gives 15, level 6, the next colour step, 24.
        A goods row with an effect gives a new item those points free."""
        self.row['UserInfo']['GameCurrency'] = 20000
        for stack in self.row['UserData']['TNUserSymbol']:
            stack['Amount'] = 50
        for level, points in ((5, 15), (6, 24)):
            up = self.ask('upgradeEquip', TNUserEquipmentID='203')
            self.assertEqual(up['code'], 1, up)
            item = self.item('203')
            self.assertEqual((item['EquipLevel'], item['TotalCredit'] + sum(item[s] for s in self.STATS)),
                             (level, points))
        next(r for r in self.table('GoodsDefinition') if r['GoodsID'] == 5001)['GoodsEffect'] = 4
        self.row['UserData']['TNStorage'].append({'TNStorageID': 'M1', 'GoodsType': 16, 'GoodsID': 5001, 'Amount': 10})
        made = self.ask('pieceMergeGoods', TNStorageID='M1')['info']['Goods']['TNUserEquipment'][0]
        self.assertEqual((made['EquipLevel'], made['TotalCredit']), (0, 4))

    def test_a_reset_that_would_lose_points_is_refused_charging_nothing(self):
        cases = [
            # (item members changed, the reason the player reads)
            # Points a level-up of an earlier rule gave, more than the window counts.
            ({'TotalCredit': 450}, '这件装备的属性点有误，暂时无法重置'),
            # A fraction no press makes.
            ({'TotalCredit': 0, 'Attack': 2.75, 'Restore': 1.25}, '这件装备的属性点有误，暂时无法重置'),
            ({'HP': 'three'}, '这件装备的属性点有误，暂时无法重置'),
        ]
        for change, text in cases:
            with self.subTest(change=change):
                self.fresh()
                self.item('201').update(change)
                before = self.player()
                self.assertRefused(self.ask('distributionResetEquipPoint', TNUserEquipmentID='201', PointType=0,
                                            Point=1), text, before)


class ResearchTest(PricedTest):
    """The research lab (window 71): the type 1 row whose Effect is the player's move duration is
    the level shown, the next row's Cost the price and its Effect the new move duration, in the
    seconds the battles read (a drag lasts 5 s below 6, else the move duration)."""

    def rows(self):
        return sorted((r for r in self.table('ResearchDefinition') if r['ResearchType'] == 1), key=lambda r: r['Level'])

    def ask_as(self, user, method, device='', **members):
        param = dict({'TNUserID': user}, **members) if user else members
        call = registry.Call(self.session, method, json.dumps(param, separators=(',', ':')), param, user, device)
        reply = registry.find(method)(call)
        reply.pop(registry.LOG_DETAIL, None)
        return reply

    def test_an_upgrade_charges_the_next_rows_cost_and_gives_its_move_duration(self):
        cases = [
            # (move duration, player level, gold) and the move duration and gold after, or the reason
            ((5, 12, 15400), (6, 14400)),
            ((7, 12, 15400), (8, 12400)),
            ((9, 40, 15400), '研究已达最高等级'),
            ((8, 12, 15400), '玩家等级不足：需要20级'),
            ((5, 12, 999), '金币不足'),
            # Values no row has (an earlier unit among them) name no level and no price.
            ((4, 12, 15400), '现在的研究等级不明，无法研究'),
            ((65, 12, 15400), '现在的研究等级不明，无法研究'),
        ]
        for (duration, level, gold), expected in cases:
            with self.subTest(duration=duration, level=level, gold=gold):
                self.fresh()
                self.row['UserInfo'].update(MoveDuration=duration, Level=level, GameCurrency=gold)
                before = self.player()
                reply = self.ask('upgradeResearch', ResearchType=1)
                if isinstance(expected, str):
                    self.assertRefused(reply, expected, before)
                    continue
                self.assertEqual(reply['code'], 1, reply)
                self.assertEqual((reply['info']['MoveDuration'], reply['info']['GameCurrency']), expected)
                self.assertEqual((self.row['UserInfo']['MoveDuration'], self.row['UserInfo']['GameCurrency']), expected)

    def test_every_sample_player_and_a_new_account_start_at_a_level_the_battles_give(self):
        rows = self.rows()
        # The window shows a level's Effect as seconds; a battle drags 5 s below 6, else that many.
        self.assertEqual([r['Effect'] for r in rows if (r['Effect'] if r['Effect'] >= 6 else 5) != r['Effect']], [])
        new = self.ask_as('', 'initializeUserByDeviceID', device='RESEARCH-DEV', DeviceID='RESEARCH-DEV')
        self.assertEqual(new['code'], 1, new)
        players = [u['TNUserID'] for u in load('users')] + [new['info']['TNUserID']]
        for user in players:
            with self.subTest(user=user):
                profile = self.ask_as(user, 'getUserInfo')['info']
                current = [r for r in rows if r['Effect'] == profile['MoveDuration']]
                self.assertEqual(len(current), 1, profile['MoveDuration'])
                following = next(r for r in rows if r['Level'] == current[0]['Level'] + 1)
                reply = self.ask_as(user, 'upgradeResearch', ResearchType=1)
                after = self.ask_as(user, 'getUserInfo')['info']
                if profile['Level'] < following['UserLevelRequired']:
                    self.assertEqual((reply['code'], reply['errMsg']),
                                     (3, '玩家等级不足：需要%d级' % following['UserLevelRequired']), reply)
                    self.assertEqual(after, profile)
                    continue
                self.assertEqual(reply['code'], 1, reply)
                self.assertEqual((after['MoveDuration'], after['GameCurrency']),
                                 (following['Effect'], profile['GameCurrency'] - following['Cost']))


class SampleMergeTest(unittest.TestCase):
    def test_what_windows_without_a_gold_figure_merge_costs_no_gold(self):
        """Gene pieces (14) and magic pieces (16) are merged in windows 98 and 95 too, which show
        the pieces and no gold; their goods rows (genes 13, equipment 15) cost no gold, so no window
        charges gold it does not show."""
        rows = load('definitions/GoodsDefinition')['GoodsDefinition']
        costly = [(r['GoodsID'], r['MergerCost']) for r in rows if r['GoodsType'] in (13, 15) and r['MergerCost']]
        self.assertEqual(costly, [])


class LadderTest(PricedTest):
    """Purchases a day has a ladder for: the rung the window shows is the one charged."""

    # (method, operation and benefit type, the member the goods land in, refusal past the ladder)
    LADDERS = [
        ('buyGameCurrency', 12, 'GameCurrency', '暂时无法购买金币'),
        ('buyPhysical', 11, 'PhysicalPower', '暂时无法购买体力'),
        ('refreshShop', 14, None, '暂时无法刷新商店'),
    ]

    def setUp(self):
        super().setUp()
        # The store's list read first, as the store window does: the day's counts are kept beside it.
        self.assertEqual(self.ask('getShopInfo')['code'], 1)

    def buy(self, method):
        return self.ask(method) if method == 'refreshShop' else self.ask(method, Num=1)

    def rungs(self, kind):
        return {r['PurchaseTimes']: r for r in self.table('TNPriceDefinition') if r['UIType'] == kind}

    def limit(self, kind, vip):
        return next(r['BenefitAmount'] for r in self.table('VIPBenefitDefinition')
                    if r['VIPLevel'] == vip and r['BenefitType'] == kind)

    def test_each_purchase_of_the_day_is_charged_its_own_rung_up_to_the_days_limit(self):
        for method, kind, member, _ in self.LADDERS:
            for vip in (1, 15):
                with self.subTest(method=method, vip=vip):
                    self.fresh()
                    self.row['UserInfo'].update(VIPLevel=vip, AntsCurrency=100000)
                    rungs, limit = self.rungs(kind), self.limit(kind, vip)
                    for times in range(1, limit + 1):
                        diamonds = self.row['UserInfo']['AntsCurrency']
                        got = self.row['UserInfo'].get(member, 0) if member else 0
                        reply = self.buy(method)
                        self.assertEqual(reply['code'], 1, (times, reply))
                        self.assertEqual(diamonds - self.row['UserInfo']['AntsCurrency'], rungs[times]['UnitPrice'],
                                         'purchase %d' % times)
                        if member:
                            self.assertEqual(self.row['UserInfo'][member] - got, rungs[times]['Effect'])
                        self.assertEqual(reply['info']['TNUserOperationRec'][0]['Amount'], times)
                    # Past the day's limit: refused, charging nothing.
                    before = self.player()
                    reply = self.buy(method)
                    self.assertEqual(reply['code'], 2, reply)
                    self.assertEqual(self.row, before)

    def test_a_purchase_short_of_its_rung_or_without_one_is_refused_and_charges_nothing(self):
        for method, kind, _, text in self.LADDERS:
            with self.subTest(method=method):
                self.fresh()
                # One diamond short of the first rung.
                self.row['UserInfo'].update(VIPLevel=15, AntsCurrency=self.rungs(kind)[1]['UnitPrice'] - 1)
                before = self.player()
                reply = self.buy(method)
                self.assertEqual((reply['code'], reply['errMsg']), (4, '钻石不足'), reply)
                self.assertEqual(self.row, before)
                self.row['UserInfo']['AntsCurrency'] = 100000
                self.assertEqual(self.buy(method)['code'], 1)
                # The table stops after the first rung.
                table = self.table('TNPriceDefinition')
                table[:] = [r for r in table if r['UIType'] != kind or r['PurchaseTimes'] == 1]
                before = self.player()
                reply = self.buy(method)
                self.assertEqual((reply['code'], reply['errMsg']), (3, text), reply)
                self.assertEqual(self.row, before)

    def test_a_team_slot_is_charged_its_rung_in_diamonds_as_the_slot_window_shows(self):
        """The player holds two teams: the third costs the row of PurchaseTimes 3, whatever its
        currency type."""
        self.row['UserInfo']['AntsCurrency'] = 1000
        for row in self.rungs(16).values():
            row['CurrencyType'] = 1
        slot = self.ask('createCardTeam')
        self.assertEqual(slot['code'], 1, slot)
        self.assertEqual(self.purse(), (1000 - self.rungs(16)[3]['UnitPrice'], 15400))
        self.row['UserInfo']['AntsCurrency'] = self.rungs(16)[4]['UnitPrice'] - 1
        before = self.player()
        reply = self.ask('createCardTeam')
        self.assertEqual(reply['code'], 2, reply)
        self.assertEqual(self.row, before)


class SkillReplacementTest(PricedTest):
    """The skill card replacement of window 86: the day's count within VIP benefit 13, the rung of
    UIType 13 in its currency, one card of the stack taken and, with the chance of VIP benefit 21,
    one of the target skill given. Sample player 10001 (VIP 1: three a day) holds stack 501, two
    cards of skill 1; the sample rungs ask 1,000, 2,000 and 3,000 gold."""

    def setUp(self):
        super().setUp()
        # Skills 1 and 5 are cards; the player's rate is 100 unless a case says otherwise.
        skills = self.table('SkillDefinition')
        if not any(r['SkillDefinitionID'] == 5 for r in skills):
            skills.append({'SkillDefinitionID': 5, 'SkillName': '石墙', 'SkillCategory': 1})
        self.rate(100)

    def rate(self, percent):
        for row in self.table('VIPBenefitDefinition'):
            if row['BenefitType'] == 21:
                row['BenefitAmount'] = percent

    def stacks(self):
        return {s['TNUserSkillCardsID']: (s['SkillDefinitionID'], s['Amount'])
                for s in self.row['UserData']['TNUserSkillCards']}

    def replace(self, key='501', skill=5):
        return self.ask('skillReplacement', TNUserSkillCardsID=key, SkillDefinitionID=skill)

    def test_each_replacement_of_the_day_is_charged_its_rung_and_trades_a_card(self):
        first = self.replace()
        self.assertEqual(first['code'], 1, first)
        self.assertEqual(self.purse(), (85, 15400 - 1000))
        new_key = next(k for k, (skill, _) in self.stacks().items() if skill == 5)
        self.assertEqual(self.stacks(), {'501': (1, 1), new_key: (5, 1)})
        # The reply as the client parses it: the purse, the gained skill, the stacks changed and
        # the day's operation record, as the player's file holds them.
        info = first['info']
        self.assertEqual((info['Flag'], info['AntsCurrency'], info['GameCurrency'], info['GainSkillDefinitionID'],
                          info['DeleteGoods']), (True, 85, 14400, 5, ''))
        self.assertEqual(info['TNUserSkillCards'], self.row['UserData']['TNUserSkillCards'])
        self.assertEqual((info['TNUserOperationRec']['OperationType'], info['TNUserOperationRec']['Amount']), (13, 1))
        self.assertIn(info['TNUserOperationRec'], self.row['UserData']['TNUserOperationRec'])
        # The second card of the stack: the stack is deleted, the card joins the stack of skill 5.
        second = self.replace()
        self.assertEqual(second['code'], 1, second)
        self.assertEqual(self.purse(), (85, 14400 - 2000))
        self.assertEqual((second['info']['DeleteGoods'], second['info']['TNUserSkillCards']),
                         ('501', [{'TNUserSkillCardsID': new_key, 'SkillDefinitionID': 5, 'Amount': 2}]))
        self.assertEqual(self.stacks(), {new_key: (5, 2)})
        # A card offered for its own skill would change nothing: refused before the charge, and
        # not counted.
        before = self.player()
        same = self.replace(new_key, 5)
        self.assertEqual((same['code'], same['errMsg']), (5, '请选择另一个技能作为替换目标'), same)
        self.assertEqual(self.row, before)
        third = self.replace(new_key, 1)
        self.assertEqual((third['code'], third['info']['DeleteGoods'], third['info']['GainSkillDefinitionID']),
                         (1, '', 1), third)
        self.assertEqual(sorted(self.stacks().values()), [(1, 1), (5, 1)])
        self.assertEqual(self.purse(), (85, 12400 - 3000))
        # The day's three are used up: refused, charging nothing.
        before = self.player()
        reply = self.replace(new_key, 1)
        self.assertEqual((reply['code'], reply['errMsg']), (3, '今天的替换次数已经用完了'), reply)
        self.assertEqual(self.row, before)

    def test_every_sample_card_is_offered_a_skill_other_than_its_own(self):
        """Window 86 lists the cards and the targets of category 1; a sample card whose only target
        were its own skill could be replaced only into nothing new."""
        skills = {r['SkillDefinitionID']: r for r in load('definitions/SkillDefinition')['SkillDefinition']}
        targets = {skill for skill, row in skills.items() if row['SkillCategory'] == 1}
        stacks = [(user['TNUserID'], stack) for user in load('users')
                  for stack in user.get('UserData', {}).get('TNUserSkillCards', [])]
        self.assertGreater(len(stacks), 0)
        for user, stack in stacks:
            with self.subTest(user=user, stack=stack['TNUserSkillCardsID']):
                self.assertIn(stack['SkillDefinitionID'], targets, 'the window lists the card')
                self.assertTrue(targets - {stack['SkillDefinitionID']}, 'another target')

    def test_a_failed_replacement_still_costs_the_card_and_the_rung(self):
        self.rate(0)
        reply = self.replace()
        self.assertEqual(reply['code'], 1, reply)
        info = reply['info']
        self.assertEqual((info['Flag'], info['GainSkillDefinitionID'], info['TNUserSkillCards']),
                         (False, 0, [{'TNUserSkillCardsID': '501', 'SkillDefinitionID': 1, 'Amount': 1}]))
        self.assertEqual(self.stacks(), {'501': (1, 1)})
        self.assertEqual(self.purse(), (85, 14400))

    def test_the_chance_follows_the_players_vip_benefit_and_the_servers_seed(self):
        """At 50 of 100 some replacements take and some do not; the same seed draws the same."""
        self.rate(50)
        outcomes = []
        for _ in range(2):
            self.fresh()
            self.rate(50)
            self.row['UserInfo'].update(VIPLevel=15, GameCurrency=100000)
            self.row['UserData']['TNUserSkillCards'][0]['Amount'] = 10
            outcomes.append([self.replace()['info']['Flag'] for _ in range(10)])
        self.assertEqual(outcomes[0], outcomes[1])
        self.assertEqual(set(outcomes[0]), {True, False})

    def test_what_the_player_cannot_do_is_refused_with_its_reason_charging_nothing(self):
        cases = [
            # (change before, stack, target, code, the reason the player reads)
            ({}, 'none', 5, 2, '没有找到这张技能卡'),
            ({}, '501', 77, 2, '这个技能不存在，无法替换'),
            ({}, '501', 1, 5, '请选择另一个技能作为替换目标'),
            ({'GameCurrency': 999}, '501', 5, 4, '金币不足：替换需要1000金币，现有999金币'),
            ({'diamonds': True, 'AntsCurrency': 9}, '501', 5, 4, '钻石不足：替换需要10钻石，现有9钻石'),
            ({'no rung': True}, '501', 5, 3, '暂时无法替换技能卡'),
            ({'VIPLevel': 99}, '501', 5, 3, '今天的替换次数已经用完了'),
        ]
        for change, key, skill, code, text in cases:
            with self.subTest(text=text):
                self.fresh()
                for member in ('GameCurrency', 'AntsCurrency', 'VIPLevel'):
                    if member in change:
                        self.row['UserInfo'][member] = change[member]
                rungs = [r for r in self.table('TNPriceDefinition') if r['UIType'] == 13]
                if change.get('diamonds'):
                    rungs[0].update(CurrencyType=1, UnitPrice=10)
                if change.get('no rung'):
                    rungs[0]['CurrencyType'] = 3
                before = self.player()
                reply = self.replace(key, skill)
                self.assertEqual((reply['code'], reply['errMsg']), (code, text), reply)
                self.assertEqual(self.row, before, 'a refusal changed the player')

    def test_a_fixture_from_a_tests_folder_is_served_as_it_stands(self):
        self.serve_as_a_tests_folder('skillReplacement')
        before = self.player()
        self.assertEqual(self.replace('k1', 1), load('skillReplacement'))
        self.assertEqual(self.row, before)
        # A script changes nothing, but the player's own card into its own skill is still refused.
        self.assertEqual(self.replace('501', 1)['code'], 5)


class SampleLadderTest(unittest.TestCase):
    """The sample price table has a rung for every purchase the sample tables allow a day."""

    def test_every_ladder_covers_the_highest_limit_its_benefit_allows(self):
        prices = load('definitions/TNPriceDefinition')['TNPriceDefinition']
        benefits = load('definitions/VIPBenefitDefinition')['VIPBenefitDefinition']
        levels = load('definitions/LevelDefinition')['LevelDefinition']
        # Stamina, gold, skill card replacement and store refresh: a VIP benefit of the same type.
        limits = {kind: range(1, max(b['BenefitAmount'] for b in benefits if b['BenefitType'] == kind) + 1)
                  for kind in (11, 12, 13, 14)}
        # Team slots: from the second team (every account starts with one) to the most a level allows.
        limits[16] = range(2, max(level['NumOfTeam'] for level in levels) + 1)
        for kind, needed in limits.items():
            with self.subTest(kind=kind):
                held = sorted(r['PurchaseTimes'] for r in prices if r['UIType'] == kind)
                self.assertEqual([t for t in needed if t not in held], [], 'rungs missing')
                self.assertEqual(len(held), len(set(held)), 'a rung twice')


if __name__ == '__main__':
    unittest.main()

"""The stand-in server started with a players folder keeps its main session's players between
runs: every change is on disk when its reply goes out, a write that fails changes nothing, and a
damaged file is set aside. Each test runs the server in-process on a folder of its own and
"restarts" it by starting a new server on the same folder.
"""
import base64
import contextlib
import hashlib
import http.client
import io
import json
import os
import sys
import tempfile
import threading
import unittest
from unittest import mock

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server'))

from gameserver import handlers, players, publisher  # noqa: E402
from gameserver.httpd import GameServer  # noqa: E402
from gameserver.session import NOT_KEPT_TEXT, Log  # noqa: E402
import test_player_state as ps  # noqa: E402


class KeptPlayersTest(unittest.TestCase):
    # The request helpers of the player-state tests, on this test's own server.
    request = ps.PlayerStateTest.request
    control = ps.PlayerStateTest.control
    ask = ps.PlayerStateTest.ask
    sign_up = ps.PlayerStateTest.sign_up
    profile = ps.PlayerStateTest.profile
    data = ps.PlayerStateTest.data
    pay = ps.PlayerStateTest.pay
    book = ps.PlayerStateTest.book

    def setUp(self):
        handlers.load_all()
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, 'players')
        self.user, self.key, self.device = '10001', ps.SAMPLE_KEY, 'TARNELS-DEV-0001'
        self.server = None
        self.start()

    def tearDown(self):
        self.stop()
        self.tmp.cleanup()

    def start(self):
        """A server on the folder, as tools/run.sh starts one; what it said on standard error."""
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            self.server = GameServer(0, ps.DATA, Log(os.path.join(self.tmp.name, 'log.jsonl')), 0,
                                     players.KeptUsers(players.PlayerStore(self.folder)))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.port = self.server.port
        return errors.getvalue()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def restart(self):
        self.stop()
        return self.start()

    def on_disk(self, user_id):
        with open(os.path.join(self.folder, user_id + '.json'), encoding='utf-8') as f:
            return json.load(f)

    def served(self, user_id):
        return next(r for r in self.control('users')[1]['users'] if r['TNUserID'] == user_id)

    def test_wins_claims_and_a_new_account_last_through_a_restart(self):
        claim = self.ask('userGetEmailReward', {'TNUserID': '10001', 'TNUserEmailID': '5001'})
        self.assertEqual(claim['code'], 1, claim)
        gold = self.ask('buyGameCurrency', {'TNUserID': '10001', 'Num': 1})
        self.assertEqual(gold['code'], 1, gold)
        sample = (self.profile(), self.data())
        self.sign_up('NEW-DEVICE-1')
        won = self.ask('syncUserInstancePassedAwardData', {
            'TNUserID': self.user, 'SyncFlag': 2, 'DeviceID': self.device,
            'TNInstanceSyncData': [ps.record('101-1', gold=300, stars=2)]})
        self.assertEqual(won['code'], 1, won)
        new_player = (self.user, self.key, self.profile(), self.data())
        self.assertEqual(sorted(os.listdir(self.folder)), ['10001.json', new_player[0] + '.json'])

        self.assertEqual(self.restart(), '')
        self.assertEqual((self.profile(), self.data()), new_player[2:])
        self.user, self.key, self.device = '10001', ps.SAMPLE_KEY, 'TARNELS-DEV-0001'
        self.assertEqual((self.profile(), self.data()), sample)
        # The claimed mail stays claimed: not in the mailbox, and not claimable again.
        box = self.ask('getEmailInfo', {'TNUserID': '10001'})
        self.assertNotIn('5001', [m['TNUserEmailID'] for m in box['info']['TNUserEmail']])
        self.assertEqual(self.ask('userGetEmailReward', {'TNUserID': '10001', 'TNUserEmailID': '5001'})['code'], 2)
        self.assertEqual(self.profile()['GameCurrency'], sample[0]['GameCurrency'])
        # The same device signs in to the account it made before.
        self.user, self.key = '', ''
        self.device = 'NEW-DEVICE-1'
        again = self.ask('initializeUserByDeviceID', {'DeviceID': 'NEW-DEVICE-1'})
        self.assertEqual((again['info']['Flag'], again['info']['TNUserID']), (2, new_player[0]))

    def test_a_top_up_after_a_restart_is_credited_under_an_order_of_its_own(self):
        first = self.pay('105-01')
        self.assertEqual(self.book(first, polls=3)['AntsCurrency'], 85 + 60)
        # A server started again is a new process: its order ids start afresh from the clock.
        with mock.patch.object(publisher, '_last_order_ms', [0]):
            self.assertEqual(self.restart(), '')
            second = self.pay('105-01')
            self.assertNotEqual(first, second)
            self.assertEqual(self.book(second, polls=3)['AntsCurrency'], 85 + 120)
            # The first order, asked again after the restart, adds nothing.
            self.assertEqual(self.book(first)['AntsCurrency'], 85 + 120)
        self.assertEqual(self.on_disk('10001')['UserInfo']['AntsCurrency'], 85 + 120)

    def test_a_write_that_fails_changes_nothing_and_the_player_is_told(self):
        self.assertEqual(self.ask('buyGameCurrency', {'TNUserID': '10001', 'Num': 1})['code'], 1)
        before = (self.profile(), self.data())
        disk = self.on_disk('10001')
        with mock.patch('gameserver.players.os.replace', side_effect=OSError(28, 'No space left on device')):
            with contextlib.redirect_stderr(io.StringIO()) as errors:
                refused = self.ask('buyGameCurrency', {'TNUserID': '10001', 'Num': 1})
                # An award's goods are not given either, and its mail stays to be claimed.
                claim = self.ask('userGetEmailReward', {'TNUserID': '10001', 'TNUserEmailID': '5001'})
                # A new account that cannot be written is not made either.
                self.user, self.key, self.device = '', '', 'NEW-DEVICE-2'
                signed = self.ask('initializeUserByDeviceID', {'DeviceID': 'NEW-DEVICE-2'})
        self.assertEqual((refused['code'], refused['errMsg']), (-1, NOT_KEPT_TEXT))
        self.assertEqual((claim['code'], claim['errMsg']), (-1, NOT_KEPT_TEXT))
        self.assertEqual((signed['code'], signed['errMsg']), (-1, NOT_KEPT_TEXT))
        self.assertIn('player 10001 could not be kept', errors.getvalue())
        self.user, self.key, self.device = '10001', ps.SAMPLE_KEY, 'TARNELS-DEV-0001'
        self.assertEqual((self.profile(), self.data()), before)
        self.assertEqual(self.on_disk('10001'), disk)
        self.assertEqual(self.served('10001'), disk)
        self.assertEqual(sorted(os.listdir(self.folder)), ['10001.json'], 'no temporary file is left')
        self.assertEqual(self.restart(), '')
        self.assertEqual((self.profile(), self.data()), before)
        self.assertEqual(self.ask('userGetEmailReward', {'TNUserID': '10001', 'TNUserEmailID': '5001'})['code'], 1)

    def test_a_damaged_file_is_set_aside_and_its_player_starts_from_the_sample(self):
        sample = (self.profile(), self.data())
        self.assertEqual(self.ask('buyGameCurrency', {'TNUserID': '10001', 'Num': 1})['code'], 1)
        self.stop()
        cases = [('cut short', '{"TNUserID": "10001", "UserInfo": {'),
                 ('not its account', json.dumps({'TNUserID': '10020', 'UserInfo': {}, 'UserData': {}})),
                 ('not a row', '[1, 2, 3]')]
        for n, (name, text) in enumerate(cases, 1):
            with self.subTest(name):
                with open(os.path.join(self.folder, '10001.json'), 'w', encoding='utf-8') as f:
                    f.write(text)
                message = self.start()
                aside = '10001.json.damaged' + ('' if n == 1 else '.%d' % n)
                self.assertIn('10001.json is damaged', message)
                self.assertIn(aside, message)
                with open(os.path.join(self.folder, aside), encoding='utf-8') as f:
                    self.assertEqual(f.read(), text, 'the damaged file is kept as it was')
                self.assertEqual((self.profile(), self.data()), sample)
                self.stop()

    def test_a_file_written_by_the_earlier_server_still_serves_its_player(self):
        """A new account's file as the server wrote it before every award went into the records:
        no user number or name, a hero bought as a bare card, the equipment and storage methods'
        own copies beside the records, the month card's log beside them too."""
        self.stop()
        old = {'TNUserID': '20001', 'EncryptionKey': 'OLDKEY', 'DeviceIDs': ['OLD-DEVICE'], 'Accounts': [],
               'ProfileComplete': True,
               'UserInfo': {'UserName': '', 'UserID': 0, 'Level': 1, 'CurrentLevelExp': 0, 'UpgradeNeedExp': 100,
                            'AntsCurrency': 5, 'GameCurrency': 800, 'PhysicalPower': 60, 'TotalPhysicalPower': 60,
                            'PhyReEveryNeedTime': 300, 'PhyReRemainingTime': '', 'CreateTime': '2026-01-01 10:00:00'},
               'UserData': {'TNUserHeroCards': [{'TNUserHeroCardsID': '20001_buy1', 'HeroDefinitionID': 1301,
                                                 'HeroFlag': 1}],
                            'TNUserEquipment': [], 'TNStorage': [{'TNStorageID': 's1', 'GoodsType': 11, 'GoodsID': 1,
                                                                  'Amount': 3}],
                            'Monthcard_log': []},
               # The equipment methods' copy: one stack spent down, an item merged from pieces.
               'TeamEquipment': {'equipment': {'m1': {'TNUserEquipmentID': 'm1', 'GoodsID': 5001, 'EquipLevel': 0}},
                                 'storage': {'s1': {'TNStorageID': 's1', 'GoodsType': 11, 'GoodsID': 1, 'Amount': 1}},
                                 'symbols': {}, 'next': 2},
               'Monthcard_log': {'TNUserID': '20001', 'MonthCardExpiredTime': '2026-01-31 23:59:59',
                                 'LastPickupTime1': '', 'MonthCardExpiredTime2': '', 'LastPickupTime2': ''}}
        os.makedirs(self.folder, exist_ok=True)
        with open(os.path.join(self.folder, '20001.json'), 'w', encoding='utf-8') as f:
            json.dump(old, f)
        self.assertEqual(self.start(), '', 'the file is read, not set aside')
        self.user, self.key, self.device = '20001', 'OLDKEY', 'OLD-DEVICE'
        profile, data = self.profile(), self.data()
        self.assertEqual((profile['UserID'], profile['UserName'], profile['GameCurrency']), (20001, '指挥官20001', 800))
        card = data['TNUserHeroCards'][0]
        hero = next(h for h in ps.SampleDataTest.load('definitions/HeroDefinition')['HeroDefinition']
                    if h['HeroDefinitionID'] == 1301)
        self.assertEqual((card['TNUserHeroCardsID'], card['CardLevel'], card['HP'], card['Stars']),
                         ('20001_buy1', 1, int(hero['BaseHP']), hero['MinStars']))
        self.assertNotIn('HeroFlag', card)
        self.assertEqual([(e['TNUserEquipmentID'], e['GoodsID']) for e in data['TNUserEquipment']], [('m1', 5001)])
        self.assertEqual([(s['TNStorageID'], s['Amount']) for s in data['TNStorage']], [('s1', 1)])
        self.assertEqual(data['Monthcard_log'][0]['MonthCardExpiredTime'], '2026-01-31 23:59:59')
        # Kept in the new shape: the copies are folded into the records.
        self.assertEqual(self.on_disk('20001')['TeamEquipment'], {'next': 2})
        self.assertNotIn('Monthcard_log', self.on_disk('20001'))
        # The next account the server makes comes after it.
        self.sign_up('NEW-DEVICE-3')
        self.assertEqual(self.user, '20002')

    def channel_login(self):
        """The channel store's user 70001 signs in as the desktop's stand-in does: the publisher's
        login check, then the game's login with its verified session; the user id answered."""
        key = publisher.APP_KEY
        sign = hashlib.md5(('1' + '7988' + '143' + '' + key).encode()).hexdigest()
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            c.request('GET', '/login?channel=1&appid=7988&gameid=143&uid=&name=&sessionid=s&extra=&extra2=&sign='
                      + sign)
            verified = json.loads(c.getresponse().read())
        finally:
            c.close()
        session = base64.b64encode(json.dumps({k: verified[k] for k in ('platformid', 'logintime', 'sign')})
                                   .encode()).decode()
        self.user, self.key, self.device = '', '', 'TARNELS-DEV-0001'
        reply = self.ask('initializeUser', {'DeviceID': self.device, 'RegChannel': '1',
                                            'UserID': verified['platformid'], 'Session': session})
        self.assertEqual(reply['code'], 1, reply)
        return reply['info']['TNUserID']

    def test_the_runs_sample_player_answers_to_the_channel_login(self):
        # A run names the sample player the channel store's user signs in as (tools/run.sh writes
        # it into users.json, "new" names none); the kept players do not change that choice.
        run = tempfile.mkdtemp(dir=self.tmp.name)

        def choose(sample):
            with open(os.path.join(ps.DATA, 'users.json'), encoding='utf-8') as f:
                rows = json.load(f)
            for row in rows:
                if row['TNUserID'] == sample:
                    row['PlatformUserID'] = '70001'
            with open(os.path.join(run, 'users.json'), 'w', encoding='utf-8') as f:
                json.dump(rows, f)
            self.assertEqual(self.control('data', dir=run)[0], 200)

        choose('new')
        made = self.channel_login()
        self.assertNotIn(made, ('10001', '10020'))
        for sample, expected in (('10020', '10020'), ('new', made), ('10001', '10001'), ('new', made)):
            with self.subTest(sample=sample):
                self.restart()
                choose(sample)
                self.assertEqual(self.channel_login(), expected)


if __name__ == '__main__':
    unittest.main()

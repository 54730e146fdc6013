"""The stand-in game server on its own: body parsing, its sign check, fixtures, switches, sessions.

The client's side of the same protocol is tested against a running server from the C++ tests;
here the server is driven in-process with the standard library's HTTP client.
"""
import gzip
import hashlib
import http.client
import json
import os
import random
import re
import sys
import socket
import tempfile
import threading
import time
import unittest
import urllib.request
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server'))

from gameserver import envelope, handlers, publisher  # noqa: E402
from gameserver.httpd import GameServer  # noqa: E402
from gameserver.session import Log, Switches  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server', 'data')


def md5(text):
    return hashlib.md5(text.encode()).hexdigest().upper()


def single(param, user='7', key='K3Y', method='getUserInfo', device='DEV1', version='1.0.0.3'):
    text = 'deviceID=%s&methodName=doService&method=%s&param=%s&userId=%s' % (device, method, param, user)
    return text + '&version=' + version + '&sign=' + md5(md5(text) + '&key=' + key)


def batch(pairs, user='7', key='K3Y'):
    array = json.dumps([{'method': m, 'param': p} for m, p in pairs], separators=(',', ':'))
    text = 'deviceID=DEV1&methodName=doServiceArray&doArray=%s&userId=%s' % (array, user)
    return text + '&version=1.0.0.3&sign=' + md5(md5(text) + '&key=' + key)


class RunningServer:
    """One stand-in server on a free port for a test class, with its request log in a folder of
    its own."""

    @classmethod
    def setUpClass(cls):
        handlers.load_all()
        cls.tmp = tempfile.TemporaryDirectory()
        cls.log_path = os.path.join(cls.tmp.name, 'log.jsonl')
        cls.server = GameServer(0, DATA, Log(cls.log_path))
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()
        cls.count = 0

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.tmp.cleanup()


class EnvelopeTest(unittest.TestCase):
    def test_fields_with_ampersands_and_equals_inside_the_parameter(self):
        param = '{"a":"x&userId=9&version=2&sign=Z","b":"=&="}'
        env = envelope.parse_body(single(param).encode())
        self.assertEqual((env.device_id, env.method_name, env.method, env.param_text, env.user_id, env.version),
                         ('DEV1', 'doService', 'getUserInfo', param, '7', '1.0.0.3'))
        self.assertEqual(envelope.compute_sign(env.sign_text(), 'K3Y'), env.sign)

    def test_sign_vectors(self):
        text = 'deviceID=DEV1&methodName=doService&method=getUserInfo&param={"TNUserID":"7"}&userId=7'
        self.assertEqual(md5(text), 'F0322B894BF7CDDAFE559F3DA56C70E7')
        self.assertEqual(envelope.compute_sign(text, 'K3Y'), '46548BE2B31783888B9186E5175B6395')

    def test_batch_form(self):
        env = envelope.parse_body(batch([('a', '{"x":"&method=1"}'), ('b', '{}')]).encode())
        self.assertTrue(env.is_batch)
        self.assertEqual(envelope.parse_batch(env.batch_text), [('a', '{"x":"&method=1"}'), ('b', '{}')])

    def test_malformed_bodies(self):
        for body in (b'', b'hello', b'deviceID=D&methodName=M&method=X&param=P&userId=U&version=V',
                     b'deviceID=D&method=X&param=P&userId=U&version=V&sign=S',
                     b'deviceID=D&methodName=M&param=P&userId=U&version=V&sign=S'):
            with self.assertRaises(envelope.MalformedBody, msg=body):
                envelope.parse_body(body)


class SwitchTest(unittest.TestCase):
    def test_counted_until_cleared_and_wildcard(self):
        s = Switches()
        s.set('m', 'empty', count=2)
        s.set('*', 'gzip')
        self.assertEqual([s.take(['m'])['mode'] for _ in range(3)], ['empty', 'empty', 'gzip'])
        s.clear('*')
        self.assertIsNone(s.take(['m']))
        with self.assertRaises(ValueError):
            s.set('m', 'explode')


class ServerTest(RunningServer, unittest.TestCase):

    def setUp(self):
        # Each test its own session on a port of its own, as parallel client tests do.
        ServerTest.count += 1
        self.name = 't%d' % ServerTest.count
        self.port = self.server.port
        status, reply = self.control('session', name=self.name)
        self.assertEqual(status, 200, reply)
        self.port = reply['port']

    def raw(self, path, body):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            c.request('POST', path, body=body)
            r = c.getresponse()
            return r.status, r.read()
        finally:
            c.close()

    def post(self, body):
        status, data = self.raw('/index.php', body.encode() if isinstance(body, str) else body)
        self.assertEqual(status, 200)
        return json.loads(zlib.decompress(data))

    def control(self, command, **args):
        status, data = self.raw('/control/' + command, json.dumps(args).encode())
        return status, json.loads(data)

    def log(self):
        with open(self.log_path, encoding='utf-8') as f:
            return [e for e in map(json.loads, f) if e['session'] == self.name]

    def get(self, path):
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            c.request('GET', path)
            r = c.getresponse()
            return r.status, json.loads(r.read())
        finally:
            c.close()

    def test_publisher_queries_are_decoded_and_checked_with_the_app_key(self):
        key = publisher.APP_KEY
        lsign = hashlib.md5(('a b&c' + '7988' + '143' + '' + key).encode()).hexdigest()
        query = ('channel=a+b%26c&appid=7988&gameid=143&uid=&name=&sessionid=t%2Bk&extra=&extra2=&sign=' + lsign)
        status, reply = self.get('/login?' + query)
        self.assertEqual((status, reply['code'], reply['platformid']), (200, 1, '70001'))
        status, bad = self.get('/login?' + query.replace('appid=7988', 'appid=7989'))
        self.assertEqual(bad['code'], 0)
        psign = hashlib.md5(('a b&c' + '7988' + '143' + '70001' + 'p 1' + key).encode()).hexdigest()
        pay = ('/pay?channel=a+b%26c&appid=7988&gameid=143&platformid=70001&productid=p+1'
               '&productcount=1&originalmoney=600&money=600&cpinfo=fD%2FDv%2BS4rQ%3D%3D&sign=' + psign)
        # Each payment gets an order id of its own, in the sample's form ("TN", date, time, three digits).
        orders = [self.get(pay)[1]['order'] for _ in range(3)]
        self.assertEqual(len(set(orders)), 3, orders)
        self.assertTrue(all(re.fullmatch(r'TN\d{17}', o) for o in orders), orders)
        entries = self.log()
        self.assertEqual([(e['path'], e['sign_ok'], e['fields_ok']) for e in entries],
                         [('/login', True, True), ('/login', False, True)] + [('/pay', True, True)] * 3)
        self.assertEqual(entries[0]['param']['sessionid'], 't+k')
        self.assertEqual(entries[2]['param']['cpinfo'], 'fD/Dv+S4rQ==')
        # Only the answered login is kept for the game's own login check.
        status, logins = self.control('publisher_logins')
        self.assertEqual([(l['token'], l['platformid']) for l in logins['logins']], [('t+k', '70001')])

    def test_get_user_info_sends_all_members(self):
        reply = self.post(single('{"TNUserID":"7"}'))
        self.assertEqual(reply['code'], 1)
        self.assertEqual(len(reply['info']), 29)
        self.assertEqual(reply['info']['UserName'], 'Seven')
        entry = self.log()[-1]
        self.assertEqual((entry['method'], entry['param'], entry['sign_ok']), ('getUserInfo', {'TNUserID': '7'}, True))

    def test_session_methods_check_their_parameters(self):
        cases = [
            (single('{"TNUserID":"7"}', method='getUserModelStatusInfo'), 1, 'Friends'),
            (single('{"TNUserID":7}', method='getUserModelStatusInfo'), -1, None),
            (single('', method='getServerTime'), 1, 'timeStamp'),
            (single('{"TNUserID":"7"}', method='updateLastLoginTime'), 1, 'LastLoginTime'),
            (single('{"TNUserID":"8"}', method='updateLastLoginTime'), -1, None),
            (single('{"DeviceID":"DEV1"}', user='', key='', method='updateEnterLoginTime'), 1, None),
            (single('{"DeviceID":"DEV2"}', user='', key='', method='updateEnterLoginTime'), -1, None),
            (single('{"TNUserID":"7"}', method='getShopInfo'), 1, 'DataList'),
            (single('{"TNUserID":7}', method='getShopInfo'), -1, None),
            (single('{}', method='getShopInfo'), -1, None),
        ]
        for body, code, member in cases:
            reply = self.post(body)
            self.assertEqual(reply['code'], code, body)
            if member:
                self.assertIn(member, reply['info'])
        stamp = self.post(single('', method='getServerTime'))['info']['timeStamp']
        self.assertTrue(isinstance(stamp, int) and abs(stamp - time.time()) < 60)

    def test_store_purchases_keep_the_players_list_counts_and_purse(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param):
            return self.post(single(param, user=user, key=key, method=method))

        own = '{"TNUserID":"10001"}'
        # 8003 costs 3000 gold of 15400; a sold or unknown offer and a short purse are refused.
        bought = call('buyGoods', '{"TNUserID":"10001","TNShoppingStoreID":"8003"}')
        self.assertEqual(bought['code'], 1, bought)
        self.assertEqual(bought['info']['TNUser'], {'AntsCurrency': 85, 'GameCurrency': 12400})
        self.assertEqual(bought['info']['TNStorage'][0]['GoodsID'], 3)
        for offer, code in [('8003', 3), ('8002', 3), ('9999', 2), ('8006', 4)]:
            reply = call('buyGoods', '{"TNUserID":"10001","TNShoppingStoreID":"%s"}' % offer)
            self.assertEqual(reply['code'], code, offer)
        self.assertEqual(call('buyGoods', '{"TNUserID":"7","TNShoppingStoreID":"8001"}')['code'], -1)
        listed = call('getShopInfo', own)['info']['DataList']
        self.assertEqual([o['TNShoppingStoreID'] for o in listed if o['IsBuy']], ['8002', '8003'])
        # Gold: the first rung costs 20 diamonds for 10000 gold; five a day.
        gold = call('buyGameCurrency', '{"TNUserID":"10001","Num":1}')
        self.assertEqual(gold['code'], 1, gold)
        self.assertEqual((gold['info']['AntsCurrency'], gold['info']['GameCurrency']), (65, 22400))
        self.assertEqual(gold['info']['TNUserOperationRec'][0]['OperationType'], 12)
        self.assertEqual(call('buyGameCurrency', '{"TNUserID":"10001","Num":5}')['code'], 2)
        self.assertEqual(call('buyGameCurrency', '{"TNUserID":"10001","Num":0}')['code'], -1)
        # A refresh clears the marks and counts the day on the ladder's rungs: 20 diamonds of the 65
        # left, then 50 of the 45 left is refused, charging and counting nothing.
        reply = call('refreshShop', own)
        self.assertEqual(reply['code'], 1, reply)
        self.assertEqual((reply['info']['TNUserOperationRec'][0]['Amount'], reply['info']['AntsCurrency']), (1, 45))
        self.assertFalse(any(o['IsBuy'] for o in reply['info']['DataList']))
        self.assertEqual(call('refreshShop', own)['code'], 4)
        self.assertEqual(call('getUserInfo', own)['info']['AntsCurrency'], 45)

    def test_stamina_purchases_keep_the_players_purse(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param='{"TNUserID":"10001"}'):
            return self.post(single(param, user=user, key=key, method=method))

        # VIP level 1 buys stamina four times a day; rungs cost 50, 100, 100, 150 for 120 each. The
        # sample player's 42 of 72 has long recovered to 72 by its clock (2024).
        bought = [call('buyPhysical', '{"TNUserID":"10001","Num":1}') for _ in range(2)]
        self.assertEqual([b['code'] for b in bought], [1, 4], bought)
        info = bought[0]['info']
        self.assertEqual((info['AntsCurrency'], info['PhysicalPower'], info['GameCurrency']), (35, 192, 15400))
        self.assertEqual((info['TNUserOperationRec'][0]['OperationType'], info['TNUserOperationRec'][0]['Amount']),
                         (11, 1))
        for param in ('{"TNUserID":"10001","Num":0}', '{"TNUserID":"10001","Num":true}', '{"TNUserID":"10001"}',
                      '{"TNUserID":"7","Num":1}'):
            self.assertEqual(call('buyPhysical', param)['code'], -1, param)
        self.assertEqual(call('buyPhysical', '{"TNUserID":"10001","Num":4}')['code'], 2, 'past the day\'s four')
        self.assertEqual(call('getMonthCardAward', '{"TNUserID":"7"}')['code'], -1)
        self.assertEqual(call('getDailyStaminaPickup', '{"TNUserID":"7"}')['code'], -1)

    def test_lottery_and_friend_batch_answer_the_signed_user(self):
        for body, code in [(single('{"TNUserID":"7"}', method='getUserLotteryInfo'), 1),
                           (single('{"TNUserID":7}', method='getUserLotteryInfo'), -1)]:
            reply = self.post(body)
            self.assertEqual(reply['code'], code, body)
        self.assertIn('Gold', self.post(single('{"TNUserID":"7"}', method='getUserLotteryInfo'))['info'])
        own = '{"TNUserID":"7"}'
        reply = self.post(batch([('getIncreaseFriends', own), ('getFriendRequestList', own),
                                 ('getRecommendFriend', '{"TNUserID":"8"}')]))
        self.assertEqual([(r['method'], r['result']['code']) for r in reply],
                         [('getIncreaseFriends', 1), ('getFriendRequestList', 1), ('getRecommendFriend', -1)])
        self.assertIn('TNFriendRequest', reply[1]['result']['info'])
        entry = self.log()[-1]
        self.assertEqual([b['method'] for b in entry['batch']],
                         ['getIncreaseFriends', 'getFriendRequestList', 'getRecommendFriend'])

    def test_relief_offers_borrowing_and_returning_keep_the_users_cards(self):
        def call(method, param):
            return self.post(single(param, method=method))
        heroes = call('getFriendHeroCardAndTeamInfo', '{"TNUserID":"7","FriendID":"10002","Type":"1"}')
        self.assertEqual([c['TNUserHeroCardsID'] for c in heroes['info']['TNUserHeroCards']], ['8101', '8102', '8103'])
        teams = call('getFriendHeroCardAndTeamInfo', '{"TNUserID":"7","FriendID":"10002","Type":"2"}')['info']
        self.assertEqual([t['TNCardTeamID'] for t in teams['UserCardTeam']], ['8301', '8302'])
        for param, code in [('{"TNUserID":"7","FriendID":"10002","Type":1}', -1),
                            ('{"TNUserID":"7","FriendID":"99","Type":"1"}', 2),
                            ('{"TNUserID":"8","FriendID":"10002","Type":"1"}', -1)]:
            self.assertEqual(call('getFriendHeroCardAndTeamInfo', param)['code'], code, param)
        lent = call('addTNFriendCard', '{"TNUserID":"7","FriendID":"10002","HeroCardData":["8103","8101"]}')
        cards = lent['info']['TNFriendCard']
        self.assertEqual([(c['TNUserHeroCardsID'], c['FriendID'], c['Stars']) for c in cards],
                         [('8103', '10002', 5), ('8101', '10002', 3)])
        for param, code in [('{"TNUserID":"7","FriendID":"10002","HeroCardData":["8101"]}', 2),
                            ('{"TNUserID":"7","FriendID":"10002","HeroCardData":["9999"]}', 2),
                            ('{"TNUserID":"7","FriendID":"10002","HeroCardData":[]}', -1)]:
            self.assertEqual(call('addTNFriendCard', param)['code'], code, param)
        again = call('getFriendHeroCardAndTeamInfo', '{"TNUserID":"7","FriendID":"10002","Type":"1"}')
        self.assertEqual(again['info']['AlreadyCardNum'], 2)
        first = json.dumps({'TNUserID': '7', 'FriendCardData': [cards[0]['TNFriendCardID']]})
        self.assertEqual(call('deleteTNFriendCard', first)['code'], 1)
        self.assertEqual(call('deleteTNFriendCard', first)['code'], 2)
        team = call('addOrAlterFriendCardTeam', '{"TNUserID":"7","TNCardTeamID":"8301"}')['info']
        self.assertEqual([(m['TNUserHeroCardsID'], m['Position']) for m in team['FriendCardTeam'][0]['CardTeamMember']],
                         [('8101', 1), ('8102', 2)])
        self.assertEqual(team['TNFriendEquipment']['TNUserEquipmentID'], '8201')
        self.assertEqual(len(team['TNFriendHeroCards']), 2)
        self.assertEqual(call('addOrAlterFriendCardTeam', '{"TNUserID":"7","TNCardTeamID":"1"}')['code'], 2)

    def test_lottery_draws_spend_what_the_user_has_and_refuse_the_rest(self):
        def draw(code):
            return self.post(single('{"TNUserID":"7","LotteryType":%s}' % code, method='userLottery'))
        # The info fixture's gold free time (2026-01-01) has passed: all five free draws are back.
        first = draw(5)
        self.assertEqual(first['code'], 1, first)
        self.assertEqual(first['info']['LotteryRecord']['Gold']['SurplusTimes'], 4)
        # The purse is the profile getUserInfo shows (the fixture's gold for a row without its own).
        self.assertEqual(first['info']['TNUser'], {'AntsCurrency': 0, 'GameCurrency': 1000})
        heroes = first['info']['Goods']['TNUserHeroCards']
        self.assertEqual(len(heroes), 1)
        self.assertIn(heroes[0]['HeroDefinitionID'], [1001, 1002, 1101, 1201, 1301, 1004, 1007, 1010, 1012, 1015])
        rest = draw(6)
        self.assertEqual((rest['code'], len(rest['info']['Goods']['TNUserHeroCards'])), (1, 4), rest)
        # The info request now tells what the draws left, and when they come back: at the next
        # daily free time, within a day.
        info = self.post(single('{"TNUserID":"7"}', method='getUserLotteryInfo'))['info']
        self.assertEqual(info['Gold']['SurplusTimes'], 0)
        self.assertTrue(time.time() < info['Gold']['RemainingTime'] <= time.time() + 24 * 3600, info)
        self.assertEqual(info['Gold']['TenUnitPrice'], 90000)
        # The player reads the refusal; what a developer needs is in the log only.
        for code, message, detail in [(5, '没有免费抽取次数了', None), (4, '金币不足', None), (1, '钻石不足', None),
                                      ('"4"', '抽奖请求无效', 'LotteryType'), ('true', '抽奖请求无效', 'LotteryType'),
                                      (9, '抽奖请求无效', 'LotteryType')]:
            reply = draw(code)
            self.assertEqual((reply['code'], reply['errMsg']), (3, message), code)
            logged = self.log()[-1]['detail']
            if detail:
                self.assertIn('userLottery: ', logged)
                self.assertIn(detail, logged)
            else:
                self.assertIsNone(logged)
        # Only the signed-in user draws.
        other = self.post(single('{"TNUserID":"8","LotteryType":5}', method='userLottery'))
        self.assertEqual((other['code'], other['errMsg']), (3, '抽奖请求无效'))
        self.assertIn('TNUserID', self.log()[-1]['detail'])

    def test_active_report_path_logs_the_body_and_answers_code_one(self):
        body = 'http://127.0.0.1/api/open/Active.ashx?GameId=143&PlatformId=p%261'
        status, data = self.raw('/api/open/Active.ashx', body.encode())
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(zlib.decompress(data)), {'Code': 1})
        entry = self.log()[-1]
        self.assertEqual((entry['path'], entry['body'], entry['method']), ('/api/open/Active.ashx', body, None))

    def test_refusals_answer_minus_one_and_are_logged(self):
        cases = [
            (single('{"TNUserID":"7"}', key='WRONG'), 'bad sign', False),
            (single('{"TNUserID":"7"}', user='404', key=''), 'unknown user', False),
            (single('{}', method='noSuchMethod'), 'unknown method', True),
            ('deviceID=broken', 'malformed body', None),
            (single('{"TNUserID":"8"}'), 'TNUserID', True),
        ]
        for body, message, sign_ok in cases:
            reply = self.post(body)
            self.assertEqual(reply['code'], -1, body)
            self.assertIn(message, reply['errMsg'])
            self.assertEqual(self.log()[-1]['sign_ok'], sign_ok, body)
        self.assertEqual([e['seq'] for e in self.log()], [1, 2, 3, 4, 5])

    def test_hostile_bodies_get_minus_one_and_the_server_stays(self):
        rng = random.Random(7)
        good = single('{"TNUserID":"7"}').encode()
        bodies = [bytes(rng.randrange(256) for _ in range(rng.randrange(1, 200))) for _ in range(20)]
        bodies += [good[:n] for n in range(0, len(good), 9)]
        signed_bad_array = 'deviceID=D&methodName=doServiceArray&doArray=[1,2]&userId=7'
        signed_bad_array += '&version=1&sign=' + md5(md5(signed_bad_array) + '&key=K3Y')
        bodies += [b'deviceID=\xff\xfe&methodName=&method=&param=\x00&userId=&version=&sign=',
                   signed_bad_array.encode()]
        for body in bodies:
            status, data = self.raw('/index.php', body)
            self.assertEqual(status, 200)
            reply = json.loads(zlib.decompress(data))
            self.assertEqual(reply['code'], -1, body)
        self.assertEqual(len(self.log()), len(bodies))
        self.assertEqual(self.post(good)['code'], 1)

    def test_deep_nesting_and_huge_parameters_are_answered_and_logged(self):
        deep = '[' * 100000 + ']' * 100000
        cases = [
            (single(deep), 'nests deeper than'),
            (single('{"a":' * 5000 + '1' + '}' * 5000), 'nests deeper than'),
            (batch([('getUserInfo', deep)]), 'nests deeper than'),
        ]
        array_deep = 'deviceID=DEV1&methodName=doServiceArray&doArray=%s&userId=7' % deep
        cases.append((array_deep + '&version=1&sign=' + md5(md5(array_deep) + '&key=K3Y'), 'malformed body'))
        for body, message in cases:
            reply = self.post(body)
            result = reply[0]['result'] if isinstance(reply, list) else reply
            self.assertEqual(result['code'], -1, body[:80])
            self.assertIn(message, result['errMsg'])
        entries = self.log()
        self.assertEqual(len(entries), len(cases))
        # A parameter of megabytes leaves a bounded prefix and its length in the log.
        self.assertEqual(len(entries[0]['param_text']), 64 * 1024)
        self.assertEqual(entries[0]['param_text_length'], len(deep))
        self.assertIsNone(entries[0]['param'])
        self.assertEqual(entries[2]['batch'][0]['param_text_length'], len(deep))
        self.assertEqual(entries[3]['batch_length'], len(deep))
        self.assertEqual(self.post(single('{"TNUserID":"7"}'))['code'], 1)

    def test_control_bodies_of_wrong_types_get_an_error_reply(self):
        bad = [
            ('switch', {'method': 5, 'mode': 'empty'}),
            ('switch', {'method': ['m'], 'mode': 'empty'}),
            ('switch', {'method': 'm', 'mode': ['empty']}),
            ('switch', {'method': 'm', 'mode': 'empty', 'count': -1}),
            ('switch', {'method': 'm', 'mode': 'empty', 'count': 'two'}),
            ('switch', {'method': 'm', 'mode': 'empty', 'count': [1]}),
            ('switch', {'method': 'm', 'mode': 'delay', 'ms': {'a': 1}}),
            ('clear', {'method': {'a': 1}}),
            ('data', {'dir': 5}),
            ('data', {'dir': ['x']}),
            ('session', {'name': {'a': 1}}),
        ]
        for command, args in bad:
            status, reply = self.raw('/control/' + command, json.dumps(args).encode())
            self.assertEqual(status, 400, (command, args))
            self.assertFalse(json.loads(reply)['ok'])
        status, reply = self.raw('/control/switch', ('[' * 100000).encode())
        self.assertEqual(status, 400)
        self.assertIn('nests', json.loads(reply)['error'])
        # Nothing was changed by the refused bodies.
        self.assertEqual(self.post(single('{"TNUserID":"7"}'))['code'], 1)

    def test_two_hundred_parallel_requests_all_get_their_reply(self):
        n = 200
        start = threading.Barrier(n)
        replies = [None] * n

        def one(i):
            body = single('{"TNUserID":"7","n":%d}' % i).encode()
            start.wait()
            try:
                status, data = self.raw('/index.php', body)
                replies[i] = (status, json.loads(zlib.decompress(data))['code'])
            except Exception as e:  # recorded, so the test names what went wrong
                replies[i] = repr(e)

        threads = [threading.Thread(target=one, args=(i,)) for i in range(n)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(replies, [(200, 1)] * n)
        self.assertEqual(sorted(e['param']['n'] for e in self.log()), list(range(n)))

    def test_an_idle_connection_is_closed(self):
        from gameserver import httpd
        kept = httpd.RequestHandler.timeout
        httpd.RequestHandler.timeout = 0.2
        try:
            idle = socket.create_connection(('127.0.0.1', self.port), timeout=10)
            try:
                self.assertEqual(idle.recv(1), b'')
            finally:
                idle.close()
        finally:
            httpd.RequestHandler.timeout = kept

    def test_batch_answers_each_element(self):
        reply = self.post(batch([('getUserInfo', '{"TNUserID":"7"}'), ('noSuchMethod', '{}')]))
        self.assertEqual([r['method'] for r in reply], ['getUserInfo', 'noSuchMethod'])
        self.assertEqual([r['result']['code'] for r in reply], [1, -1])
        self.assertEqual(self.log()[-1]['batch'][0]['param'], {'TNUserID': '7'})

    def test_switch_modes(self):
        body = single('{"TNUserID":"7"}').encode()
        for mode, check in (('empty', lambda s, d: d == b''),
                            ('http500', lambda s, d: s == 500),
                            ('plain', lambda s, d: json.loads(d)['code'] == 1),
                            ('gzip', lambda s, d: json.loads(gzip.decompress(d))['code'] == 1),
                            ('garbage', lambda s, d: zlib.decompress(d) == b'this reply is not JSON'),
                            ('delay', lambda s, d: json.loads(zlib.decompress(d))['code'] == 1),
                            ('blank', lambda s, d: zlib.decompress(d) == b'{}')):
            self.assertEqual(self.control('switch', method='getUserInfo', mode=mode, count=1, ms=10)[0], 200)
            status, data = self.raw('/index.php', body)
            self.assertTrue(check(status, data), mode)
        self.control('switch', method='getUserInfo', mode='drop')
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.raw('/index.php', body)
        self.assertEqual(self.control('clear')[0], 200)
        self.assertEqual(self.post(body)['code'], 1)
        self.assertEqual(self.control('switch', method='getUserInfo', mode='boom')[0], 400)
        # A hung request is taken and never answered; the client's own bound ends the wait, and
        # the next request is answered as usual.
        self.control('switch', method='getUserInfo', mode='hang', count=1)
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=1)
        try:
            c.request('POST', '/index.php', body=body)
            with self.assertRaises(socket.timeout):
                c.getresponse()
        finally:
            c.close()
        self.assertEqual(self.post(body)['code'], 1)
        self.assertEqual(self.log()[-2]['method'], 'getUserInfo')
        # A trickled reply declares its whole length and comes 2 bytes at a time: the first read
        # gets the zlib header alone; the client hanging up ends it.
        self.control('switch', method='getUserInfo', mode='trickle', count=1)
        c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        try:
            c.request('POST', '/index.php', body=body)
            r = c.getresponse()
            self.assertEqual(r.status, 200)
            self.assertGreater(int(r.getheader('Content-Length')), 20)
            self.assertEqual(r.read1(64)[:1], b'\x78')
        finally:
            c.close()
        self.assertEqual(self.post(body)['code'], 1)

    def test_oversized_reply_modes(self):
        body = single('{"TNUserID":"7"}').encode()
        for mode, header, value in (('huge', 'Content-Length', str(100 * 1024 * 1024)),
                                    ('huge-chunked', 'Transfer-Encoding', 'chunked')):
            self.assertEqual(self.control('switch', method='getUserInfo', mode=mode, count=1)[0], 200)
            c = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
            try:
                c.request('POST', '/index.php', body=body)
                r = c.getresponse()
                self.assertEqual((r.status, r.getheader(header)), (200, value), mode)
                # Read only a little: the server goes on when the client hangs up.
                self.assertEqual(r.read(1024), b' ' * 1024, mode)
            finally:
                c.close()
        # The bomb is a whole zlib stream of 1 GiB; the deep reply well-formed JSON.
        self.assertEqual(self.control('switch', method='getUserInfo', mode='bomb', count=1)[0], 200)
        status, data = self.raw('/index.php', body)
        self.assertLess(len(data), 2 * 1024 * 1024)
        inflater = zlib.decompressobj()
        self.assertTrue(inflater.decompress(data, 64).startswith(b'{"code":1,"info":{"Pad":"   '))
        self.assertEqual(self.control('switch', method='getUserInfo', mode='deep', count=1)[0], 200)
        status, data = self.raw('/index.php', body)
        text = zlib.decompress(data)
        self.assertEqual(text.count(b'['), 2000000)
        self.assertTrue(text.startswith(b'{"code":1,"info":{"Deep":[[[') and text.endswith(b']]]},"errMsg":""}'))
        self.assertEqual(self.post(body)['code'], 1)

    def test_own_fixture_folder_with_a_reply_list(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'getUserInfo.json'), 'w') as f:
                json.dump([{'code': 905, 'errMsg': 'busy'}, {'code': 1, 'info': {'Level': 40}, 'errMsg': ''}], f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            codes = [self.post(single('{"TNUserID":"7"}')) for _ in range(3)]
        self.assertEqual([r['code'] for r in codes], [905, 1, 1])
        # The user's own values win over the fixture's defaults; users.json comes from the default folder.
        self.assertEqual((codes[2]['info']['Level'], codes[2]['info']['UserName']), (3, 'Seven'))
        self.assertEqual(self.control('data', dir='/no/such/folder')[0], 400)

    def test_user_data_info_sections_refusals_and_pushes(self):
        key = '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'
        ask = lambda param: self.post(single(param, user='10001', key=key, method='getUserDataInfo'))
        reply = ask('{"TNUserID":"10001","ItemType":0}')
        self.assertEqual(reply['code'], 1)
        self.assertEqual(len(reply['info']), 25)
        teams = reply['info']['UserCardTeam']
        self.assertEqual([len(t['CardTeamMember']) for t in teams], [5, 2])
        for param in ('{"TNUserID":10001,"ItemType":0}', '{"TNUserID":"7","ItemType":0}',
                      '{"TNUserID":"10001","ItemType":"0"}', '{"TNUserID":"10001"}', 'x'):
            self.assertEqual(ask(param)['code'], -1, param)
        # A user without records gets every section, empty.
        empty = self.post(single('{"TNUserID":"7","ItemType":0}', method='getUserDataInfo'))['info']
        self.assertEqual(len(empty), 25)
        self.assertEqual(set(map(len, empty.values())), {0})
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'getUserInfo.UserData.json'), 'w') as f:
                json.dump({'TNStorage': []}, f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            pushed = self.post(single('{"TNUserID":"7"}'))
        self.assertEqual(pushed['info']['UserData'], {'TNStorage': []})
        self.assertEqual(pushed['info']['UserName'], 'Seven')
        # A damaged reply scripted as it stands is served so, without the flag.
        with tempfile.TemporaryDirectory() as folder:
            for method in ('getUserInfo', 'getUserDataInfo'):
                with open(os.path.join(folder, method + '.json'), 'w') as f:
                    json.dump({'code': 1, 'AsItStands': True, 'errMsg': ''}, f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            self.assertEqual(self.post(single('{"TNUserID":"7"}')), {'code': 1, 'errMsg': ''})
            self.assertEqual(self.post(single('{"TNUserID":"7","ItemType":0}', method='getUserDataInfo')),
                             {'code': 1, 'errMsg': ''})

    def test_numbers_as_text_and_a_section_left_out(self):
        # The variant a real server's looser replies are tried with: named numbers as their texts,
        # anywhere in "info", and sections left out of the full record set.
        self.assertEqual(self.control('data', dir=os.path.join(DATA, 'variants', 'numbers-as-text'))[0], 200)
        profile = self.post(single('{"TNUserID":"7"}'))
        self.assertEqual((profile['info']['Level'], profile['info']['GameCurrency']), ('3', '1000'))
        self.assertEqual(profile['info']['UserName'], 'Seven')
        self.assertNotIn('AsText', profile)
        key = '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'
        data = self.post(single('{"TNUserID":"10001","ItemType":0}', user='10001', key=key,
                                method='getUserDataInfo'))
        self.assertEqual(data['code'], 1)
        self.assertEqual(len(data['info']), 22)
        self.assertNotIn('TNWorshipRec', data['info'])
        self.assertNotIn('omit', data)
        card = data['info']['TNUserHeroCards'][0]
        self.assertTrue(card['CardLevel'].isdigit(), card)
        self.assertIsInstance(data['info']['UserCardTeam'][0]['CardTeamMember'][0]['Position'], str)
        self.assertIsInstance(card['TNUserHeroCardsID'], str)

    def test_sessions_are_apart_and_close(self):
        self.assertEqual(self.control('switch', method='*', mode='empty')[0], 200)
        self.assertEqual(self.raw('/index.php', single('{"TNUserID":"7"}').encode())[1], b'')
        mine = self.port
        self.setUp()
        self.assertEqual(self.post(single('{"TNUserID":"7"}'))['code'], 1)
        self.assertEqual(self.log()[0]['seq'], 1)
        self.port = mine
        self.assertEqual(self.control('close')[0], 200)
        # The listener goes just after the answer.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(('127.0.0.1', mine), timeout=1).close()
            except ConnectionRefusedError:
                break
            except ConnectionResetError:
                pass  # caught in the middle of closing: look again
            time.sleep(0.01)
        else:
            self.fail('the closed session still listens')

    def test_definition_tables_whole_and_by_version(self):
        whole = self.post(single('', method='getDefinitionDataInfo'))
        self.assertEqual(whole['code'], 1)
        self.assertEqual(len(whole['info']), 42)
        self.assertEqual(whole['info']['GUTips'][0]['GUTipsID'], 1)
        self.assertEqual(self.log()[-1]['param_text'], '')
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, 'definitions'))
            with open(os.path.join(folder, 'definitions', 'GUTips.json'), 'w') as f:
                json.dump({'GUTips': [{'GUTipsID': 9}]}, f)
            with open(os.path.join(folder, 'definitionVersions.json'), 'w') as f:
                json.dump({'DefinitionTableVersion': 8, 'Tables': {'GUTips': 8, 'VIPDefinition': 5}}, f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            infos = [self.post(single('{"Version":%d}' % v, method='getDefinitionTableUpdateInfo'))['info']
                     for v in (0, 4, 5, 8)]
        self.assertEqual([len(i['DefinitionData']) for i in infos], [42, 2, 1, 0])
        self.assertEqual(infos[2]['DefinitionData'], {'GUTips': [{'GUTipsID': 9}]})
        self.assertEqual({i['DefinitionTableVersion'] for i in infos}, {8})
        self.assertEqual((infos[0]['InstanceFlag'], infos[0]['ActInstanceFlag']), (False, False))
        for param in ('', '{}', '{"Version":"3"}', '[1]'):
            reply = self.post(single(param, method='getDefinitionTableUpdateInfo'))
            self.assertEqual(reply['code'], -1, param)

    def test_definition_reply_templates(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'getDefinitionDataInfo.json'), 'w') as f:
                json.dump([{'code': 1, 'info': {'GUTips': None}, 'omit': ['VIPDefinition']},
                           {'code': 5, 'errMsg': 'x'}], f)
            with open(os.path.join(folder, 'getDefinitionTableUpdateInfo.json'), 'w') as f:
                json.dump({'code': 1, 'info': {'InstanceFlag': 1, 'DefinitionData': {'BeadDefinition': 3}}}, f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            first = self.post(single('', method='getDefinitionDataInfo'))
            second = self.post(single('', method='getDefinitionDataInfo'))
            update = self.post(single('{"Version":0}', method='getDefinitionTableUpdateInfo'))
        self.assertEqual((len(first['info']), first['info']['GUTips'], 'VIPDefinition' in first['info']),
                         (41, None, False))
        self.assertEqual((second['code'], second['errMsg']), (5, 'x'))
        self.assertEqual((update['info']['InstanceFlag'], update['info']['DefinitionData']['BeadDefinition']), (1, 3))
        self.assertEqual(len(update['info']['DefinitionData']), 42)


    def test_instance_scenes_one_or_several(self):
        one = self.post(single('{"TNInstanceSceneID":101}', method='getInstanceSceneDefDataInfo'))
        self.assertEqual(one['code'], 1)
        self.assertEqual([s['TNInstance']['InstanceNum'] for s in one['info']['attackBoss']], [2, 1])
        unknown = self.post(single('{"TNInstanceSceneID":9999}', method='getInstanceSceneDefDataInfo'))
        self.assertEqual(unknown, {'code': 0, 'info': {}, 'errMsg': '没有这个关卡'})
        self.assertEqual(self.log()[-1]['detail'], 'getInstanceSceneDefDataInfo: no scene 9999')
        several = self.post(single('{"InstanceSceneIDData":[201,9999,101]}', method='getMultiInstanceSceneDefDataInfo'))
        self.assertEqual([s['attackZQ'][0]['TNInstance']['TNInstanceSceneID'] for s in several['info']['InstanceData']],
                         [201, 101])
        for method, param in (('getInstanceSceneDefDataInfo', '{}'), ('getInstanceSceneDefDataInfo', '{"TNInstanceSceneID":"1"}'),
                              ('getMultiInstanceSceneDefDataInfo', '{"InstanceSceneIDData":[1,true]}'),
                              ('getMultiInstanceSceneDefDataInfo', '[]')):
            self.assertEqual(self.post(single(param, method=method))['code'], -1, (method, param))
        activities = self.post(single('{}', method='getActInstanceDefinitionDataInfo'))
        self.assertEqual(sorted(activities['info']), ['attackBoss', 'attackGlodenCoin', 'attackMonster'])

    def test_mailbox_and_deposit_methods(self):
        self.assertEqual(self.post(single('{"TNUserID":"7"}', method='getEmailInfo'))['info']['TNUserEmail'], [])
        for method, param in (('getEmailInfo', '{"TNUserID":7}'), ('syncGetAllEmailInfo', '{}'),
                              ('deleteUserEmail', '{"TNUserID":"7","EmailData":[5001]}'),
                              ('deleteUserEmail', '{"TNUserID":"7"}'),
                              ('changeOrderStatus', '{"TNUserID":"7"}')):
            self.assertEqual(self.post(single(param, method=method))['code'], -1, (method, param))
        deleted = self.post(single('{"TNUserID":"7","EmailData":["5001"]}', method='deleteUserEmail'))
        self.assertEqual(deleted['code'], 1)
        # Not booked twice, then booked with the profile and the records; the last reply repeats.
        asked = '{"TNUserID":"7","OrderID":"A1","OS_Type":"1"}'
        polls = [self.post(single(asked, method='checkUserDepositInfo')) for _ in range(4)]
        self.assertEqual([p['code'] for p in polls], [0, 0, 1, 1])
        booked = polls[2]['info']
        # The booked product's diamonds are added to the player's, once per order.
        self.assertEqual((booked['OrderID'], booked['UserName'], booked['AntsCurrency']), ('A1', 'Seven', 60))
        self.assertEqual((polls[3]['info']['AntsCurrency'], booked['CumulateRMB']), (60, 6))
        # Once booked, the parameters are checked (the "not booked" answers are served as they stand).
        self.assertEqual(self.post(single('{"TNUserID":"7","OrderID":"A"}', method='checkUserDepositInfo'))['code'], -1)
        self.assertEqual(self.post(single('{"TNUserID":"7","OrderID":"A1"}', method='changeOrderStatus'))['code'], 1)

    def test_mail_claims_and_daily_pickups_keep_their_state(self):
        key = '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'
        ask = lambda method, param: self.post(single(param, user='10001', key=key, method=method))
        claim = ask('userGetEmailReward', '{"TNUserID":"10001","TNUserEmailID":"5001"}')
        self.assertEqual(claim['code'], 1, claim['errMsg'])
        # Five heroes are five whole cards.
        self.assertEqual([(c['HeroDefinitionID'], c['CardLevel']) for c in claim['info']['TNUserHeroCards']],
                         [(1301, 1)] * 5)
        self.assertEqual(claim['info']['TNUserSkillCards'][0]['Amount'], 10)
        # Claimed once: gone from the mailbox; a mail without attachments cannot be claimed.
        self.assertEqual(ask('userGetEmailReward', '{"TNUserID":"10001","TNUserEmailID":"5001"}')['code'], 2)
        self.assertEqual(ask('userGetEmailReward', '{"TNUserID":"10001","TNUserEmailID":"5002"}')['code'], 3)
        mails = ask('getEmailInfo', '{"TNUserID":"10001"}')['info']['TNUserEmail']
        self.assertEqual([m['TNUserEmailID'] for m in mails], ['5002', '5003'])
        deposit = ask('getEmailDepositDataInfo', '{"TNUserID":"10001"}')
        # The notice shows the player as the booking left it; it credits nothing itself.
        self.assertEqual((deposit['info']['AntsCurrency'], deposit['info']['UserName']), (85, 'Aldric'))

        with tempfile.TemporaryDirectory() as folder:
            for method in ('userLoginBonus', 'gainDailyActivityReward'):
                with open(os.path.join(folder, method + '.json'), 'w') as f:
                    json.dump([{'code': 1, 'errMsg': '', 'info': {'Now': now}}
                               for now in ('2026-01-15 10:00:00', '2026-01-16 04:59:59', '2026-01-16 05:00:00')], f)
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            signs = [ask('userLoginBonus', '{"TNUserID":"10001"}') for _ in range(3)]
            self.assertEqual([r['code'] for r in signs], [1, 2, 1])
            bonus = signs[2]['info']['TNUserLoginBonus']
            self.assertEqual((bonus['CurrentYearAndMonth'], bonus['PickupAmount']), ('1', 2))
            self.assertEqual(signs[0]['info']['GoodsType'], 6)
            self.assertNotIn('Now', signs[0]['info'])
            gains = [ask('gainDailyActivityReward', '{"TNUserID":"10001","ActivityType":1}') for _ in range(3)]
            self.assertEqual([r['code'] for r in gains], [1, 3, 1])
            self.assertEqual(gains[0]['info']['TNDailyRewardRec']['PickupTime'], '2026-01-15 10:00:00')
            self.assertEqual(gains[0]['info']['TNUser']['LevelUpgradeFlag'], 0)
            self.assertEqual(ask('gainDailyActivityReward', '{"TNUserID":"10001","ActivityType":77}')['code'], 2)
            self.assertEqual(ask('gainDailyActivityReward', '{"TNUserID":"10001","ActivityType":"1"}')['code'], -1)

    def test_battle_sync_answers_each_file_and_checks_each_record(self):
        info = ('{"FileID":"1_0001","TNInstanceID":"10101","HeroFlag":0,"Flag":-1,"Winer":1,"PlayTime":5,'
                '"PhysicalPowerLeft":-1,"ObtainGolden":9,"StarsObtained":3,"AwardData":[{"TNInstanceAwardID":"A","RandomNum":4}]}')
        good = '{"TNUserID":"7","SyncFlag":2,"DeviceID":"DEV1","TNInstanceSyncData":[%s,%s]}' % (
            info, info.replace('1_0001', '1_0002'))
        reply = self.post(single(good, method='syncUserInstancePassedAwardData'))
        self.assertEqual(reply['code'], 1, reply['errMsg'])
        self.assertEqual(reply['info']['SyncStatus'], [{'FileID': '1_0001', 'SyncResult': 1},
                                                       {'FileID': '1_0002', 'SyncResult': 1}])
        self.assertEqual(len(reply['info']['TNUser']), 15)
        self.assertEqual(reply['info']['TNUser']['LevelUpgradeFlag'], 0)
        act = ('{"TNUserID":"7","DeviceID":"DEV1","TNActInstanceSyncData":[{"FileID":"3_0001","ActDiffDefinitionID":21,'
               '"WhichWeek":2,"HeroFlag":0,"PlayTime":5,"ObtainGolden":40,"StarsObtained":0,"Winer":1,'
               '"AwardData":[{"AwardID":4,"AwardAmount":120,"RandomNum":55}]}]}')
        reply = self.post(single(act, method='syncUserActInstancePassedAwardData'))
        self.assertEqual(reply['code'], 1, reply['errMsg'])
        self.assertEqual(sorted(reply['info']['TNUser']),
                         ['FriendsHeroLastUsed', 'FriendsHeroUsage', 'FriendsTeamLastUsed', 'GameCurrency'])
        bad = [
            good.replace('"SyncFlag":2', '"SyncFlag":1'),
            good.replace('"TNUserID":"7"', '"TNUserID":7'),
            good.replace('"DeviceID":"DEV1"', '"DeviceID":"DEV9"'),
            good.replace('"HeroFlag":0,"Flag":-1', '"Flag":-1,"HeroFlag":0'),
            good.replace('"RandomNum":4', '"RandomNum":"4"'),
            good.replace('"Winer":1', '"Winer":true'),
            '{"TNUserID":"7","SyncFlag":2,"DeviceID":"DEV1","TNInstanceSyncData":[]}',
        ]
        for param in bad:
            self.assertEqual(self.post(single(param, method='syncUserInstancePassedAwardData'))['code'], -1, param)
        # An accepted id sent again as it was is answered again; with another battle in it, refused.
        again = self.post(single(good, method='syncUserInstancePassedAwardData'))
        self.assertEqual([s['SyncResult'] for s in again['info']['SyncStatus']], [1, 1])
        other = good.replace('"ObtainGolden":9', '"ObtainGolden":10', 1)
        reused = self.post(single(other, method='syncUserInstancePassedAwardData'))
        # The refusal names the last id of the family the device had accepted.
        self.assertEqual(reused['info']['SyncStatus'], [{'FileID': '1_0001', 'SyncResult': 0, 'LastFileID': '1_0002'},
                                                        {'FileID': '1_0002', 'SyncResult': 1}])
        # Another device's ids are its own.
        elsewhere = other.replace('"DeviceID":"DEV1"', '"DeviceID":"DEV2"')
        self.assertEqual([s['SyncResult'] for s in self.post(single(elsewhere, method='syncUserInstancePassedAwardData',
                                                                    device='DEV2'))['info']['SyncStatus']], [1, 1])

    def test_relief_refresh_checks_the_user_and_serves_refusals_as_they_stand(self):
        reply = self.post(single('{"TNUserID":"7"}', method='refreshFriendCards'))
        self.assertEqual(reply['code'], 1, reply['errMsg'])
        self.assertEqual([c['FriendName'] for c in reply['info']['TNFriendCard']], ["O'Neil", 'Marek'])
        for param in ('{"TNUserID":7}', '{"TNUserID":"8"}', '{}', '[]'):
            self.assertEqual(self.post(single(param, method='refreshFriendCards'))['code'], -1, param)
        # Refusals and malformed codes are served as they stand, whoever asks.
        variants = os.path.join(DATA, 'variants')
        for name, code in (('relief-refused', 0), ('relief-code-text', '1')):
            self.assertEqual(self.control('data', dir=os.path.join(variants, name))[0], 200)
            self.assertEqual(self.post(single('{"TNUserID":"8"}', method='refreshFriendCards'))['code'], code, name)
        self.assertEqual(self.control('data', dir=os.path.join(variants, 'relief-empty'))[0], 200)
        self.assertEqual(self.post(single('{"TNUserID":"7"}', method='refreshFriendCards'))['info'], {'TNFriendCard': []})

    def test_card_team_methods_check_their_members(self):
        # The second sample player holds the cards and teams named and can pay for two slots.
        user, key = '10020', '9B4D2F7A1C6E48D0B3A5F9E2C7D1B6A4'
        good = [('createCardTeam', '{"TeamNum":3,"HeroCards":[{"TNUserHeroCardsID":"101","Position":1}],"TNUserID":"10020"}'),
                ('createCardTeam', '{"TNUserID":"10020"}'),
                ('changeCardTeam', '{"TNCardTeamID":"301","HeroCards":[],"TNUserID":"10020"}'),
                ('replaceCardTeamEquipment', '{"TNUserID":"10020","TNCardTeamID":"301","TeamEquipmentID":""}')]
        for method, param in good:
            self.assertEqual(self.post(single(param, user=user, key=key, method=method))['code'], 1, (method, param))
        slot = self.post(single('{"TNUserID":"10020"}', user=user, key=key, method='createCardTeam'))
        self.assertEqual((slot['info']['AntsCurrency'], slot['info']['SelfTeam'][0]['CardTeamMember']),
                         (2400 - 400 - 800, []))
        bad = [('createCardTeam', '{"HeroCards":[],"TeamNum":2,"TNUserID":"7"}'),
               ('createCardTeam', '{"TeamNum":"2","HeroCards":[],"TNUserID":"7"}'),
               ('createCardTeam', '{"TNUserID":7}'),
               ('changeCardTeam', '{"TNCardTeamID":"ct7","HeroCards":[{"TNUserHeroCardsID":"h1","Position":6}],"TNUserID":"7"}'),
               ('changeCardTeam', '{"TNCardTeamID":"ct7","HeroCards":[{"Position":1,"TNUserHeroCardsID":"h1"}],"TNUserID":"7"}'),
               ('changeCardTeam', '{"TNCardTeamID":"ct7","HeroCards":[{"TNUserHeroCardsID":"a","Position":2},'
                                  '{"TNUserHeroCardsID":"b","Position":2}],"TNUserID":"7"}'),
               ('changeCardTeam', '{"TNCardTeamID":"ct7","HeroCards":[],"TNUserID":"8"}'),
               ('replaceCardTeamEquipment', '{"TNUserID":"7","TNCardTeamID":"ct7"}')]
        for method, param in bad:
            self.assertEqual(self.post(single(param, method=method))['code'], -1, (method, param))

    def test_card_teams_are_kept_per_player(self):
        keys = {'10020': '9B4D2F7A1C6E48D0B3A5F9E2C7D1B6A4', '10001': '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'}
        key = keys['10020']

        def hero(card, position):
            return '{"TNUserHeroCardsID":"%s","Position":%d}' % (card, position)

        def create(number, *cards):
            return 'createCardTeam', '{"TeamNum":%d,"HeroCards":[%s],"TNUserID":"10020"}' % (number, ','.join(cards))

        def change(team, *cards):
            return 'changeCardTeam', '{"TNCardTeamID":"%s","HeroCards":[%s],"TNUserID":"10020"}' % (team, ','.join(cards))

        def equip(team, equipment):
            return 'replaceCardTeamEquipment', \
                '{"TNUserID":"10020","TNCardTeamID":"%s","TeamEquipmentID":"%s"}' % (team, equipment)

        slot = ('createCardTeam', '{"TNUserID":"10020"}')

        def player(user='10020'):
            """(team number: members by position and equipment, diamonds, gold) as the server serves them."""
            data = self.post(single('{"TNUserID":"%s","ItemType":0}' % user, user=user, key=keys[user],
                                    method='getUserDataInfo'))['info']
            profile = self.post(single('{"TNUserID":"%s"}' % user, user=user, key=keys[user], method='getUserInfo'))['info']
            teams = {t['TeamNum']: (' '.join('%d=%s' % (m['Position'], m['TNUserHeroCardsID'])
                                            for m in sorted(t['CardTeamMember'], key=lambda m: m['Position'])),
                                    t['TeamEquipmentID']) for t in data['UserCardTeam']}
            return teams, profile['AntsCurrency'], profile['GameCurrency']

        sample = {1: ('1=101 2=102 3=103 4=104 5=105', '201'), 2: ('1=106 2=101', '')}
        # Each step: the request, the code answered, and the player after it (teams, diamonds, gold).
        steps = [
            ('slot 3 costs 200 diamonds', slot, 1, ({**sample, 3: ('', '')}, 2200, 240000)),
            ('a card put on and one moved', change('302', hero('', 1), hero('103', 3), hero('106', 5)),
             1, ({**sample, 2: ('2=101 3=103 5=106', ''), 3: ('', '')}, 2200, 240000)),
            ('a card the player does not hold', change('302', hero('999', 1)), 2, None),
            ('the same card twice in a team', change('302', hero('103', 4)), 2, None),
            ('a team the player does not have', change('ct7', hero('101', 1)), 2, None),
            ('equipment put on', equip('302', '202'), 1,
             ({**sample, 2: ('2=101 3=103 5=106', '202'), 3: ('', '')}, 2200, 240000)),
            ('equipment the player does not hold', equip('302', 'e9'), 2, None),
            ('equipment taken off', equip('301', ''), 1,
             ({1: (sample[1][0], ''), 2: ('2=101 3=103 5=106', '202'), 3: ('', '')}, 2200, 240000)),
            ('slot 4 costs 400 diamonds', slot, 1,
             ({1: (sample[1][0], ''), 2: ('2=101 3=103 5=106', '202'), 3: ('', ''), 4: ('', '')}, 1800, 240000)),
            ('a new team of held cards in the free slot', create(5, hero('104', 2), hero('105', 1)), 1,
             ({1: (sample[1][0], ''), 2: ('2=101 3=103 5=106', '202'), 3: ('', ''), 4: ('', ''),
               5: ('1=105 2=104', '')}, 1800, 240000)),
            ('every slot taken', slot, 2, None),
            ('a team number taken already', create(2, hero('101', 1)), 2, None),
            ('a team number beyond the slots', create(6, hero('101', 1)), 2, None),
            ('a new team of a card not held', create(3, hero('x', 1)), 2, None),
        ]
        expected = (sample, 2400, 240000)
        self.assertEqual(player(), expected)
        for name, (method, param), code, after in steps:
            reply = self.post(single(param, user='10020', key=key, method=method))
            self.assertEqual(reply['code'], code, (name, reply))
            if code == 1:
                self.assertEqual(len(reply['info']['SelfTeam']), 1, name)
            expected = after or expected
            self.assertEqual(player(), expected, name)
        # The sample player's 85 diamonds do not pay for slot 3.
        before = player('10001')
        reply = self.post(single('{"TNUserID":"10001"}', user='10001', key=keys['10001'], method='createCardTeam'))
        self.assertEqual(reply['code'], 2, reply)
        self.assertEqual(player('10001'), before)
        self.assertEqual((len(before[0]), before[1]), (2, 85))
        # A test folder's reply is served as it stands.
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'changeCardTeam.json'), 'w', encoding='utf-8') as f:
                json.dump({'code': 1, 'errMsg': '', 'info': {'SelfTeam': []}}, f)
            # A new fixture folder starts the user table afresh.
            self.assertEqual(self.control('data', dir=folder)[0], 200)
            method, param = change('302', hero('103', 1))
            self.assertEqual(self.post(single(param, user='10020', key=key, method=method))['info'], {'SelfTeam': []})
            self.assertEqual(player(), (sample, 2400, 240000), 'a scripted reply changes no team')

    def test_team_equipment_and_research_keep_the_users_state(self):
        key = '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param):
            return self.post(single(param, user='10001', key=key, method=method))
        # Level 4 of item 201 asks eight symbols of the first kind, of which the player has none.
        up = call('upgradeEquip', '{"TNUserID":"10001","TNUserEquipmentID":"201"}')
        self.assertEqual((up['code'], up['errMsg']), (3, '灰烬符文不足：需要8个，现有0个'), up)
        points = call('distributionResetEquipPoint', '{"TNUserID":"10001","TNUserEquipmentID":"201","PointType":2,"Point":1}')
        self.assertEqual(points['info']['TNUserEquipment']['Attack'], 3.0)
        self.assertEqual(points['info']['TNUser'], {'GameCurrency': 15400, 'AntsCurrency': 85})
        # Twelve gene pieces of goods 1303 (ten and no gold make one): a gene, two pieces left.
        merge = call('pieceMergeGoods', '{"TNUserID":"10001","TNStorageID":"1504"}')
        self.assertEqual(merge['code'], 1, merge)
        self.assertEqual([(s['GoodsType'], s['GoodsID'], s['Amount']) for s in merge['info']['Goods']['TNStorage']],
                         [(13, 1303, 1), (14, 1303, 2)])
        self.assertEqual(merge['info']['TNUser'], {'GameCurrency': 15400, 'AntsCurrency': 85})
        # Two pieces are too few now; hero pieces are no goods pieces; and a research beyond the
        # player's level is refused too.
        self.assertEqual(call('pieceMergeGoods', '{"TNUserID":"10001","TNStorageID":"1504"}')['code'], 3)
        self.assertEqual(call('pieceMergeGoods', '{"TNUserID":"10001","TNStorageID":"1502"}')['code'], 3)
        research = [call('upgradeResearch', '{"TNUserID":"10001","ResearchType":1}') for _ in range(4)]
        self.assertEqual([r['code'] for r in research], [1, 1, 1, 3])
        self.assertEqual([r['info'].get('MoveDuration') for r in research[:3]], [6, 7, 8])
        self.assertEqual(research[2]['info']['GameCurrency'], 15400 - 6000)
        self.assertEqual(research[3]['errMsg'], '玩家等级不足：需要20级')
        for method, param in [('upgradeEquip', '{"TNUserEquipmentID":"201","TNUserID":"10001"}'),
                              ('distributionResetEquipPoint',
                               '{"TNUserID":"10001","TNUserEquipmentID":"201","PointType":"0","Point":1}'),
                              ('replacementEquipSkill', '{"TNUserID":"10001","TNUserEquipmentID":"201"}'),
                              ('upgradeResearch', '{"TNUserID":10001,"ResearchType":1}')]:
            self.assertEqual(call(method, param)['code'], -1, (method, param))
        self.assertEqual(call('upgradeEquip', '{"TNUserID":"10001","TNUserEquipmentID":"999"}')['code'], 3)

    def test_rewards_keep_the_users_records_and_purse(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param):
            return self.post(single(param, user=user, key=key, method=method))

        # Record 1301: achievement 1, stage 2 reached, stage 1 taken; stage 2 gives 30 diamonds.
        taken = call('gainAchievementReward', '{"TNUserID":"10001","TNAchievementRecID":"1301"}')
        self.assertEqual(taken['code'], 1, taken)
        self.assertEqual(taken['info']['TNAchievementRec']['PickupStage'], 2)
        self.assertEqual(taken['info']['TNUser'], {'AntsCurrency': 115, 'GameCurrency': 15400})
        for param, code in [('{"TNUserID":"10001","TNAchievementRecID":"1301"}', 3),
                            ('{"TNUserID":"10001","TNAchievementRecID":"9"}', 2),
                            ('{"TNUserID":"7","TNAchievementRecID":"1301"}', -1)]:
            self.assertEqual(call('gainAchievementReward', param)['code'], code, param)
        # Registered in 2024: the seven days are long over. Step 2101 is not finished.
        self.assertEqual(call('gainTN7DayGiftPickup', '{"TNUserID":"10001"}')['code'], 3)
        self.assertEqual(call('gainUserPickupGift', '{"TNUserID":"10001","UserPickupGiftRecID":"2101"}')['code'], 3)
        self.assertEqual(call('gainUserPickupGift', '{"TNUserID":"10001","UserPickupGiftRecID":"x"}')['code'], 2)
        variants = os.path.join(DATA, 'variants')
        for name, message in (('rewards-refused', '现在还不能领取'), ('rewards-refused-bare', None)):
            self.assertEqual(self.control('data', dir=os.path.join(variants, name))[0], 200)
            for method in ('gainAchievementReward', 'gainTN7DayGiftPickup', 'gainUserPickupGift'):
                reply = call(method, '{"TNUserID":"10001"}')
                self.assertEqual((reply['code'], reply.get('errMsg')), (5, message), (name, method))

    def test_refusals_tell_the_player_in_chinese_and_log_the_detail(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'
        # (method, parameter, code, the text the player reads, the log's detail or None)
        cases = [
            ('upgradeHeroCard', '{"TNUserID":"10001","TNUserHeroCardsID":"nope","ExpCardsData":[]}', 2,
             '没有找到这名英雄', "upgradeHeroCard: the player holds no hero card 'nope'"),
            ('evolutionHeroCard', '{"TNUserID":"10001","TNUserHeroCardsID":"105"}', 2, '英雄需达到50级才能进化', None),
            ('sendChatMessage', '{"SenderID":"10001","ReceiverID":"1","Message":"  ","ReceiverName":""}', 2,
             '请先输入内容', None),
            ('requestFriend', '{"Applicant":"10001","Receiver":"99999"}', 2, '没有这个玩家',
             "requestFriend: no player '99999'"),
            ('updateUserName', '{"TNUserID":"10001","UserName":"%s"}' % ('a' * 33), 2,
             '名字不能为空，最多32个字母或10个汉字', 'updateUserName: the name must have 1 to 32 bytes'),
            ('userGetEmailReward', '{"TNUserID":"10001","TNUserEmailID":"x"}', 2, '没有找到这封邮件',
             'userGetEmailReward: no mail x'),
            ('buyGoods', '{"TNUserID":"10001","TNShoppingStoreID":"9"}', 2, '商店里没有这件商品',
             "buyGoods: no offer '9' in the shop list"),
            ('changeCardTeam', '{"TNCardTeamID":"ct9","HeroCards":[],"TNUserID":"10001"}', 2, '没有找到这个队伍',
             "changeCardTeam: the player has no team 'ct9'"),
        ]
        for method, param, code, text, detail in cases:
            reply = self.post(single(param, user=user, key=key, method=method))
            # Nothing but the three members goes out: the detail stays in the log.
            self.assertEqual(reply, {'code': code, 'info': {}, 'errMsg': text}, method)
            entry = self.log()[-1]
            self.assertEqual((entry['errMsg'], entry['detail']), (text, detail), method)
        # A batch logs the details of its refused elements together.
        both = self.post(batch([(cases[0][0], cases[0][1]), ('getServerTime', ''), (cases[3][0], cases[3][1])],
                               user=user, key=key))
        self.assertEqual([r['result']['code'] for r in both], [2, 1, 2])
        self.assertNotIn('_logDetail', json.dumps(both))
        self.assertEqual(self.log()[-1]['detail'], '%s; %s' % (cases[0][4], cases[3][4]))

    def test_profile_methods_check_their_members_and_keep_the_profile(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param):
            return self.post(single(param, user=user, key=key, method=method))

        self.assertEqual(call('updateUserPhoto', '{"TNUserID":"10001","UserPhoto":"hero_s_2.png"}')['code'], 1)
        self.assertEqual(call('getUserInfo', '{"TNUserID":"10001"}')['info']['UserPhoto'], 'hero_s_2.png')
        names = [call('getUserNameInfo', '{}')['info']['UserName'] for _ in range(4)]
        self.assertEqual(names, ['沈青岚', '陆子墨', '苏晚晴', '顾长风'])
        # The sample player has 85 diamonds, the rename costs 100.
        self.assertEqual(call('updateUserName', '{"TNUserID":"10001","UserName":"Brisk Otter"}')['code'], 3)
        for method, param, code in [
                ('updateUserPhoto', '{"TNUserID":"10001","UserPhoto":""}', -1),
                ('updateUserPhoto', '{"UserPhoto":"a.png","TNUserID":"10001"}', -1),
                ('updateUserPhoto', '{"TNUserID":"7","UserPhoto":"a.png"}', -1),
                ('getUserNameInfo', '{"TNUserID":"10001"}', -1),
                ('updateUserName', '{"TNUserID":"10001"}', -1),
                ('updateUserName', '{"TNUserID":"10001","UserName":""}', 2),
                ('updateUserName', '{"TNUserID":"10001","UserName":"%s"}' % ('\u00e9' * 17), 2)]:
            self.assertEqual(call(method, param)['code'], code, (method, param))
        variants = os.path.join(DATA, 'variants')
        for name, codes in (('profile-refused', (2, 2, 4, 2)), ('profile-refused-bare', (0, 0, 0, 0))):
            self.assertEqual(self.control('data', dir=os.path.join(variants, name))[0], 200)
            for method, code in zip(('updateUserPhoto', 'getUserNameInfo', 'updateUserName', 'userAccountBinding'),
                                    codes):
                self.assertEqual(call(method, '{}')['code'], code, (name, method))
        self.assertEqual(self.control('data', dir=os.path.join(variants, 'profile-binding-half'))[0], 200)
        bound = call('userAccountBinding', '{"TNUserID":"10001","UserAccount":"O\'Neil","Password":"pw"}')
        self.assertEqual(bound['info'], {'UserAccount': "O'Neil"})
        # Another player's account is refused in words the player reads.
        taken = call('userAccountBinding', '{"TNUserID":"10001","UserAccount":"brisca","Password":"pw"}')
        self.assertEqual((taken['code'], taken['errMsg'], taken['info']), (-1, '该账号已被绑定', {}))

    def test_worship_gives_the_gold_of_its_price_row(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def call(method, param):
            return self.post(single(param, user=user, key=key, method=method))

        with open(os.path.join(DATA, 'definitions', 'TNPriceDefinition.json'), encoding='utf-8') as f:
            rows = json.load(f)['TNPriceDefinition']
        effects = [r['Effect'] for r in rows if r['UIType'] == 17 and r['PurchaseTimes'] == 1]
        self.assertEqual(effects, [1000], 'the client names the worship gold from this row')
        before = call('getUserInfo', '{"TNUserID":"10001"}')['info']['GameCurrency']
        reply = call('FriendWorship', '{"TNUserID":"10001","Flag":1,"FriendID":"10002"}')
        self.assertEqual(reply['code'], 1, reply)
        self.assertEqual(reply['info']['GameCurrency'], before + effects[0])

    def test_guide_progress_names_the_guide_of_its_step(self):
        user, key = '10001', '5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8'

        def record(step, status):
            reply = self.post(single('{"TNUserID":"10001","UserGuideStepDefinitionID":%d,"Status":%d}'
                                     % (step, status), user=user, key=key, method='updateUserNewTasks'))
            self.assertEqual(reply['code'], 1, reply)
            return reply['info'].get('TNNewUserTasksRec')

        with open(os.path.join(DATA, 'definitions', 'UserGuideStepDefinition.json'), encoding='utf-8') as f:
            steps = {r['UserGuideStepDefinitionID']: r['Type'] for r in json.load(f)['UserGuideStepDefinition']}
        self.assertGreater(len(set(steps.values())), 1, 'the sample has steps of more than one guide')
        for step, guide in sorted(steps.items()):
            for status in (2, 1):
                rec = record(step, status)
                self.assertEqual((rec['NewUserTaskRecID'], rec['Type'], rec['UserGuideStep'], rec['Status']),
                                 ('nut-%d' % guide, guide, step, status), step)
        self.assertIsNone(record(0, 1), 'a guide without a start step names no guide')

    def test_sample_chapters_hold_scenes_of_each_type_with_their_stages(self):
        def rows(name):
            with open(os.path.join(DATA, 'definitions', name + '.json'), encoding='utf-8') as f:
                return json.load(f)[name]

        maps = [r['TNWorldMapID'] for r in rows('TNWorldMap')]
        scenes = rows('TNInstanceScene')
        with open(os.path.join(DATA, 'instanceScenes.json'), encoding='utf-8') as f:
            stages = json.load(f)['scenes']
        # The world map strings the chapters of the table together, per instance type; a chapter
        # without scenes of that type breaks the strip and is logged as a gap.
        for kind in (1, 2):
            for chapter in maps:
                held = [s['TNInstanceSceneID'] for s in scenes
                        if s['InstanceType'] == kind and s['TNWorldMapID'] == chapter]
                self.assertTrue(held, 'chapter %d has no scene of type %d' % (chapter, kind))
                for scene in held:
                    self.assertIn(str(scene), stages, 'scene %d has no stage data' % scene)
        with open(os.path.join(DATA, 'users.json'), encoding='utf-8') as f:
            profile = next(u for u in json.load(f) if u['TNUserID'] == '10001')['UserInfo']
        for key in ('GeneralTNWorldMapID', 'EssenceTNWorldMapID'):
            self.assertIn(profile.get(key), maps, 'the sample player\'s %s' % key)

if __name__ == '__main__':
    unittest.main()

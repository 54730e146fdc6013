#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets of the game's readers from the stand-in server's own
answers: each seed is a reply the server gives the sample users for a real request, or a file
as the client stores it, led by the byte that chooses the target's reader.

    python3 tests/fuzz/make_seeds.py            # rewrites the seeds it makes, leaves the others

The server runs in this process on its sample data (tools/server/data), one fresh session per
target, so the seeds change only when the server's data or handlers do. The reply handlers'
seeds (corpus/replies) are captured by the replies target itself against a running server (see
reply_scenarios.h); this script adds those capture cannot have: successes of other users, the
booked deposit, the account binding, the mail flags' replies, a rename that pushes records and the
successes of the scenarios whose player holds more than the sample player
(reply_scenarios_holdings.json).
"""
import json
import os
import sqlite3
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
DATA = os.path.join(ROOT, 'tools', 'server', 'data')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'server'))

from gameserver import handlers, session as sessions  # noqa: E402

USER = '10001'


class Env:
    def __init__(self, user_id, device_id):
        self.user_id = user_id
        self.device_id = device_id


def new_session():
    log = tempfile.NamedTemporaryFile(prefix='tarnels_seed_log_', delete=False)
    log.close()
    return sessions.Session('seeds', DATA, sessions.Log(log.name))


def reply(s, method, param, user=USER, device='TARNELS-DEV-0001'):
    answer = s._call(method, json.dumps(param, ensure_ascii=False), Env(user, device))
    if not isinstance(answer, dict):
        raise SystemExit('%s gave no reply object: %r' % (method, answer))
    return answer


def text(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


def write(target, name, data, mode=None):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    body = data if isinstance(data, bytes) else text(data).encode('utf-8') if not isinstance(data, str) else data.encode('utf-8')
    if mode is not None:
        body = bytes([mode]) + body
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(body)


def login_seeds():
    s = new_session()
    write('login', 'new-device', reply(s, 'initializeUserByDeviceID', {'DeviceID': 'FUZZ-DEV-1'}, user='', device='FUZZ-DEV-1'))
    known = reply(s, 'initializeUserByDeviceID', {'DeviceID': 'TARNELS-DEV-0001'}, user='', device='TARNELS-DEV-0001')
    write('login', 'known-device', known)
    # The reply a login gives with the seven-day records it hands to the user store.
    gifts = dict(known, info=dict(known['info'], UserPickupGiftRec=[
        {'UserPickupGiftRecID': 'g1', 'GiftType': 1, 'AwardStep': 2, 'Cumulate': 3, 'FinishFlag': 1,
         'FinishTime': '2026-01-01 00:00:00', 'PickupTime': ''},
        {'UserPickupGiftRecID': 'g2', 'GiftType': 2, 'AwardStep': 1, 'Cumulate': 0, 'FinishFlag': 0,
         'FinishTime': '', 'PickupTime': ''}]))
    write('login', 'pickup-gifts', gifts)
    write('login', 'wrong-password', reply(s, 'userLogin', {'UserAccount': 'aldric', 'Password': 'X'}, user=''))


def scenes_seeds():
    s = new_session()
    single = reply(s, 'getInstanceSceneDefDataInfo', {'TNInstanceSceneID': 101})
    write('scenes', 'scene-101', single, 0)
    write('scenes', 'scene-missing', reply(s, 'getInstanceSceneDefDataInfo', {'TNInstanceSceneID': 999}), 0)
    write('scenes', 'scenes-batch', reply(s, 'getMultiInstanceSceneDefDataInfo', {'InstanceSceneIDData': [101, 102, 201]}), 1)
    write('scenes', 'scene-file', {'info': single['info']}, 2)
    activities = reply(s, 'getActInstanceDefinitionDataInfo', {})
    write('scenes', 'activities', activities, 3)
    write('scenes', 'activities-file', {'info': activities['info']}, 4)


def deftables_seeds():
    for number, name in [(0, 'TNWorldMap'), (1, 'TNInstanceScene'), (4, 'HeroDefinition'), (12, 'TNPriceDefinition'),
                         (22, 'VIPBenefitDefinition'), (32, 'HolidayActDefinition'), (34, 'ActDiffDefinition'),
                         (35, 'UserGuideDefinition'), (36, 'UserGuideStepDefinition'), (37, 'GUTips')]:
        # Each file holds the table's text as the client stores it.
        with open(os.path.join(DATA, 'definitions', name + '.json'), 'rb') as f:
            write('deftables', 'table-%02d-%s' % (number, name), f.read(), number)
    s = new_session()
    with open(os.path.join(DATA, 'definitionVersions.json'), encoding='utf-8') as f:
        version = json.load(f).get('Version', 1)
    update = reply(s, 'getDefinitionTableUpdateInfo', {'Version': max(0, version - 1)})
    write('deftables', 'update-recent', update, 42)
    write('deftables', 'update-stale-scenes', dict(update, info=dict(update['info'], InstanceFlag=True, DefinitionData={})), 42)


def mailshop_seeds():
    s = new_session()
    write('mailshop', 'mails-all', reply(s, 'syncGetAllEmailInfo', {'TNUserID': USER}), 0)
    write('mailshop', 'mails-new', reply(s, 'getEmailInfo', {'TNUserID': USER}), 1)
    write('mailshop', 'mails-deleted', reply(s, 'syncGetAllEmailInfo', {'TNUserID': USER}), 2)
    write('mailshop', 'shop', reply(s, 'getShopInfo', {'TNUserID': USER}), 3)
    s = new_session()
    write('mailshop', 'store-refresh', reply(s, 'refreshShop', {'TNUserID': '10020'}, user='10020'), 4)


def features_seeds():
    s = new_session()
    write('features', 'lottery-entry', reply(s, 'getUserLotteryInfo', {'TNUserID': USER}), 0)
    team = reply(s, 'changeCardTeam', {'TNCardTeamID': '301', 'HeroCards': [], 'TNUserID': USER})
    write('features', 'team-change', team, 1)
    write('features', 'team-slot', reply(s, 'createCardTeam', {'TNUserID': '10020'}, user='10020'), 2)
    write('features', 'team-slot-refused', reply(s, 'createCardTeam', {'TNUserID': USER}), 2)
    write('features', 'relief-heroes',
          reply(s, 'getFriendHeroCardAndTeamInfo', {'TNUserID': USER, 'FriendID': '10002', 'Type': '1'}), 3)
    write('features', 'relief-teams',
          reply(s, 'getFriendHeroCardAndTeamInfo', {'TNUserID': USER, 'FriendID': '10002', 'Type': '2'}), 4)
    write('features', 'relief-borrow-heroes',
          reply(s, 'addTNFriendCard', {'TNUserID': USER, 'FriendID': '10002', 'HeroCardData': ['8101', '8102']}), 5)
    write('features', 'relief-borrow-team', reply(s, 'addOrAlterFriendCardTeam', {'TNUserID': USER, 'TNCardTeamID': '8301'}), 6)
    # A new account, for whom the seven days have just begun.
    new = reply(s, 'initializeUserByDeviceID', {'DeviceID': 'FUZZ-DEV-2'}, user='', device='FUZZ-DEV-2')['info']['TNUserID']
    write('features', 'seven-day-gift', reply(s, 'gainTN7DayGiftPickup', {'TNUserID': new}, user=new), 7)
    write('features', 'seven-day-gift-over', reply(s, 'gainTN7DayGiftPickup', {'TNUserID': USER}), 7)


def session_seeds():
    s = new_session()
    write('session', 'badges', reply(s, 'getUserModelStatusInfo', {'TNUserID': USER}), 0)
    write('session', 'server-time', reply(s, 'getServerTime', {}), 1)
    write('session', 'last-login', reply(s, 'updateLastLoginTime', {'TNUserID': USER}), 2)
    profile = reply(s, 'getUserInfo', {'TNUserID': USER})
    records = reply(s, 'getUserDataInfo', {'TNUserID': USER, 'ItemType': 0})
    write('session', 'profile-and-records',
          {'code': 1, 'errMsg': '', 'info': {'UserInfo': profile['info'], 'UserData': records['info']}}, 3)
    write('session', 'login-time', '2026-01-01 09:30:00', 4)


def accounts_seeds():
    # The table as the client makes it, with two remembered accounts.
    path = tempfile.mktemp(prefix='tarnels_seed_accounts_')
    db = sqlite3.connect(path)
    db.execute('CREATE TABLE TBL_Account (TNUserID TEXT PRIMARY KEY, UserNetKey TEXT, AccountName TEXT, '
               'PwdMD5 TEXT, Display INTEGER, LoginTime TEXT)')
    db.execute("INSERT INTO TBL_Account VALUES('10001','5C2E8A1F7B3D49E6A0F4C7B2E9D1A3F8','aldric',"
               "'0CC175B9C0F1B6A831C399E269772661','1','2026-01-01 09:30:00')")
    db.execute("INSERT INTO TBL_Account VALUES('10020','K','','','1','2025-12-31 23:59:59')")
    db.commit()
    db.close()
    with open(path, 'rb') as f:
        write('accounts', 'database', f.read(), 0)
    os.remove(path)
    cells = [b'\x0010020', b'\x00K', b'\x00', b'\x00', b'\x011', b'\x002025-12-31 23:59:59',
             b'\x00other', b'\x02\xff\xfe', b'\x00name', b'', b'\x033.5', b'\x00now']
    write('accounts', 'rows', b'\x00'.join(cells), 1)


def guideaward_seeds():
    folder = os.path.join(ROOT, 'Resources', 'guide')
    with open(os.path.join(folder, 'Guide_Award.xml'), 'rb') as f:
        write('guideaward', 'award-xml', f.read(), 0)
    with open(os.path.join(folder, 'userGuideHero316_UserLottery_json.txt'), 'rb') as f:
        write('guideaward', 'lottery-json', f.read(), 1)


def replies_seeds():
    # What the captured seeds cannot have: the replies target plays user 10020, whose server
    # holds no mail and whose seven days are over; these are the same windows' successes.
    s = new_session()
    write('replies', 'mail-attachments.10001',
          'mail-attachments\n' + text(reply(s, 'userGetEmailReward', {'TNUserID': USER, 'TNUserEmailID': '5001'})))
    new = reply(s, 'initializeUserByDeviceID', {'DeviceID': 'FUZZ-DEV-3'}, user='', device='FUZZ-DEV-3')['info']['TNUserID']
    write('replies', 'seven-day-gift.new-account',
          'seven-day-gift\n' + text(reply(s, 'gainTN7DayGiftPickup', {'TNUserID': new}, user=new)))
    # The scenarios of the purchase flow, the account binding and the mail flags, as user 10020.
    fuzz_user = '10020'
    s = new_session()
    write('replies', 'account-binding', 'account-binding\n' + text(reply(
        s, 'userAccountBinding', {'TNUserID': fuzz_user, 'UserAccount': 'brisca20', 'Password': 'secret20'},
        user=fuzz_user)))
    order = {'TNUserID': fuzz_user, 'OrderID': 'ORDER-10020-1', 'OS_Type': '1'}
    s.publisher_orders[order['OrderID']] = '10'  # the month card, paid at the publisher
    booked = None
    for _ in range(3):  # the fixture books the deposit at the third check
        booked = reply(s, 'checkUserDepositInfo', order, user=fuzz_user)
    write('replies', 'deposit', 'deposit\n' + text(booked))
    write('replies', 'mail-read', 'mail-read\n' + text(reply(s, 'getEmailDepositDataInfo', {'TNUserID': fuzz_user},
                                                             user=fuzz_user)))
    write('replies', 'mail-delete', 'mail-delete\n' + text(reply(
        s, 'deleteUserEmail', {'TNUserID': fuzz_user, 'EmailData': ['5002']}, user=fuzz_user)))
    # A rename whose reply also pushes the storage section, as the game server pushes changed
    # records inside any reply.
    with tempfile.TemporaryDirectory(prefix='tarnels_seed_push_') as folder:
        storage = [dict(r) for r in s.users.by_id(fuzz_user)['UserData']['TNStorage']]
        storage[0]['Amount'] += 1
        storage.append({'TNStorageID': '10020_push1', 'GoodsType': 2, 'GoodsID': 3, 'Amount': 2})
        with open(os.path.join(folder, 'updateUserName.UserData.json'), 'w', encoding='utf-8') as out:
            json.dump([{'TNStorage': storage}], out, ensure_ascii=False)
        pushed = new_session()
        pushed.use_data(folder)
        write('replies', 'player-name.pushed', 'player-name\n' + text(reply(
            pushed, 'updateUserName', {'TNUserID': fuzz_user, 'UserName': 'Fuzzed'}, user=fuzz_user)))


def held_session(scenario, user='10020'):
    """A session whose player holds what reply_scenarios_holdings.json gives the scenario, as the
    replies target's device does: each record replaces the player's of the same key (its first
    member) or joins them; "@today" is the start of the game day (05:00)."""
    with open(os.path.join(HERE, 'reply_scenarios_holdings.json'), encoding='utf-8') as src:
        holdings = json.load(src).get(scenario, {})
    s = new_session()
    records = s.users.by_id(user)['UserData']
    now = time.localtime()
    today = time.strftime('%Y-%m-%d 05:00:00', time.localtime(time.time() - (86400 if now.tm_hour < 5 else 0)))
    for section, rows in holdings.items():
        held = records.setdefault(section, [])
        for row in rows:
            row = {k: today if v == '@today' else v for k, v in row.items()}
            key = next(iter(row))
            held[:] = [r for r in held if r.get(key) != row[key]] + [row]
    return s


def held_replies_seeds():
    # The successes of the scenarios whose player holds more than the sample player: the server
    # is given the same holdings, and the same request as the window sends.
    fuzz_user = '10020'
    for scenario, method, param in [
            ('gift-pickup', 'gainUserPickupGift', {'UserPickupGiftRecID': '2103'}),
            ('hero-evolution', 'evolutionHeroCard', {'TNUserHeroCardsID': '104'}),
            ('storage-skill-reset', 'resetHeroSkill', {'TNUserHeroCardsID': '106', 'TNStorageID': '1503'}),
            ('storage-compose-goods', 'pieceMergeGoods', {'TNStorageID': '1504'}),
            ('equipment-level', 'upgradeEquip', {'TNUserEquipmentID': '202'}),
            ('equipment-gene', 'replacementEquipSkill', {'TNUserEquipmentID': '201', 'TNStorageID': '1503'}),
            ('equipment-gene-compose', 'pieceMergeGoods', {'TNStorageID': '1504'}),
            ('equipment-skill-compose', 'pieceMergeGoods', {'TNStorageID': '1504'}),
            ('equipment-skill-replace', 'replacementEquipSkill', {'TNUserEquipmentID': '201', 'TNStorageID': '1503'}),
            # The one waiting request, refused on a server where no scenario agreed to it first.
            ('friend-refuse', 'operateFriend', {'FriendID': '10003', 'Flag': 2})]:
        s = held_session(scenario)
        answer = reply(s, method, dict({'TNUserID': fuzz_user}, **param), user=fuzz_user)
        if answer.get('code') != 1:
            raise SystemExit('%s: %s refused: %r' % (scenario, method, answer))
        write('replies', scenario, scenario + '\n' + text(answer))
    # The seven-day list's day of a new account, and the older hub's month card once one is paid.
    s = new_session()
    new = reply(s, 'initializeUserByDeviceID', {'DeviceID': 'FUZZ-DEV-4'}, user='', device='FUZZ-DEV-4')['info']['TNUserID']
    write('replies', 'seven-day-list.new-account',
          'seven-day-list\n' + text(reply(s, 'gainTN7DayGiftPickup', {'TNUserID': new}, user=new)))
    s = new_session()
    order = {'TNUserID': fuzz_user, 'OrderID': 'ORDER-10020-2', 'OS_Type': '1'}
    s.publisher_orders[order['OrderID']] = '10'  # the month card, paid at the publisher
    for _ in range(3):  # the fixture books the deposit at the third check
        reply(s, 'checkUserDepositInfo', order, user=fuzz_user)
    write('replies', 'town-month-card.card', 'town-month-card\n' + text(
        reply(s, 'getMonthCardAward', {'TNUserID': fuzz_user}, user=fuzz_user)))


def main():
    handlers.load_all()
    login_seeds()
    scenes_seeds()
    deftables_seeds()
    mailshop_seeds()
    features_seeds()
    session_seeds()
    accounts_seeds()
    guideaward_seeds()
    replies_seeds()
    held_replies_seeds()


if __name__ == '__main__':
    main()

"""Friends: the batched refresh (friends, requests waiting for an answer, recommended players),
the search by game id, friend requests, agreeing, refusing and deleting, and worship.

Each user keeps its own friends state, made on first use from the three refresh fixtures and the
user's worship records; every operation changes it, so later refreshes agree with earlier
answers. A fixture with a code other than 1 is served as it stands and changes nothing. A new
method's fixture may carry a non-empty "info" (a test's folder): it is served as it stands too.
"""
import copy
import time

from ..registry import error_reply, handler, refusal
from .definitions import table_rows
from . import player_state as player
from .goods import GOLD, grant

_REFUSED = 2
_WORSHIP = 17
_PUBLIC = ('TNUserID', 'UserID', 'GuildName', 'UserName', 'Level', 'UserPhoto')


def _worship_gold(call):
    """What a worship or a collected reward gives: the "Effect" of the price row the client's
    success text reads too (UIType 17, PurchaseTimes 1); nothing without that row."""
    for row in table_rows(call, 'TNPriceDefinition'):
        if row.get('UIType') == _WORSHIP and row.get('PurchaseTimes') == 1:
            return int(row.get('Effect', 0))
    return 0


def _refusal(text, detail=None):
    return refusal(_REFUSED, text, detail)


def _signed(call, key='TNUserID'):
    asked = call.param.get(key) if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "%s" must be the signed-in user as text, got %r' % (call.method, key, asked))
    return None


def _fixture_list(call, name, key):
    reply = call.fixture(name)
    if isinstance(reply, list):
        reply = reply[0] if reply else {}
    info = reply.get('info') if isinstance(reply, dict) else None
    items = info.get(key) if isinstance(info, dict) else None
    return [copy.deepcopy(i) for i in items if isinstance(i, dict)] if isinstance(items, list) else []


def _state(call):
    state = call.user.get('Friends')
    if state is None:
        records = call.user.get('UserData') if isinstance(call.user.get('UserData'), dict) else {}
        worships = []
        for rec in records.get('TNWorshipRec', []) if isinstance(records.get('TNWorshipRec'), list) else []:
            if isinstance(rec, dict):
                rec = dict(rec)
                rec['WorshipedUserID'] = rec.pop('WorshippedUserID', rec.get('WorshipedUserID', ''))
                worships.append(rec)
        state = {
            'friends': _fixture_list(call, 'getIncreaseFriends', 'TNFriends'),
            'requests': _fixture_list(call, 'getFriendRequestList', 'TNFriendRequest'),
            'recommended': _fixture_list(call, 'getRecommendFriend', 'TNFriends'),
            'worships': worships,
            'cards': [copy.deepcopy(c) for c in records.get('TNFriendCard', []) if isinstance(c, dict)]
            if isinstance(records.get('TNFriendCard'), list) else [],
            'next': 1,
        }
        call.user['Friends'] = state
    return state


def _new_id(state, prefix):
    state['next'] += 1
    return '%s%d' % (prefix, state['next'])


def _now(reply):
    """The server's local time as text; the fixture's "Now" pins it (tests on a virtual clock)."""
    info = reply.get('info') if isinstance(reply, dict) else None
    pinned = info.get('Now') if isinstance(info, dict) else None
    return pinned if isinstance(pinned, str) else time.strftime('%Y-%m-%d %H:%M:%S', time.localtime())


def _game_day(text):
    """The game day (05:00 to 04:59 the next morning) of a date-time text, as a date text."""
    try:
        stamp = time.mktime(time.strptime(text, '%Y-%m-%d %H:%M:%S')) - 5 * 3600
    except (TypeError, ValueError):
        return None
    return time.strftime('%Y-%m-%d', time.localtime(stamp))


def _players(call, state):
    """Every player the server can name: the user table's profiles and the fixtures' players."""
    found = {}
    for row in call.session.users.rows:
        profile = row.get('UserInfo') if isinstance(row.get('UserInfo'), dict) else {}
        found[str(row.get('TNUserID'))] = dict({k: profile.get(k, '' if k != 'Level' else 0) for k in _PUBLIC},
                                               TNUserID=str(row.get('TNUserID')))
    for item in state['recommended'] + state['friends']:
        found.setdefault(item.get('TNUserID'), {k: item.get(k) for k in _PUBLIC})
    for item in state['requests']:
        applicant = item.get('Applicant')
        game_id = int(applicant) if isinstance(applicant, str) and applicant.isdigit() else 0
        found.setdefault(applicant, {'TNUserID': applicant, 'UserID': game_id,
                                                 'GuildName': '', 'UserName': item.get('UserName'),
                                                 'Level': item.get('Level'), 'UserPhoto': item.get('UserPhoto')})
    return found


def _refresh(key, state_key):
    def answer(call):
        reply = call.fixture_reply()
        if reply.get('code') != 1:
            return reply
        refused = _signed(call)
        if refused:
            return refused
        # Until an operation changed it, the fixture (served in turn) is the whole answer.
        if 'Friends' in call.user:
            reply['info'] = {key: copy.deepcopy(call.user['Friends'][state_key])}
        return reply
    return answer


handler('getIncreaseFriends')(_refresh('TNFriends', 'friends'))
handler('getFriendRequestList')(_refresh('TNFriendRequest', 'requests'))
handler('getRecommendFriend')(_refresh('TNFriends', 'recommended'))


def _scripted(call):
    """The fixture reply when it decides the answer itself (a refusal or a filled "info")."""
    reply = call.fixture_reply()
    if reply.get('code') != 1 or reply.get('info'):
        return reply
    return None


@handler('searchUserForRequestFriend')
def search_user(call):
    scripted = _scripted(call)
    if scripted:
        return scripted
    refused = _signed(call)
    if refused:
        return refused
    game_id = call.param.get('UserID')
    if isinstance(game_id, bool) or not isinstance(game_id, int):
        return error_reply('searchUserForRequestFriend: "UserID" must be an int, got %r' % (game_id,))
    state = _state(call)
    for player in _players(call, state).values():
        if str(player.get('UserID')) == str(game_id) and player.get('TNUserID') != call.user_id:
            return {'code': 1, 'errMsg': '', 'info': {'TNFriends': [copy.deepcopy(player)]}}
    return _refusal('没有找到ID为%d的玩家' % game_id)


@handler('requestFriend')
def request_friend(call):
    scripted = _scripted(call)
    if scripted:
        return scripted
    refused = _signed(call, 'Applicant')
    if refused:
        return refused
    receiver = call.param.get('Receiver')
    state = _state(call)
    if not isinstance(receiver, str) or receiver not in _players(call, state) or receiver == call.user_id:
        return _refusal('没有这个玩家', 'no player %r' % (receiver,))
    if any(f.get('TNUserID') == receiver for f in state['friends']):
        return _refusal('你们已经是好友了')
    sent = state.setdefault('sent', [])
    if receiver in sent:
        return _refusal('好友申请已经发送过了')
    sent.append(receiver)
    return {'code': 1, 'errMsg': '好友申请已发送', 'info': {}}


@handler('operateFriend')
def operate_friend(call):
    scripted = _scripted(call)
    if scripted:
        return scripted
    refused = _signed(call)
    if refused:
        return refused
    friend_id, flag = call.param.get('FriendID'), call.param.get('Flag')
    if not isinstance(friend_id, str) or flag not in (1, 2, 3) or isinstance(flag, bool):
        return error_reply('operateFriend: wants "FriendID" text and "Flag" 1 to 3, got %r' % (call.param,))
    state = _state(call)
    if flag in (1, 2):
        request = next((r for r in state['requests'] if r.get('Applicant') == friend_id), None)
        if request is None:
            return _refusal('这条好友申请已失效', 'no request from %s' % friend_id)
        player = _players(call, state).get(friend_id, {})
        state['requests'].remove(request)
        if flag == 2:
            return {'code': 1, 'errMsg': '', 'info': {}}
        added = dict({k: player.get(k) for k in _PUBLIC}, TNFriendsID=_new_id(state, 'F'))
        state['friends'].append(added)
        return {'code': 1, 'errMsg': '', 'info': {'TNFriends': [copy.deepcopy(added)]}}
    if not any(f.get('TNUserID') == friend_id for f in state['friends']):
        return _refusal('对方还不是你的好友', '%s is not a friend' % friend_id)
    state['friends'] = [f for f in state['friends'] if f.get('TNUserID') != friend_id]
    cards = [c.get('TNFriendCardID') for c in state['cards'] if c.get('FriendID') == friend_id]
    state['cards'] = [c for c in state['cards'] if c.get('FriendID') != friend_id]
    return {'code': 1, 'errMsg': '', 'info': {'DeleteTNFriends': [friend_id], 'DeleteTNFriendCard': cards}}


@handler('FriendWorship')
def friend_worship(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    refused = _signed(call)
    if refused:
        return refused
    flag = call.param.get('Flag')
    state = _state(call)
    now = _now(reply)
    today = _game_day(now)
    profile = player.profile(call)
    info = {}
    if flag == 1:
        friend_id = call.param.get('FriendID')
        if not any(f.get('TNUserID') == friend_id for f in state['friends']):
            return _refusal('对方还不是你的好友', '%s is not a friend' % friend_id)
        if any(w.get('WorshipType') == _WORSHIP and w.get('WorshipUserID') == call.user_id
               and _game_day(w.get('WorshipTime')) == today for w in state['worships']):
            return _refusal('今天已经膜拜过了')
        rec = {'TNWorshipRecID': _new_id(state, 'W'), 'WorshipType': _WORSHIP, 'WorshipUserID': call.user_id,
               'WorshipedUserID': friend_id, 'WorshipTime': now, 'PickupRewardTime': ''}
        state['worships'].append(rec)
        info['TNWorshipRec'] = [copy.deepcopy(rec)]
        info['TNDailyRewardRec'] = [{'TNDailyRewardRecID': _new_id(state, 'D'), 'DailyActivityDefinitionID': 11,
                                     'ActivityType': 11, 'ActivityAmount': 1, 'ActivityTime': now,
                                     'PickupTime': ''}]
    elif flag == 2:
        waiting = [w for w in state['worships'] if w.get('WorshipType') == _WORSHIP
                   and w.get('WorshipUserID') != call.user_id and _game_day(w.get('WorshipTime')) == today
                   and not w.get('PickupRewardTime')]
        if not waiting:
            return _refusal('没有可领取的膜拜奖励')
        for rec in waiting:
            rec['PickupRewardTime'] = now
        info['TNWorshipRec'] = copy.deepcopy(waiting)
    else:
        return error_reply('FriendWorship: "Flag" must be 1 or 2, got %r' % (flag,))
    grant(call, [(GOLD, 0, _worship_gold(call))], 'worship')
    for key in ('AntsCurrency', 'GameCurrency', 'PhysicalPower'):
        info[key] = int(profile.get(key, 0))
    return {'code': 1, 'errMsg': '', 'info': info}

"""Rewards the player takes for progress the server counted: "gainAchievementReward" (the next
stage of an achievement), "gainTN7DayGiftPickup" (the seven-day gift due today) and
"gainUserPickupGift" (a finished step of a limited gift event).

Each takes {"TNUserID": the signed-in user as text}, plus "TNAchievementRecID" or
"UserPickupGiftRecID". The server keeps per-user state in the user's row: the achievement,
seven-day and pickup-gift records, first taken from the fixture's top-level "records" list when
it has one, else from the user's "UserData", and the currencies of "UserInfo". The goods of the
reward's table rows reach the player through goods.grant (the one way every award is given), and
the records they changed ride along in their sections, the purse in "TNUser".

Refusals: an unknown record answers code 2, a reward not (or no longer) due code 3, a step
already claimed code 4. The seven-day gift due is the day number counted from "CreateTime" at
universal-time midnights, or the fixture's top-level "DueDay"; past day 6 it is refused.

Fixtures are reply templates: a code other than 1 is served as it stands; members of a code-1
template's "info" replace the computed ones (a test spoils a section that way), and its
"errMsg" rides along.

The server-open week (the limited gift event of GiftType 5, "开服七天内登录，即可逐档领取奖励") counts
logins: count_server_open_login, called by every accepted login, counts one login a game day
(05:00 to 04:59) while the event runs, up to its Limitation1, into the player's pickup-gift
record of each award step ("Cumulate"), and finishes a step ("FinishFlag" 1, "FinishTime" now)
once the count reaches the step's Requirement; gainUserPickupGift then pays it.
"""
import calendar
import copy
import time

from ..registry import error_reply, handler
from ..registry import refusal as _refusal
from . import player_state as player
from .definitions import table_rows
from .goods import grant, purse, rows_goods, with_detail

DAY = 86400
SEVEN_DAY_GIFT_TYPE = 6
SERVER_OPEN_GIFT_TYPE = 5


def _checked_user(call, method):
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _state(call):
    return call.user.setdefault('RewardState', {'serial': 0})


def _records(call, template, section):
    """The user's records of a section, keyed by their id, seeded once."""
    state = _state(call)
    if section not in state:
        seed = template.get('records')
        if not isinstance(seed, list):
            seed = (call.user.get('UserData') or {}).get(section) or []
        key = 'TN7DayGiftPickupRecID' if section == 'TN7DayGiftPickupRec' else section + 'ID'
        state[section] = {r[key]: copy.deepcopy(r) for r in seed if isinstance(r, dict) and key in r}
    return state[section]


def _purse(call):
    return player.profile(call)


def _give(call, goods, info):
    """The goods (table rows' GoodsType, GoodsID, amount, stars and level) to the player
    (goods.grant); the records they changed join the reply's sections, with "TNUser" the purse
    after them."""
    granted = grant(call, goods, 'reward')
    info.update(granted.sections())
    if granted.heroes:
        player.count_heroes(call)
    info['TNUser'] = purse(call)
    return granted


def _reply(template, info):
    own = template.get('info')
    if isinstance(own, dict):
        info.update(own)
    elif 'info' in template:
        info = own
    return {'code': 1, 'info': info, 'errMsg': template.get('errMsg', '')}


@handler('gainAchievementReward')
def gain_achievement_reward(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'gainAchievementReward')
    if refused:
        return refused
    rec = _records(call, template, 'TNAchievementRec').get(call.param.get('TNAchievementRecID'))
    if rec is None:
        return _refusal(2, '没有找到这项成就', 'no achievement record %r' % (call.param.get('TNAchievementRecID'),))
    if rec.get('PickupStage', 0) >= rec.get('AchievementStage', 0):
        return _refusal(3, '这项成就暂时没有可领取的奖励', 'no reward of achievement %s is due' % rec.get('AchievementType'))
    rec['PickupStage'] = rec.get('PickupStage', 0) + 1
    player.upsert(call, 'TNAchievementRec', rec)
    goods = rows_goods([r for r in table_rows(call, 'AchievRewardDefinition')
                        if r.get('AchievementID') == rec.get('AchievementType') and r.get('Stage') == rec['PickupStage']],
                       amount_name='RewardAmount')
    info = {'TNAchievementRec': copy.deepcopy(rec)}
    granted = _give(call, goods, info)
    return with_detail(_reply(template, info), granted)


def _day_number(create_time, now):
    """0 on the registration day, then one more at every universal-time midnight."""
    try:
        created = time.mktime(time.strptime(create_time, '%Y-%m-%d %H:%M:%S'))
    except (TypeError, ValueError):
        created = 0
    boundary = int(created) // DAY * DAY + DAY
    return 0 if now < boundary else (int(now) - boundary) // DAY + 1


@handler('gainTN7DayGiftPickup')
def gain_seven_day_gift(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'gainTN7DayGiftPickup')
    if refused:
        return refused
    day = template.get('DueDay')
    if not isinstance(day, int):
        day = _day_number(_purse(call).get('CreateTime'), calendar.timegm(time.gmtime()))
    if day < 0 or day > 6:
        return _refusal(3, '七日礼包已经结束了')
    recs = _records(call, template, 'TN7DayGiftPickupRec')
    if not recs:
        recs['%s_7day' % call.user_id] = dict({'TN7DayGiftPickupRecID': '%s_7day' % call.user_id},
                                              **{'Day%d' % n: 0 for n in range(1, 8)})
    rec = recs[sorted(recs)[-1]]
    field = 'Day%d' % (day + 1)
    if rec.get(field) == 1:
        return _refusal(2, '今天的礼包已经领取过了')
    rec[field] = 1
    player.upsert(call, 'TN7DayGiftPickupRec', rec)
    gifts = [g.get('GiftDefinitionID') for g in table_rows(call, 'GiftDefinition')
             if g.get('GiftType') == SEVEN_DAY_GIFT_TYPE]
    goods = rows_goods([a for a in table_rows(call, 'GiftAwardDefinition')
                        if gifts and a.get('GiftDefinitionID') == gifts[0] and a.get('AwardStep') == day + 1])
    info = {'TN7DayGiftPickupRec': copy.deepcopy(rec)}
    granted = _give(call, goods, info)
    return with_detail(_reply(template, info), granted)


@handler('gainUserPickupGift')
def gain_user_pickup_gift(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'gainUserPickupGift')
    if refused:
        return refused
    rec = _records(call, template, 'UserPickupGiftRec').get(call.param.get('UserPickupGiftRecID'))
    if rec is None:
        return _refusal(2, '没有找到这份礼包', 'no pickup-gift record %r' % (call.param.get('UserPickupGiftRecID'),))
    if rec.get('FinishFlag') != 1:
        return _refusal(3, '还没有达到领取条件', 'step %s is not finished' % rec.get('AwardStep'))
    if rec.get('PickupTime'):
        return _refusal(4, '这份礼包已经领取过了', 'step %s is already claimed' % rec.get('AwardStep'))
    rec['PickupTime'] = time.strftime('%Y-%m-%d %H:%M:%S')
    player.upsert(call, 'UserPickupGiftRec', rec)
    events = [g.get('GiftDefinitionID') for g in table_rows(call, 'GiftDefinition')
              if g.get('GiftType') == rec.get('GiftType') and g.get('LimitationType') == 1]
    goods = rows_goods([a for a in table_rows(call, 'GiftAwardDefinition')
                        if events and a.get('GiftDefinitionID') == events[0] and a.get('AwardStep') == rec.get('AwardStep')])
    info = {'UserPickupGiftRec': [copy.deepcopy(rec)]}
    granted = _give(call, goods, info)
    return with_detail(_reply(template, info), granted)


def _running_event(call, gift_type, now):
    """The first limited gift event of the type whose dates hold the moment's text; None."""
    for gift in table_rows(call, 'GiftDefinition'):
        if not isinstance(gift, dict) or gift.get('GiftType') != gift_type or gift.get('LimitationType') != 1:
            continue
        start, end = gift.get('StartTime'), gift.get('EndTime')
        if isinstance(start, str) and isinstance(end, str) and start and end and start <= now <= end:
            return gift
    return None


def _step_requirements(call, gift):
    """(AwardStep, Requirement) of the event's steps, in the order their rows first name them."""
    steps = {}
    for row in table_rows(call, 'GiftAwardDefinition'):
        if isinstance(row, dict) and row.get('GiftDefinitionID') == gift.get('GiftDefinitionID'):
            steps.setdefault(row.get('AwardStep'), row.get('Requirement', 0))
    return list(steps.items())


def _week_records(call):
    """The player's pickup-gift records of the server-open week, in key order."""
    return sorted((r for r in player.section(call, 'UserPickupGiftRec')
                   if isinstance(r, dict) and r.get('GiftType') == SERVER_OPEN_GIFT_TYPE
                   and isinstance(r.get('UserPickupGiftRecID'), str)),
                  key=lambda r: r['UserPickupGiftRecID'])


def count_server_open_login(call, user, moment):
    """Counts a login of the user for the running server-open week; the week's pickup-gift
    records as the player holds them after it (none while no week runs)."""
    saved = call.user
    call.user = user
    try:
        now = player.text_of(moment)
        gift = _running_event(call, SERVER_OPEN_GIFT_TYPE, now)
        if gift is None:
            return []
        held = _week_records(call)
        counts = player.counts_of(call)
        today = player.game_day(moment)
        logins = max([r['Cumulate'] for r in held if isinstance(r.get('Cumulate'), int)] + [0])
        target = gift.get('Limitation1')
        counted = isinstance(target, int) and target >= 1 and logins >= target
        if counts.get('ServerOpenLoginDay') != today and not counted:
            counts['ServerOpenLoginDay'] = today
            logins += 1
            for step, requirement in _step_requirements(call, gift):
                # The client reads a step's last record in key order; a player without one gets its own.
                mine = [r for r in held if r.get('AwardStep') == step]
                rec = dict(mine[-1]) if mine else {
                    'UserPickupGiftRecID': '%s_open%s' % (user['TNUserID'], step), 'GiftType': SERVER_OPEN_GIFT_TYPE,
                    'AwardStep': step, 'Cumulate': 0, 'FinishFlag': 0, 'FinishTime': '', 'PickupTime': ''}
                rec['Cumulate'] = logins
                if rec.get('FinishFlag') != 1 and isinstance(requirement, int) and logins >= requirement:
                    rec['FinishFlag'] = 1
                    rec['FinishTime'] = now
                player.upsert(call, 'UserPickupGiftRec', rec)
            held = _week_records(call)
        return copy.deepcopy(held)
    finally:
        call.user = saved

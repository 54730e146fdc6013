"""The daily sign-in ("userLoginBonus") and the daily activities' rewards
("gainDailyActivityReward").

Both take {"TNUserID": the signed-in user as text}; "gainDailyActivityReward" also "ActivityType"
(int). The server keeps per-user state in the user's row: the login bonus is the player's own
"TNUserLoginBonus" record of the month ("CurrentYearAndMonth" "1" to "12", the month number without
a leading zero, as the client looks it up; a sign-in replaces it under its key), the activities picked up by
game day (05:00 to 04:59 the next morning), and the level, experience and currencies of
"UserInfo". The reward rows come from definitions/LoginBonusDefinition.json and
DailyActivityDefinition.json; their goods and experience reach the player through goods.grant. The stand-in trusts the client's activity counts: it refuses only a
second pickup of the same game day and unknown activities.

Fixtures are reply templates: a code other than 1 is served as it stands; "info"."Now" pins the
server's clock ("%Y-%m-%d %H:%M:%S"; tests run on a virtual clock) and the template's other "info"
members replace the computed ones.
"""
import time

from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows
from .goods import CURRENCIES, EXPERIENCE, grant, with_detail

GAME_DAY_START_HOUR = 5
SIGN_IN_ACTIVITY = 5


def _checked_user(call, method):
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _now(template):
    info = template.get('info') if isinstance(template, dict) else None
    pinned = info.pop('Now', None) if isinstance(info, dict) else None
    if isinstance(pinned, str):
        try:
            return time.strptime(pinned, '%Y-%m-%d %H:%M:%S')
        except ValueError:
            pass
    return time.localtime()


def _game_day(moment):
    return time.strftime('%Y-%m-%d', time.localtime(time.mktime(moment) - GAME_DAY_START_HOUR * 3600))


def _text(moment):
    return time.strftime('%Y-%m-%d %H:%M:%S', moment)


def _state(call):
    return call.user.setdefault('DailyState', {'picked': {}, 'serial': 0})


def _signed_on(bonus):
    """The game day of a login bonus's last sign-in; None when its time does not read."""
    try:
        return _game_day(time.strptime(bonus.get('LastPickupTime', ''), '%Y-%m-%d %H:%M:%S'))
    except (TypeError, ValueError):
        return None


def _reply(template, info):
    own = template.get('info')
    if isinstance(own, dict):
        info.update(own)
    elif 'info' in template:
        info = own
    return {'code': 1, 'info': info, 'errMsg': template.get('errMsg', '')}


def _daily_record(call, activity_type, definition_id, moment, picked):
    return {'TNDailyRewardRecID': '%s_daily%d' % (call.user_id, activity_type),
            'DailyActivityDefinitionID': definition_id, 'ActivityType': activity_type, 'ActivityAmount': 1,
            'ActivityTime': _text(moment), 'PickupTime': _text(moment) if picked else ''}


@handler('userLoginBonus')
def user_login_bonus(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'userLoginBonus')
    if refused:
        return refused
    moment = _now(template)
    month = str(moment.tm_mon)
    # The player's own record of the month, as the client looks it up and as the sample data holds it.
    bonus = next((r for r in player.section(call, 'TNUserLoginBonus')
                  if isinstance(r, dict) and r.get('CurrentYearAndMonth') == month), None)
    if bonus and _signed_on(bonus) == _game_day(moment):
        return refusal(2, '今天已经签到过了')
    taken = bonus.get('PickupAmount', 0) if bonus else 0
    rows = [r for r in table_rows(call, 'LoginBonusDefinition') if r.get('LoginMonth') == moment.tm_mon]
    if taken >= len(rows):
        return refusal(3, '本月的签到奖励已经领完了')
    row = rows[taken]
    goods_type = row.get('GoodsType', 0)
    purse = player.profile(call)
    amount = row.get('Amount', 0)
    if row.get('VIPDouble', 255) != 255 and purse.get('VIPLevel', 0) >= row.get('VIPDouble', 255):
        amount *= 2
    info = {'GoodsType': goods_type}
    granted = grant(call, [(goods_type, row.get('GoodsID', 0), amount, row.get('GoodsStar', 0),
                            row.get('GoodsLevel', 0))], 'sign')
    info.update(granted.sections())
    if granted.heroes:
        player.count_heroes(call)
    if goods_type in CURRENCIES:
        info['AntsCurrency'] = purse.get('AntsCurrency', 0)
        info['GameCurrency'] = purse.get('GameCurrency', 0)
    key = (bonus or {}).get('TNUserLoginBonusID') or '%s_bonus%s' % (call.user_id, month)
    bonus = {'TNUserLoginBonusID': key, 'CurrentYearAndMonth': month, 'PickupAmount': taken + 1,
             'LastPickupTime': _text(moment)}
    player.upsert(call, 'TNUserLoginBonus', bonus)
    info['TNUserLoginBonus'] = bonus
    info['TNDailyRewardRec'] = [_daily_record(call, SIGN_IN_ACTIVITY, 0, moment, False)]
    return with_detail(_reply(template, info), granted)


@handler('gainDailyActivityReward')
def gain_daily_activity_reward(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'gainDailyActivityReward')
    if refused:
        return refused
    activity_type = call.param.get('ActivityType')
    if not isinstance(activity_type, int) or isinstance(activity_type, bool):
        return error_reply('gainDailyActivityReward: "ActivityType" must be an int, got %r' % (activity_type,))
    moment = _now(template)
    purse = player.profile(call)
    level = purse.get('Level', 0)
    row = next((r for r in table_rows(call, 'DailyActivityDefinition')
                if r.get('ActivityType') == activity_type
                and r.get('UserLowerLevel', 0) <= level <= r.get('UserUpperLevel', 0)), None)
    if row is None:
        return refusal(2, '当前等级没有这项日常活动', 'no daily activity of type %d at level %d' % (activity_type, level))
    picked = _state(call)['picked']
    if picked.get(str(activity_type)) == _game_day(moment):
        return refusal(3, '今天已经领取过了')
    # The server counts the activities itself; a test folder's template still trusts the client.
    counted = not player.scripted(call)
    done, needed = player.daily_amount(call, activity_type, time.mktime(moment)), row.get('FinishTimes', 1)
    if counted and done < needed:
        return refusal(4, '今天还没有完成这项活动（%d/%d）' % (done, needed),
                       'activity %d is not finished today' % activity_type)
    picked[str(activity_type)] = _game_day(moment)
    # The reward's goods and its experience, whose level-ups follow the one level rule (the
    # level's stamina reward and new stamina total with them).
    granted = grant(call, [(row.get('RewardGoodsType', 0), row.get('RewardGoodsID', 0), row.get('RewardAmount', 0)),
                           (EXPERIENCE, 0, row.get('RewardExp', 0))], 'daily')
    # No experience is no goods withheld.
    granted.not_given = [g for g in granted.not_given if g[0] != EXPERIENCE]
    if granted.heroes:
        player.count_heroes(call)
    info = granted.sections()
    user = {key: purse.get(key, 0) for key in ('GameCurrency', 'AntsCurrency', 'Level', 'CurrentLevelExp',
                                               'UpgradeNeedExp', 'PhysicalPower', 'TotalPhysicalPower',
                                               'EssenceTNWorldMapID', 'GeneralTNWorldMapID')}
    user['PhyReRemainingTime'] = purse.get('PhyReRemainingTime', '')
    user['LevelUpgradeFlag'] = granted.raised
    info['TNUser'] = user
    record = _daily_record(call, activity_type, row.get('DailyActivityDefinitionID', 0), moment, True)
    record['ActivityAmount'] = row.get('FinishTimes', 1)
    if counted:
        record['ActivityAmount'] = player.daily_amount(call, activity_type, time.mktime(moment))
        record['ActivityTime'] = next((r['ActivityTime'] for r in player.section(call, 'TNDailyRewardRec')
                                       if r.get('TNDailyRewardRecID') == record['TNDailyRewardRecID']),
                                      record['ActivityTime'])
        player.upsert(call, 'TNDailyRewardRec', record)
    info['TNDailyRewardRec'] = record
    # This reply names the skill card members its own way.
    cards = info.pop('TNUserSkillCards', None)
    if cards:
        info['TNUserSkillCards'] = [{'strTNUserSkillCardsID': c['TNUserSkillCardsID'],
                                     'nSkillDefinitionID': c['SkillDefinitionID'], 'Amount': c.get('Amount', 1)}
                                    for c in cards]
    return with_detail(_reply(template, info), granted)

"""The daily pickups the town and the world map collect: "getDailyStaminaPickup" (the stamina of
the current pickup period) and "getMonthCardAward" (the month card's diamonds of the day).

Both take {"TNUserID": the signed-in user as text} and keep their rules as the hub shows them:

- the stamina pickup gives the "StaminaAmount" of the StaminaPickupDefinition period holding the
  server's clock (its start and end counted), once in that period of the day, and notes the time
  in the profile's "StaminaPickupTime";
- the month card gives, once a game day (05:00 to 04:59), the "DailyPickup" of its
  DepositDefinition product (MonthlyCardFlag 1 for the first card, 2 for the second), only while
  the card is valid by the player's month-card log; the log's pickup time of that card is noted.

A refused pickup changes nothing and is answered with a code the client shows the errMsg of (it
shows no text for code 0) and a text for the player: code 2 when nothing is due (outside every
period, no valid card), code 3 when it was taken already (in this period, this game day). What
is given goes through goods.grant, the one way every award reaches the player.

Fixtures are reply templates, as for the store: a code other than 1 is served as it stands, a
code-1 template without "info" answers none (and grants nothing); "info"."Now" pins the server's
clock ("%Y-%m-%d %H:%M:%S"; tests run on a virtual clock) and is not sent. The shipped fixtures are
sample replies the client tests read, answered by the rules above, and so is a template of a
test's own folder with an empty "info"; one whose "info" names members scripts the reply: those
members replace the computed ones, the rules are not asked, and what is sent is what the user's
state keeps.
"""
import time

from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows
from .deposit import keep_month_card_log, month_card_log
from .goods import DIAMONDS, STAMINA, grant, with_detail
from .store import _purse, _reply

# Refusal codes other than 0, so that the hub and the world map show the text (code 0 shows none).
NOT_DUE = 2
TAKEN = 3


def _checked(call, method):
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _moment(template):
    """The server's clock, or the moment the template's "info"."Now" pins (taken out of it)."""
    info = template.get('info')
    pinned = info.pop('Now', None) if isinstance(info, dict) else None
    if isinstance(pinned, str):
        moment = player.seconds_of(pinned)
        if moment is not None:
            return moment
    return player.now()


def _pinned(call, template):
    """A template of a test's own folder whose "info" names members scripts the reply."""
    return player.scripted(call) and bool(template.get('info'))


def _keep_sent(purse, sent, members):
    if isinstance(sent, dict):
        for name in members:
            if isinstance(sent.get(name), int) and not isinstance(sent.get(name), bool):
                purse[name] = sent[name]


def _period(call, moment):
    """The pickup period (its row) holding the moment's clock, in key order; None outside all."""
    clock = time.strftime('%H:%M:%S', time.localtime(moment))
    rows = sorted((r for r in table_rows(call, 'StaminaPickupDefinition') if isinstance(r, dict)),
                  key=lambda r: r.get('StaminaPickupDefinitionID', 0))
    for row in rows:
        start, end = row.get('StartingTime', ''), row.get('EndingTime', '')
        if start and end and start <= clock <= end:
            return row
    return None


def _taken_in(row, moment, taken):
    """True when the pickup time lies within the period's window of the moment's day."""
    day = time.strftime('%Y-%m-%d ', time.localtime(moment))
    return bool(taken) and day + row.get('StartingTime', '') <= taken <= day + row.get('EndingTime', '')


@handler('getDailyStaminaPickup')
def get_daily_stamina_pickup(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked(call, 'getDailyStaminaPickup')
    if refused:
        return refused
    if 'info' not in template:
        return _reply(template, {})
    moment = _moment(template)
    purse = player.recover_stamina(call, moment)
    if _pinned(call, template):
        reply = _reply(template, {'PhysicalPower': purse.get('PhysicalPower', 0),
                                  'StaminaPickupTime': player.text_of(moment)})
        sent = reply.get('info')
        _keep_sent(purse, sent, ('PhysicalPower',))
        if isinstance(sent, dict) and isinstance(sent.get('StaminaPickupTime'), str):
            purse['StaminaPickupTime'] = sent['StaminaPickupTime']
        return reply
    row = _period(call, moment)
    if row is None:
        return refusal(NOT_DUE, '现在不是领取体力的时间', 'no stamina pickup period holds %s' % player.text_of(moment))
    if _taken_in(row, moment, purse.get('StaminaPickupTime', '')):
        return refusal(TAKEN, '这个时段的体力已经领取过了',
                       'stamina of period %s taken at %s' % (row.get('StaminaPickupDefinitionID'),
                                                            purse.get('StaminaPickupTime')))
    granted = grant(call, [(STAMINA, 0, row.get('StaminaAmount', 0))], 'pickup')
    purse['StaminaPickupTime'] = player.text_of(moment)
    info = {'PhysicalPower': purse.get('PhysicalPower', 0), 'StaminaPickupTime': purse['StaminaPickupTime']}
    return with_detail(_reply(dict(template, info={}), info), granted)


def _month_card_amount(call, flag):
    for row in table_rows(call, 'DepositDefinition'):
        if isinstance(row, dict) and row.get('MonthlyCardFlag') == flag:
            return row.get('DailyPickup', 0)
    return 0


def _game_day_start(moment):
    """The start of the game day (05:00) holding the moment, as the client compares times."""
    local = time.localtime(moment - player.GAME_DAY_START_HOUR * 3600)
    return time.strftime('%Y-%m-%d', local) + ' %02d:00:00' % player.GAME_DAY_START_HOUR


@handler('getMonthCardAward')
def get_month_card_award(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked(call, 'getMonthCardAward')
    if refused:
        return refused
    if 'info' not in template:
        return _reply(template, {})
    purse = _purse(call)
    moment = _moment(template)
    now = player.text_of(moment)
    log = month_card_log(call)
    if _pinned(call, template):
        log['LastPickupTime1'] = now
        reply = _reply(template, {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse.get('GameCurrency', 0),
                                  'NewCurrency': 0, 'Monthcard_log': log})
        sent = reply.get('info')
        _keep_sent(purse, sent, ('AntsCurrency', 'GameCurrency'))
        if isinstance(sent, dict) and isinstance(sent.get('Monthcard_log'), dict):
            keep_month_card_log(call, dict(sent['Monthcard_log'], TNUserID=call.user_id))
        return reply
    # As the hub's badge reads the log: a card counts while now is before its expiry, and its
    # diamonds are due when its last pickup lies before the start of the game day.
    today = _game_day_start(moment)
    valid = [(flag, picked) for flag, expires, picked in ((1, 'MonthCardExpiredTime', 'LastPickupTime1'),
                                                            (2, 'MonthCardExpiredTime2', 'LastPickupTime2'))
             if log.get(expires) and now < log[expires]]
    if not valid:
        return refusal(NOT_DUE, '没有有效的月卡', 'no month card valid at %s' % now)
    due = next(((flag, picked) for flag, picked in valid if not log.get(picked) or log[picked] < today), None)
    if due is None:
        return refusal(TAKEN, '今天的月卡钻石已经领取过了', 'month card picked up since %s' % today)
    flag, picked = due
    amount = _month_card_amount(call, flag)
    granted = grant(call, [(DIAMONDS, 0, amount)], 'monthcard')
    log[picked] = now
    keep_month_card_log(call, log)
    info = {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse.get('GameCurrency', 0),
            'NewCurrency': amount, 'Monthcard_log': log}
    return with_detail(_reply(dict(template, info={}), info), granted)

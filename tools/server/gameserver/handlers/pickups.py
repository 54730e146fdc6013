"""The daily pickups the town and the world map collect: "getDailyStaminaPickup" (the stamina of
the current pickup period) and "getMonthCardAward" (the month card's diamonds of the day).

Both take {"TNUserID": the signed-in user as text}. The server keeps per-user state in the
user's row: the stamina and currencies of "UserInfo" (shared with the store's purchases), the
time of the last stamina pickup and the month-card log. The stamina pickup grants the
"StaminaAmount" of the StaminaPickupDefinition period holding the server's clock (the first
period's outside them); the month card grants the "DailyPickup" of the first month-card product
of DepositDefinition.

Fixtures are reply templates, as for the store: a code other than 1 is served as it stands, a
code-1 template without "info" answers none (and grants nothing), and members of its "info"
replace the computed ones; what is sent is what the user's state keeps.
"""
import time

from ..registry import error_reply, handler
from . import player_state as player
from .definitions import table_rows
from .store import _purse, _reply


def _checked(call, method):
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _now():
    return time.strftime('%Y-%m-%d %H:%M:%S')


def _keep_sent(purse, sent, members):
    if isinstance(sent, dict):
        for name in members:
            if isinstance(sent.get(name), int) and not isinstance(sent.get(name), bool):
                purse[name] = sent[name]


def _period_amount(call):
    clock = time.strftime('%H:%M:%S')
    periods = [row for row in table_rows(call, 'StaminaPickupDefinition') if isinstance(row, dict)]
    for row in periods:
        if row.get('StartingTime', '') <= clock <= row.get('EndingTime', ''):
            return row.get('StaminaAmount', 0)
    return periods[0].get('StaminaAmount', 0) if periods else 0


def _month_card_amount(call):
    for row in table_rows(call, 'DepositDefinition'):
        if isinstance(row, dict) and row.get('MonthlyCardFlag') in (1, 2):
            return row.get('DailyPickup', 0)
    return 0


def _unpinned(call, template):
    """The shipped fixture's amounts are a sample the client tests read; the player's own state
    answers instead. A test folder's template pins what it names."""
    if player.scripted(call):
        return template
    return dict(template, info={})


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
    purse = player.recover_stamina(call)
    info = {'PhysicalPower': purse.get('PhysicalPower', 0) + _period_amount(call), 'StaminaPickupTime': _now()}
    reply = _reply(_unpinned(call, template), info)
    sent = reply.get('info')
    _keep_sent(purse, sent, ('PhysicalPower',))
    if isinstance(sent, dict) and isinstance(sent.get('StaminaPickupTime'), str):
        purse['StaminaPickupTime'] = sent['StaminaPickupTime']
    return reply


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
    granted = _month_card_amount(call)
    log = dict(call.user.get('Monthcard_log') or {})
    log.update({'TNUserID': call.user_id, 'LastPickupTime1': _now()})
    for name in ('MonthCardExpiredTime2', 'LastPickupTime2', 'MonthCardExpiredTime'):
        log.setdefault(name, '')
    info = {'AntsCurrency': purse.get('AntsCurrency', 0) + granted, 'GameCurrency': purse.get('GameCurrency', 0),
            'NewCurrency': granted, 'Monthcard_log': log}
    reply = _reply(_unpinned(call, template), info)
    sent = reply.get('info')
    _keep_sent(purse, sent, ('AntsCurrency', 'GameCurrency'))
    if isinstance(sent, dict) and isinstance(sent.get('Monthcard_log'), dict):
        call.user['Monthcard_log'] = dict(sent['Monthcard_log'])
    return reply

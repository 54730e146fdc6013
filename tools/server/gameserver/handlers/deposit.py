"""The purchase flow's server side: the deposit check that books a payment, and the order
confirmation."""
import time

from ..registry import error_reply, handler
from . import player_state as player
from .definitions import table_rows
from .user_info import served_profile

MONTH_CARD_DAYS = 30


def _refused(call, method, members):
    """None when "TNUserID" is the signed-in user and every other member is a text."""
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    for name in members:
        if not isinstance(param.get(name), str):
            return error_reply('%s: "%s" must be a text, got %r' % (method, name, param.get(name)))
    return None


@handler('checkUserDepositInfo')
def check_user_deposit_info(call):
    """The fixture's replies in turn: "not booked yet" answers, then the booked deposit with the
    player's profile (the fixture's members over the user's own) and the deposit's records."""
    reply = call.fixture_reply()
    if reply.get('code') != 1 or not isinstance(reply.get('info', {}), dict):
        return reply  # refusals and damaged answers are served as they stand
    refused = _refused(call, 'checkUserDepositInfo', ('OrderID', 'OS_Type'))
    if refused:
        return refused
    booked = reply.get('info')
    booked = booked if isinstance(booked, dict) else {}
    if not player.scripted(call):
        reply['info'] = credit_deposit(call, booked)
        return reply
    info = served_profile(call)
    info.update(booked)
    info.setdefault('OrderID', call.param['OrderID'])
    reply['info'] = info
    # The booked profile is the user's from now on.
    own = call.user.setdefault('UserInfo', {})
    for key in ('AntsCurrency', 'VIPLevel', 'GameCurrency', 'CumulateRMB'):
        if key in booked:
            own[key] = booked[key]
    return reply


def _product(call, booked):
    """The deposit row of the product paid under the asked order at the publisher, else (an order
    the publisher did not answer) the one the sample booking names."""
    wanted = call.session.publisher_orders.get(call.param['OrderID'])
    if wanted is None:
        wanted = str(booked.get('DepositDefinitionID', ''))
    rows = [r for r in table_rows(call, 'DepositDefinition') if isinstance(r, dict)]
    return next((r for r in rows if str(r.get('DepositDefinitionID')) == wanted), None)


def month_card_log(call):
    """The player's month-card log (the one record of its Monthcard_log section), a blank one
    when it has none."""
    log = {'TNUserID': call.user_id, 'MonthCardExpiredTime2': '', 'LastPickupTime2': '', 'MonthCardExpiredTime': '',
           'LastPickupTime1': ''}
    held = next((r for r in player.section(call, 'Monthcard_log') if isinstance(r, dict)), None)
    log.update(held or {})
    log['TNUserID'] = call.user_id
    return log


def keep_month_card_log(call, log):
    """The log is the player's one month-card record (the client keys it by the player)."""
    player.section(call, 'Monthcard_log')[:] = [dict(log)]
    return log


def vip_level(call, spent):
    levels = [r.get('VIPLevel', 0) for r in table_rows(call, 'VIPDefinition')
              if isinstance(r, dict) and r.get('RMBAmount', 0) <= spent]
    return max(levels or [0])


def credit_deposit(call, booked):
    """Books a paid deposit into the player: its diamonds added, the money spent and the VIP level
    it reaches, a month card's expiry a month on (after the running card's); answers the profile and the changed records."""
    p = player.profile(call)
    orders = call.user.setdefault('BookedOrders', [])
    row = None
    if call.param['OrderID'] not in orders:  # an order is credited once, however often it is asked
        orders.append(call.param['OrderID'])
        row = _product(call, booked)
    info = {}
    if row is not None:
        info['DepositDefinitionID'] = str(row.get('DepositDefinitionID'))
        p['AntsCurrency'] = p.get('AntsCurrency', 0) + row.get('AntsCurrency', 0)
        p['CumulateRMB'] = p.get('CumulateRMB', 0) + row.get('Price', 0)
        p['VIPLevel'] = max(p.get('VIPLevel', 0), vip_level(call, p['CumulateRMB']))
        if row.get('MonthlyCardFlag') in (1, 2):
            # The player's month-card log is one record of its own, keyed by the player; the
            # second card (flag 2) has its own expiry, as the hub and the pickup read it.
            log = dict(month_card_log(call))
            expiry = 'MonthCardExpiredTime' if row.get('MonthlyCardFlag') == 1 else 'MonthCardExpiredTime2'
            # A card bought while one still runs adds its month to the days left.
            held = player.seconds_of(log.get(expiry, ''))
            start = max(player.now(), held) if held is not None else player.now()
            log[expiry] = time.strftime('%Y-%m-%d 23:59:59', time.localtime(start + MONTH_CARD_DAYS * 86400))
            keep_month_card_log(call, log)
            info['Monthcard_log'] = [dict(log)]
    # The sample's other records (an achievement, a gift step) ride along as they stand.
    for key in ('TNAchievementRec', 'UserPickupGiftRec'):
        if key in booked:
            info[key] = booked[key]
    profile = served_profile(call)
    profile.update(info)
    profile['OrderID'] = call.param['OrderID']
    return profile


@handler('changeOrderStatus')
def change_order_status(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    return _refused(call, 'changeOrderStatus', ('OrderID',)) or reply

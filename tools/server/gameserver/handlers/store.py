"""The store's purchases: "buyGoods" (one offer of the shop list), "refreshShop" (a new list for
diamonds), "buyGameCurrency" (gold for diamonds on the day's price ladder) and "buyPhysical"
(stamina for diamonds on its own ladder).

Each takes {"TNUserID": the signed-in user as text} ("buyGoods" also "TNShoppingStoreID",
"buyGameCurrency" and "buyPhysical" also "Num"). The server keeps per-user state in the user's
row: the shop list with its bought marks (first taken from the "getShopInfo" fixture), today's
counts of operation types 11 (stamina), 12 (gold) and 14 (store refresh) by game day, and the
currencies and stamina of "UserInfo"; a bought offer's record joins the user's record set, which
getUserDataInfo serves. Prices come from definitions/TNPriceDefinition.json, daily
limits from VIPBenefitDefinition.json.

Fixtures are reply templates: a code other than 1 is served as it stands; a code-1 template
without "info" applies the purchase and answers no "info"; members of its "info" replace the
computed ones (a test pins "TNUserOperationRec" or spoils a section that way).
"""
import copy
import time

from ..registry import error_reply, handler
from ..registry import refusal as _refusal
from . import player_state as player
from .definitions import CURRENCY_NAMES as _CURRENCY_NAMES, table_rows
from .goods import grant, with_detail

STAMINA_OPERATION = 11
GOLD_OPERATION = 12
REFRESH_OPERATION = 14
GAME_DAY_START_HOUR = 5

def _checked_user(call, method):
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _state(call):
    return call.user.setdefault('StoreState', {'ops': {}, 'serial': 0})


def _validity(info, moment):
    """The list's validity as the clock has it: from the last "RefreshHour" o'clock (server local
    time) to the next one."""
    try:
        hour = int(info.get('RefreshHour', 0))
    except (TypeError, ValueError):
        hour = 0
    local = time.localtime(moment)
    start = time.mktime((local.tm_year, local.tm_mon, local.tm_mday, hour % 24, 0, 0, 0, 0, -1))
    if start > moment:
        start -= 24 * 3600
    return int(start), int(start) + 24 * 3600


def _shop(call):
    """The user's shop list: the "getShopInfo" fixture's info the first time, then as it changed.
    Its validity follows the clock (the fixture's own dates are long past): the list made now is
    today's; once its day has ended the store refreshes itself, its bought marks cleared."""
    state = _state(call)
    moment = time.time()
    if 'shop' not in state:
        reply = call.fixture('getShopInfo')
        if isinstance(reply, list):
            reply = reply[0] if reply else {}
        info = reply.get('info') if isinstance(reply, dict) else None
        state['shop'] = copy.deepcopy(info) if isinstance(info, dict) else {'DataList': []}
        if not player.scripted(call, 'getShopInfo'):
            state['shop']['VaidateStartTime'], state['shop']['VaidateEndTime'] = _validity(state['shop'], moment)
    shop = state['shop']
    end = shop.get('VaidateEndTime')
    if not player.scripted(call, 'getShopInfo') and isinstance(end, int) and end <= moment:
        shop['VaidateStartTime'], shop['VaidateEndTime'] = _validity(shop, moment)
        for offer in shop.get('DataList', []):
            if isinstance(offer, dict):
                offer['IsBuy'] = 0
    return shop


def game_day(now=None):
    """The game day runs from 05:00 to 04:59 the next morning, in the server's local time."""
    t = time.localtime((now if now is not None else time.time()) - GAME_DAY_START_HOUR * 3600)
    return time.strftime('%Y-%m-%d', t)


def _count_today(call, operation):
    # Read without making the state: a refused purchase leaves the player's row as it was.
    state = call.user.get('StoreState')
    ops = state.get('ops') if isinstance(state, dict) and isinstance(state.get('ops'), dict) else {}
    entry = ops.get(str(operation))
    return entry['amount'] if entry and entry.get('day') == game_day() else 0


def _count_one(call, operation):
    """Counts one more operation today and answers its record."""
    state = _state(call)
    amount = _count_today(call, operation) + 1
    state['ops'][str(operation)] = {'day': game_day(), 'amount': amount}
    record = {'TNUserOperationRecID': '%s_op%d' % (call.user_id, operation), 'OperationType': operation,
              'OperationTime': time.strftime('%Y-%m-%d %H:%M:%S'), 'Amount': amount}
    # Kept with the user's records too, so a later getUserDataInfo serves it as a real server would.
    player.upsert(call, 'TNUserOperationRec', record)
    return record


def _purse(call):
    return player.profile(call)


def _limit(call, benefit):
    level = _purse(call).get('VIPLevel', 0)
    for row in table_rows(call, 'VIPBenefitDefinition'):
        if row.get('VIPLevel') == level and row.get('BenefitType') == benefit:
            return row.get('BenefitAmount', 0)
    return 0


def _price(call, ui_type, times):
    for row in table_rows(call, 'TNPriceDefinition'):
        if row.get('UIType') == ui_type and row.get('PurchaseTimes') == times:
            return row
    return None


# For the other paid methods counted by the day (the skill card replacement): today's count of an
# operation, one more of it (its record), a VIP benefit of the player's level and a ladder's rung.
count_today, count_one, vip_benefit, price_row = _count_today, _count_one, _limit, _price


def _reply(template, info):
    """The computed info under the template's own members; no "info" in the template, none out."""
    if 'info' not in template:
        return {'code': 1, 'errMsg': template.get('errMsg', '')}
    own = template.get('info')
    if isinstance(own, dict):
        info.update(own)
    else:
        info = own
    return {'code': 1, 'info': info, 'errMsg': template.get('errMsg', '')}


@handler('buyGoods')
def buy_goods(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'buyGoods')
    if refused:
        return refused
    offer_id = call.param.get('TNShoppingStoreID')
    offers = [o for o in _shop(call).get('DataList', []) if isinstance(o, dict)]
    offer = next((o for o in offers if o.get('TNShoppingStoreID') == offer_id), None)
    if offer is None:
        return _refusal(2, '商店里没有这件商品', 'no offer %r in the shop list' % (offer_id,))
    if offer.get('IsBuy'):
        return _refusal(3, '这件商品已经买过了', 'offer %s is sold' % offer_id)
    purse = _purse(call)
    currency = 'GameCurrency' if offer.get('PriceType') == 1 else 'AntsCurrency'
    price = offer.get('Price', 0)
    if purse.get(currency, 0) < price:
        return _refusal(4, '%s不足' % _CURRENCY_NAMES[currency])
    purse[currency] = purse.get(currency, 0) - price
    offer['IsBuy'] = 1
    # The bought goods join the player's collection; the reply carries the records they changed.
    granted = grant(call, [(offer.get('GoodsType'), offer.get('GoodsID'), offer.get('Amount', 1))], 'buy')
    if granted.heroes:
        player.count_heroes(call)
    info = {'TNUser': {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse.get('GameCurrency', 0)}}
    info.update(granted.sections())
    return with_detail(_reply(template, info), granted)


@handler('refreshShop')
def refresh_shop(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'refreshShop')
    if refused:
        return refused
    used = _count_today(call, REFRESH_OPERATION)
    if used >= _limit(call, REFRESH_OPERATION):
        return _refusal(2, '今天的刷新次数已用完')
    # The rung the confirmation shows: the day's next one, in diamonds whatever its currency type.
    row = _price(call, REFRESH_OPERATION, used + 1)
    if row is None:
        return _refusal(3, '暂时无法刷新商店', 'no price for store refresh %d' % (used + 1))
    price = row.get('UnitPrice', 0)
    purse = _purse(call)
    if purse.get('AntsCurrency', 0) < price:
        return _refusal(4, '钻石不足')
    purse['AntsCurrency'] = purse.get('AntsCurrency', 0) - price
    shop = _shop(call)
    for offer in shop.get('DataList', []):
        if isinstance(offer, dict):
            offer['IsBuy'] = 0
    info = copy.deepcopy(shop)
    info['AntsCurrency'] = purse['AntsCurrency']
    info['TNUserOperationRec'] = [_count_one(call, REFRESH_OPERATION)]
    reply = _reply(template, info)
    sent = reply.get('info')
    if isinstance(sent, dict) and isinstance(sent.get('DataList'), list):
        # The list the player was sent is the one later purchases and fetches see.
        _state(call)['shop'] = {k: copy.deepcopy(v) for k, v in sent.items()
                                if k not in ('AntsCurrency', 'TNUserOperationRec')}
    return reply


@handler('buyGameCurrency')
def buy_game_currency(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'buyGameCurrency')
    if refused:
        return refused
    num = call.param.get('Num')
    if not isinstance(num, int) or num < 1:
        return error_reply('buyGameCurrency: "Num" must be a positive int, got %r' % (num,))
    used = _count_today(call, GOLD_OPERATION)
    if used + num > _limit(call, GOLD_OPERATION):
        return _refusal(2, '今天的购买金币次数已用完')
    purse = _purse(call)
    cost = gold = 0
    # Each purchase on the rung the window shows for it; one past the ladder is not sold.
    for times in range(used + 1, used + num + 1):
        row = _price(call, GOLD_OPERATION, times)
        if row is None:
            return _refusal(3, '暂时无法购买金币', 'no price for gold purchase %d' % times)
        cost += row.get('UnitPrice', 0)
        gold += row.get('Effect', 0)
    if purse.get('AntsCurrency', 0) < cost:
        return _refusal(4, '钻石不足')
    purse['AntsCurrency'] = purse.get('AntsCurrency', 0) - cost
    purse['GameCurrency'] = purse.get('GameCurrency', 0) + gold
    record = None
    for _ in range(num):
        record = _count_one(call, GOLD_OPERATION)
    info = {'AntsCurrency': purse['AntsCurrency'], 'GameCurrency': purse['GameCurrency'],
            'ConsumeCurrency': cost, 'ObtainQuantity': gold, 'TNUserOperationRec': [record]}
    return _reply(template, info)


@handler('buyPhysical')
def buy_physical(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _checked_user(call, 'buyPhysical')
    if refused:
        return refused
    num = call.param.get('Num')
    if not isinstance(num, int) or isinstance(num, bool) or num < 1:
        return error_reply('buyPhysical: "Num" must be a positive int, got %r' % (num,))
    used = _count_today(call, STAMINA_OPERATION)
    if used + num > _limit(call, STAMINA_OPERATION):
        return _refusal(2, '今天的购买体力次数已用完')
    purse = _purse(call)
    cost = stamina = 0
    for times in range(used + 1, used + num + 1):
        row = _price(call, STAMINA_OPERATION, times)
        if row is None:
            return _refusal(3, '暂时无法购买体力', 'no price for stamina purchase %d' % times)
        cost += row.get('UnitPrice', 0)
        stamina += row.get('Effect', 0)
    if purse.get('AntsCurrency', 0) < cost:
        return _refusal(4, '钻石不足')
    purse['AntsCurrency'] = purse.get('AntsCurrency', 0) - cost
    purse['PhysicalPower'] = purse.get('PhysicalPower', 0) + stamina
    record = None
    for _ in range(num):
        record = _count_one(call, STAMINA_OPERATION)
    info = {'AntsCurrency': purse['AntsCurrency'], 'GameCurrency': purse.get('GameCurrency', 0),
            'PhysicalPower': purse['PhysicalPower'],
            'PhysicalPowerLeft': max(0, _limit(call, STAMINA_OPERATION) - used - num),
            'TNUserOperationRec': [record]}
    return _reply(template, info)

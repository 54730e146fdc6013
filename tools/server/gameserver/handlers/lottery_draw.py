"""userLottery: one draw of the gold or diamond lottery.

The drawn goods come from the fixture's replies, served in turn. The server keeps each user's
free draws and currencies, so successive draws agree: free draws start from the
getUserLotteryInfo fixture, currencies from the user's profile, and every draw spends from them.
A kind's free draws come back, all at once, at its "RemainingTime"; a free draw spent below the
kind's number sets the next one a day (FREE_DRAW_PERIOD) later.
The drawn records ("Goods") join the user's record set, which getUserDataInfo serves.
"""
import copy

from ..registry import handler, refusal
from . import player_state as player
from .goods import HERO, Granted, grant
from .user_data import keep_records

# LotteryType: (kind, draws, free). 6 spends every gold free draw left.
_DRAWS = {
    1: ('Diamond', 1, False),
    2: ('Diamond', 10, False),
    3: ('Gold', 1, False),
    4: ('Gold', 10, False),
    5: ('Gold', 1, True),
    6: ('Gold', None, True),
    7: ('Diamond', 1, True),
}
_CURRENCY = {'Gold': 'GameCurrency', 'Diamond': 'AntsCurrency'}
_REFUSED = 3


def _refusal(text, detail=None):
    return refusal(_REFUSED, text, detail)


# A free draw spent comes back this long after it was spent, all the kind's free draws at once.
FREE_DRAW_PERIOD = 24 * 3600


def refresh(call, state, moment=None):
    """The free draws whose time has come are the player's again. With all of them back no next
    free time runs: it stays the time they came back, until a free draw is spent. A test
    folder's own getUserLotteryInfo fixture is kept as it stands."""
    if player.scripted(call, 'getUserLotteryInfo'):
        return state
    moment = int(player.now() if moment is None else moment)
    for values in state.values():
        if values['SurplusTimes'] >= values['TotalFreeTimes'] or values['RemainingTime'] > moment:
            continue
        values['SurplusTimes'] = values['TotalFreeTimes']
    return state


def _spent_free(call, values, moment=None):
    """A free draw spent: while the kind has fewer than its free draws, the next one comes a
    period after the spending (unless an earlier one is already due later)."""
    if player.scripted(call, 'getUserLotteryInfo'):
        return
    moment = int(player.now() if moment is None else moment)
    if values['SurplusTimes'] < values['TotalFreeTimes'] and values['RemainingTime'] <= moment:
        values['RemainingTime'] = moment + FREE_DRAW_PERIOD


def current_state(call):
    """The user's lottery state as it stands now (free draws whose time has come given back)."""
    return refresh(call, _state(call))


def _state(call):
    """The user's lottery state, made on the first use from the info fixture."""
    state = call.user.get('Lottery')
    if state is None:
        info = call.fixture('getUserLotteryInfo')
        if isinstance(info, list):
            info = info[0] if info else {}
        info = info.get('info', {}) if isinstance(info, dict) else {}
        state = {}
        for kind in ('Gold', 'Diamond'):
            given = info.get(kind) if isinstance(info.get(kind), dict) else {}
            state[kind] = {name: int(given.get(name, 0)) for name in
                           ('SurplusTimes', 'TotalFreeTimes', 'RemainingTime', 'OnceUnitPrice', 'TenUnitPrice')}
        call.user['Lottery'] = state
    return state


def _draw_heroes(call, info, draws):
    """The shipped fixture is a sample: the goods are drawn from the hero definitions, seeded, and
    join the player's collection; a change of the heroes-owned achievement rides along."""
    generator = player.rng(call, 'lottery')
    granted = Granted()
    for _ in range(draws):
        hero = player.draw_hero(call, generator)
        if hero is not None:
            grant(call, [(HERO, hero['HeroDefinitionID'], 1)], 'lottery', granted)
    # The lottery reply names the card's experience its own way.
    info['Goods'] = {'TNUserHeroCards': [dict(card, totalExp=card['TotalExp'])
                                         for card in granted.records('TNUserHeroCards')]}
    changed = player.count_heroes(call)
    if changed:
        info['TNAchievementRec'] = changed[-1]


@handler('userLottery')
def user_lottery(call):
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return _refusal('抽奖请求无效', '"TNUserID" must be the signed-in user as text, got %r' % (asked,))
    code = param.get('LotteryType')
    if isinstance(code, bool) or not isinstance(code, int) or code not in _DRAWS:
        return _refusal('抽奖请求无效', '"LotteryType" must be a draw code 1 to 7, got %r' % (code,))
    kind, draws, free = _DRAWS[code]
    state = current_state(call)[kind]
    profile = player.profile(call)
    currency = _CURRENCY[kind]
    # A draw the player cannot pay for is refused before any goods are drawn.
    if free:
        left = state['SurplusTimes']
        draws = left if draws is None else draws
        if draws < 1 or left < draws:
            return _refusal('没有免费抽取次数了')
    else:
        price = state['TenUnitPrice'] if draws == 10 else state['OnceUnitPrice']
        if int(profile.get(currency, 0)) < price:
            return _refusal('钻石不足' if kind == 'Diamond' else '金币不足')
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal; nothing is spent
    if free:
        state['SurplusTimes'] -= draws
        _spent_free(call, state)
    else:
        profile[currency] = int(profile.get(currency, 0)) - price
    info = reply.get('info')
    if not isinstance(info, dict):
        return reply  # a damaged fixture is served as it stands
    if not player.scripted(call):
        _draw_heroes(call, info, draws)
    else:
        # A scripted draw's goods join the user's records as the drawn ones do.
        keep_records(call, info.get('Goods'))
    # Sections a fixture leaves out stay out: the client must cope with that reply.
    if 'LotteryRecord' in info:
        info['LotteryRecord'] = {k: {n: v[n] for n in ('SurplusTimes', 'TotalFreeTimes', 'RemainingTime')}
                                 for k, v in copy.deepcopy(_state(call)).items()}
    if 'TNUser' in info:
        info['TNUser'] = {'AntsCurrency': int(profile.get('AntsCurrency', 0)),
                          'GameCurrency': int(profile.get('GameCurrency', 0))}
    return reply

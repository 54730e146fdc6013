"""The storage goods methods: "pieceMergeHeroCard" {"TNUserID", "TNStorageID"} (hero pieces into
a hero card), "resetHeroSkill" {"TNUserID", "TNUserHeroCardsID", "TNStorageID"} (a remould item
gives a hero its skill at level 1) and "sellGoods" {"TNUserID", "PrimaryID", "GoodsType",
"Amount"} (a gold dragon sold for gold, a food eaten for stamina). Members are checked exactly, in
this order and of their types, and "TNUserID" must be the signed-in user as text.

The storage, the hero cards and the currencies are the player's own records and profile, the
same ones the team equipment methods and every award use. A call the user cannot make (an
unknown stack or card, too few pieces, too little gold) is refused with code 3 before anything
changes, and so is one whose target the tables lack: pieces of a hero without a 1-star
definition, a remould item whose goods or skill is missing, sub-goods without their definition
or sold as another type than the stack's. As with the team equipment methods, a fixture reply
with another code than 1, or without "info", is served as it stands, and the members of the
fixture's "info" replace the computed ones (a null member removes it).

Game tables read (a test folder may replace them): definitions/HeroDefinition (a hero's pieces
and gold by its HeroNum and MinStars 1), definitions/GoodsDefinition (a remould item's skill is
its "GoodsEffect", a row of definitions/SkillDefinition),
definitions/TNPriceDefinition (the skill reset's gold, row UIType 5 and PurchaseTimes 0) and
definitions/SubGoodsDefinition (what one piece gives, its "Effect").
"""
import copy

from ..registry import handler
from . import player_state as player
from .definitions import object_rows as _rows
from .goods import GOLD, STAMINA, grant
from .team_equipment import _answer, _currencies, _goods_row, _refusal, _skill_of

_HERO_PIECE = 2
_REMOULD = 11
_GOLD_DRAGON = 21
_FOOD = 22


def _heroes(call):
    """The user's own hero cards by key: the section of the player's records itself."""
    return player.Keyed(call, 'TNUserHeroCards')


def _spend(state, key, stack, count):
    """Takes count pieces of the stack; the stack's key when that emptied it, else ''."""
    stack['Amount'] = int(stack.get('Amount', 0)) - count
    if stack['Amount'] <= 0:
        del state['storage'][key]
        return key
    return ''


def _merge_hero(call, param, state, profile):
    key = param['TNStorageID']
    stack = state['storage'].get(key)
    if stack is None or int(stack.get('GoodsType', 0)) != _HERO_PIECE or int(stack.get('Amount', 0)) < 1:
        return _refusal('没有可合成的英雄碎片', 'no hero pieces %s' % key)
    hero_num = int(stack.get('GoodsID', 0))
    hero = next((row for row in _rows(call, 'HeroDefinition')
                 if row.get('HeroNum') == hero_num and row.get('MinStars') == 1), None)
    if hero is None:
        # Pieces of a hero the tables lack would make a card of nobody.
        return _refusal('这些碎片对应的英雄不存在，无法合成', 'no 1-star hero of number %r' % hero_num)
    held = int(stack['Amount'])
    need = max(int(hero.get('MergerAmount', 0)), 1)
    cost = int(hero.get('MergerCost', 0))
    if held < need:
        return _refusal('英雄碎片不足：需要%d个，现有%d个' % (need, held), '%d pieces of %s, %d needed' % (held, key, need))
    if int(profile.get('GameCurrency', 0)) < cost:
        return _refusal('金币不足')
    profile['GameCurrency'] = int(profile.get('GameCurrency', 0)) - cost
    deleted = _spend(state, key, stack, need)
    card_key = 'c%d' % state['counter']['next']
    state['counter']['next'] += 1
    # The hero the pieces make, a whole level-1 card as every hero the player is given.
    card = player.hero_card(call, hero, card_key)
    _heroes(call)[card_key] = card
    player.count_heroes(call)
    return {'TNUser': _currencies(profile),
            'Goods': {'TNStorage': [] if deleted else [copy.deepcopy(stack)], 'TNUserHeroCards': copy.deepcopy(card)},
            'DeleteGoods': {'TNStorage': [deleted] if deleted else []}}


def _reset_skill(call, param, state, profile):
    card = _heroes(call).get(param['TNUserHeroCardsID'])
    key = param['TNStorageID']
    stack = state['storage'].get(key)
    if card is None or stack is None or int(stack.get('GoodsType', 0)) != _REMOULD or int(stack.get('Amount', 0)) < 1:
        return _refusal('没有找到这名英雄或改造道具', 'no hero card %s or remould item %s' % (param['TNUserHeroCardsID'], key))
    # The hero takes the skill the item names: one the tables lack would take its skill for good.
    goods = _goods_row(call, int(stack.get('GoodsID', 0)))
    skill = _skill_of(call, goods)
    if skill is None:
        return _refusal('这件改造道具所含的技能不存在，无法替换',
                        'remould item %r names no skill (%r)'
                        % (stack.get('GoodsID'), goods.get('GoodsEffect') if goods else 'no goods row'))
    price = next((row for row in _rows(call, 'TNPriceDefinition')
                  if row.get('UIType') == 5 and row.get('PurchaseTimes') == 0), None)
    cost = int(price.get('UnitPrice', 0)) if price else 0
    if int(profile.get('GameCurrency', 0)) < cost:
        return _refusal('金币不足')
    profile['GameCurrency'] = int(profile.get('GameCurrency', 0)) - cost
    card['SkillDefinitionID'] = skill['SkillDefinitionID']
    card['SkillLevel'] = 1
    deleted = _spend(state, key, stack, 1)
    info = {'TNUser': _currencies(profile), 'TNUserHeroCards': copy.deepcopy(card), 'DeleteGoods': deleted}
    if not deleted:
        info['TNStorage'] = copy.deepcopy(stack)
    return info


def _sell(call, param, state, profile):
    key = param['PrimaryID']
    stack = state['storage'].get(key)
    kind, count = param['GoodsType'], param['Amount']
    if stack is None or kind not in (_GOLD_DRAGON, _FOOD) or int(stack.get('GoodsType', 0)) != kind or count < 1 \
            or int(stack.get('Amount', 0)) < count:
        return _refusal('无法出售或使用这件物品', 'cannot sell %r of %s as type %r' % (count, key, kind))
    goods_id = int(stack.get('GoodsID', 0))
    sub = next((row for row in _rows(call, 'SubGoodsDefinition') if row.get('SubGoodsDefinitionID') == goods_id), None)
    if sub is None:
        # Goods the table lacks would be spent for nothing.
        return _refusal('这件物品不存在，无法出售或使用', 'no sub-goods row %r for %s' % (goods_id, key))
    gain = int(sub.get('Effect', 0)) * count
    deleted = _spend(state, key, stack, count)
    # What the goods give reaches the player the way every award does.
    grant(call, [(GOLD if kind == _GOLD_DRAGON else STAMINA, 0, gain)], 'sell')
    if kind == _GOLD_DRAGON:
        user = _currencies(profile)
    else:
        user = {'PhysicalPower': profile['PhysicalPower'], 'PhysicalPowerTime': str(profile.get('PhyReRemainingTime', ''))}
    info = {'TNUser': user, 'DeleteGoods': deleted}
    if not deleted:
        info['TNStorage'] = copy.deepcopy(stack)
    return info


@handler('pieceMergeHeroCard')
def piece_merge_hero_card(call):
    return _answer(call, [('TNUserID', str), ('TNStorageID', str)], lambda *args: _merge_hero(call, *args))


@handler('resetHeroSkill')
def reset_hero_skill(call):
    return _answer(call, [('TNUserID', str), ('TNUserHeroCardsID', str), ('TNStorageID', str)],
                   lambda *args: _reset_skill(call, *args))


@handler('sellGoods')
def sell_goods(call):
    return _answer(call, [('TNUserID', str), ('PrimaryID', str), ('GoodsType', int), ('Amount', int)],
                   lambda *args: _sell(call, *args))

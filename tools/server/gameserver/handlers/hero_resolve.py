"""The skill card replacement ("skillReplacement") and the hero resolve ("decomposeHero").

"skillReplacement" takes {"TNUserID", "TNUserSkillCardsID", "SkillDefinitionID"} and
"decomposeHero" {"TNUserID", "TNUserHeroCardsID"}: members checked exactly, in this order and of
their types (texts, the skill id an integer), "TNUserID" the signed-in user as text. A fixture
with a code other than 1 is served as it stands. A fixture of a test's own folder scripts the
reply as it stands too (in a "decomposeHero" reply a "DeleteHero" of "{card}" becomes the card
asked for), changing nothing but refusing a replacement into a skill the tables lack or into the
skill the player's card already holds.

Otherwise both work on the player the server keeps; the shipped fixtures are sample replies the
client's tests read. A replacement is counted as today's operation 13 and limited by the VIP
benefit 13 of the player's VIP level, as window 86 reads them; it costs the TNPriceDefinition rung
of UIType 13 whose PurchaseTimes is the day's count plus one, in the currency its CurrencyType
names (1 diamonds, 2 gold); it takes one card of the stack and, with the chance of the VIP benefit
21 (a percentage, drawn from the server's seed), gives one card of the target skill. A resolve
deletes the hero card and gives what window 88 previews for it: the pieces of the first seven
UpgradationDefinition rows of type 1 up to its stars, the skill cards of the type 2 row of its
skill level and, when that row exists, its experience (the type 1 TotalNums below its stars and
its TotalExp) as experience cards, the largest first, the rest rounded up to one of the smallest,
so the player never gets less than the window promised.
"""
import copy

from ..registry import error_reply, handler, refusal
from . import player_state as player
from . import store
from .definitions import object_rows as _rows, row_price, short_purse_text
from .goods import EXP_CARD, SKILL_CARD, grant, with_detail

REPLACE_OPERATION = 13
SUCCESS_RATE_BENEFIT = 21
# Refusal codes: a card, skill or hero that is not there; the day's replacements used up or no
# price the window can show; a short purse; a hero the player may not give up; a replacement into
# the skill the card already holds.
_MISSING, _NOT_TODAY, _SHORT, _IN_TEAM, _SAME_SKILL = 2, 3, 4, 4, 5
# UpgradationDefinition's types, and the rows window 88's preview reads of the first.
_UPGRADE_STARS, _UPGRADE_SKILL, _STAR_ROWS = 1, 2, 7
_HERO_PIECE = 2


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _problem(call, members):
    param = call.param
    if not isinstance(param, dict) or list(param) != [name for name, _ in members]:
        return 'the parameter must be %r, got %r' % ([name for name, _ in members], call.param_text)
    for name, kind in members:
        if kind == 'int' and not _is_int(param[name]):
            return '"%s" must be an integer' % name
        if kind == 'text' and not isinstance(param[name], str):
            return '"%s" must be a text' % name
    if call.user is None or param['TNUserID'] != call.user_id:
        return '"TNUserID" must be the signed-in user as text'
    return None


def _answer(call, members):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply, False
    problem = _problem(call, members)
    return (error_reply('%s: %s' % (call.method, problem)), False) if problem else (reply, True)


# ---- the skill card replacement

def _replace(call):
    key, wanted = call.param['TNUserSkillCardsID'], call.param['SkillDefinitionID']
    stacks = player.Keyed(call, 'TNUserSkillCards')
    stack = stacks.get(key)
    if stack is None or not _is_int(stack.get('Amount')) or stack['Amount'] < 1:
        return refusal(_MISSING, '没有找到这张技能卡', 'the player holds no skill cards %r' % key)
    used, limit = store.count_today(call, REPLACE_OPERATION), store.vip_benefit(call, REPLACE_OPERATION)
    if used >= limit:
        return refusal(_NOT_TODAY, '今天的替换次数已经用完了', '%d of %d replacements used today' % (used, limit))
    # The rung window 86 shows for the day's purchase.
    price = row_price(store.price_row(call, REPLACE_OPERATION, used + 1))
    if price is None:
        return refusal(_NOT_TODAY, '暂时无法替换技能卡', 'no price of UIType 13 for replacement %d' % (used + 1))
    currency, cost = price
    purse = player.profile(call)
    held = int(purse.get(currency, 0))
    if held < cost:
        return refusal(_SHORT, short_purse_text(currency, cost, held, '替换'))
    purse[currency] = held - cost
    rate = store.vip_benefit(call, SUCCESS_RATE_BENEFIT)
    success = player.rng(call, 'skill-replace').randrange(100) < rate
    stack['Amount'] -= 1
    changed = []
    if success:
        # One stack a skill, as the client counts a skill's cards: the card joins it.
        gained = next((s for s in stacks.values() if s.get('SkillDefinitionID') == wanted), None)
        if gained is None:
            gained = {'TNUserSkillCardsID': player.new_key(call, 'skill'), 'SkillDefinitionID': wanted, 'Amount': 0}
            stacks[gained['TNUserSkillCardsID']] = gained
        gained['Amount'] += 1
        changed.append(gained)
    deleted = ''
    if stack['Amount'] <= 0:
        del stacks[key]
        deleted = key
    elif stack not in changed:
        changed.insert(0, stack)
    return {'code': 1, 'errMsg': '', 'info': {
        'Flag': success, 'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse.get('GameCurrency', 0),
        'GainSkillDefinitionID': wanted if success else 0, 'DeleteGoods': deleted,
        'TNUserSkillCards': copy.deepcopy(changed),
        'TNUserOperationRec': store.count_one(call, REPLACE_OPERATION)}}


@handler('skillReplacement')
def skill_replacement(call):
    reply, accepted = _answer(call, [('TNUserID', 'text'), ('TNUserSkillCardsID', 'text'), ('SkillDefinitionID', 'int')])
    if not accepted:
        return reply
    wanted = call.param['SkillDefinitionID']
    if not any(r.get('SkillDefinitionID') == wanted for r in _rows(call, 'SkillDefinition')):
        # A card turned into a skill the game does not have would be lost.
        return refusal(_MISSING, '这个技能不存在，无法替换', 'no skill definition %r' % wanted)
    key = call.param['TNUserSkillCardsID']
    held = next((s for s in (call.user.get('UserData') or {}).get('TNUserSkillCards') or []
                 if isinstance(s, dict) and s.get('TNUserSkillCardsID') == key), None)
    if held is not None and held.get('SkillDefinitionID') == wanted:
        # A card traded for its own skill would cost the price and change nothing.
        return refusal(_SAME_SKILL, '请选择另一个技能作为替换目标',
                       'skill cards %r already hold skill %r' % (key, wanted))
    return reply if player.scripted(call) else _replace(call)


# ---- the hero resolve

def resolve_gains(call, card):
    """What window 88 previews for the card: (pieces, skill cards, experience)."""
    stars = card.get('Stars', 0) if _is_int(card.get('Stars')) else 0
    rows = [r for r in _rows(call, 'UpgradationDefinition') if r.get('UpgradationType') == _UPGRADE_STARS]
    rows = rows[:_STAR_ROWS]
    pieces = sum(int(r.get('Amount', 0)) for r in rows if int(r.get('StarNum', 0)) <= stars)
    skill_row = next((r for r in _rows(call, 'UpgradationDefinition')
                      if r.get('UpgradationType') == _UPGRADE_SKILL and r.get('StarNum') == card.get('SkillLevel')),
                     None)
    if skill_row is None:
        # The preview ends before the skill cards and the experience: neither is given.
        return pieces, 0, 0
    experience = sum(int(r.get('TotalNum', 0)) for r in rows if int(r.get('StarNum', 0)) < stars)
    experience += int(card.get('TotalExp', 0)) if _is_int(card.get('TotalExp')) else 0
    return pieces, int(skill_row.get('TotalNum', 0)), experience


def experience_cards(call, experience):
    """[(experience card definition, amount)] worth the experience: the largest cards first, the
    rest rounded up to one of the smallest; None when the tables hold no card to give."""
    worth = sorted(((r['BaseExperience'], r['ExpCardDefinitionID']) for r in _rows(call, 'ExpCardDefinition')
                    if _is_int(r.get('BaseExperience')) and r['BaseExperience'] > 0
                    and _is_int(r.get('ExpCardDefinitionID'))), reverse=True)
    if experience <= 0:
        return []
    if not worth:
        return None
    cards, left = [], experience
    for value, card_id in worth[:-1]:
        if left >= value:
            cards.append((card_id, left // value))
            left %= value
    value, card_id = worth[-1]
    if left > 0:
        cards.append((card_id, -(-left // value)))
    return cards


def _resolve(call):
    key = call.param['TNUserHeroCardsID']
    heroes = player.Keyed(call, 'TNUserHeroCards')
    card = heroes.get(key)
    if card is None:
        return refusal(_MISSING, '没有找到这名英雄', 'the player holds no hero card %r' % key)
    # A hero in use or in a team stays: its team would lose a member.
    teams = [t for t in player.section(call, 'UserCardTeam') if isinstance(t, dict)
             and any(isinstance(m, dict) and m.get('TNUserHeroCardsID') == key for m in t.get('CardTeamMember') or [])]
    if card.get('Used') == 1 or teams:
        return refusal(_IN_TEAM, '这名英雄正在队伍中，不能分解',
                       'hero card %s is used (%r) or in teams %r' % (key, card.get('Used'),
                                                                    [t.get('TNCardTeamID') for t in teams]))
    definition = player.hero_definitions(call).get(card.get('HeroDefinitionID'))
    if definition is None or not _is_int(definition.get('HeroNum')):
        return refusal(_MISSING, '这名英雄的资料有误，无法分解', 'no hero definition %r' % card.get('HeroDefinitionID'))
    pieces, skill_cards, experience = resolve_gains(call, card)
    exp_cards = experience_cards(call, experience)
    if exp_cards is None:
        return refusal(_MISSING, '暂时无法分解这名英雄', 'no experience card to return %d experience' % experience)
    goods = [(_HERO_PIECE, definition['HeroNum'], pieces), (SKILL_CARD, card.get('SkillDefinitionID'), skill_cards)]
    goods += [(EXP_CARD, card_id, amount) for card_id, amount in exp_cards]
    del heroes[key]
    granted = grant(call, [g for g in goods if g[2] > 0], 'resolve')
    # Each stack with what this resolve added to it, as windows 89 lists it.
    gained = {}
    for goods_type, goods_id, amount in goods:
        gained[(goods_type, goods_id)] = gained.get((goods_type, goods_id), 0) + amount
    sections = granted.sections()
    info = {}
    for name, kind in (('TNUserExpCards', lambda r: (EXP_CARD, r.get('ExpCardNum'))),
                       ('TNStorage', lambda r: (r.get('GoodsType'), r.get('GoodsID'))),
                       ('TNUserSkillCards', lambda r: (SKILL_CARD, r.get('SkillDefinitionID')))):
        info[name] = [dict(r, NewAmount=gained.get(kind(r), 0)) for r in sections.get(name, [])]
    info['DeleteHero'] = key
    return with_detail({'code': 1, 'errMsg': '', 'info': info}, granted)


@handler('decomposeHero')
def decompose_hero(call):
    reply, accepted = _answer(call, [('TNUserID', 'text'), ('TNUserHeroCardsID', 'text')])
    if not accepted:
        return reply
    if not player.scripted(call):
        return _resolve(call)
    info = reply.get('info')
    if isinstance(info, dict) and info.get('DeleteHero') == '{card}':
        info['DeleteHero'] = call.param['TNUserHeroCardsID']
    return reply

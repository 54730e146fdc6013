"""The hero methods: "upgradeHeroCard" (a level-up with experience cards), "upgradeHeroSkill"
(the skill one level up) and "evolutionHeroCard" (one more star).

"upgradeHeroCard" takes {"TNUserID", "TNUserHeroCardsID", "ExpCardsData": [{"TNUserExpCardsID",
"Amount"}, ...]} (an empty array is allowed: the server refuses nothing for it), the other two
{"TNUserID"} with "TNUserHeroCardsID" after it when a hero is current. Members are checked
exactly, in the client's order and of their types, and "TNUserID" must be the signed-in user as
text. A fixture with a code other than 1 is served as it stands, and a test's own folder scripts
the whole reply (refusals, returned cards and odd sections).

Otherwise the level-up is applied to the player the server keeps: the experience cards are
spent from the player's stacks, their experience is added to the hero (its level follows
LevelStepExp, capped by the hero's and the player's level), the gold the client shows as the cost
(one a point of experience) is paid, and the reply carries the hero, the stacks changed and
emptied, the purse and the daily record from that state. Skill-ups and evolutions are applied
the same way (see their handlers); a request the player's state cannot pay, that names no held
hero, or whose target the tables lack (the hero, its skill, the hero an evolution makes), is
refused with code 2.
"""
from ..registry import error_reply, handler, refusal
from . import player_state as player

# The daily activity a hero's level-up counts for.
DAILY_RAISE_HERO = 2


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _problem(call, members):
    param = call.param
    if not isinstance(param, dict) or list(param) not in members:
        return 'the parameter must be one of %r, got %r' % (members, call.param_text)
    for name, value in param.items():
        if name == 'ExpCardsData':
            if not isinstance(value, list):
                return '"ExpCardsData" must be an array'
            for card in value:
                if not isinstance(card, dict) or list(card) != ['TNUserExpCardsID', 'Amount'] \
                        or not isinstance(card['TNUserExpCardsID'], str) or not _is_int(card['Amount']) \
                        or card['Amount'] < 1:
                    return 'bad exp card %r' % (card,)
        elif not isinstance(value, str):
            return '"%s" must be a text' % name
    if call.user is None or param['TNUserID'] != call.user_id:
        return '"TNUserID" must be the signed-in user as text'
    return None


def _answer(call, members):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    problem = _problem(call, members)
    return error_reply('%s: %s' % (call.method, problem)) if problem else reply


def _refusal(text, detail=None):
    return refusal(2, text, detail)


def _level_for(total_exp, step, level, cap):
    """The highest level whose cumulative experience (level * (level - 1) * step / 2, as the
    client counts it) the total reaches, never below the level held nor above the cap."""
    while level < cap and (level + 1) * level * step // 2 <= total_exp:
        level += 1
    return level


def _raise_card(call, card, definition, total_exp):
    """The card at its new experience: level and values from the definition's steps."""
    levels = {r.get('Level'): r for r in player.table_rows(call, 'LevelDefinition') if isinstance(r, dict)}
    player_cap = (levels.get(player.profile(call).get('Level', 1)) or {}).get('MaxLevel', definition.get('MaxLevel', 1))
    cap = min(definition.get('MaxLevel', 1), player_cap)
    level = _level_for(total_exp, definition.get('LevelStepExp', 0), card.get('CardLevel', 1), cap)
    raised = dict(card, TotalExp=total_exp, CardLevel=level)
    raised.update(player.card_values(definition, level))
    return raised


@handler('upgradeHeroCard')
def upgrade_hero_card(call):
    reply = _answer(call, [['TNUserID', 'TNUserHeroCardsID', 'ExpCardsData']])
    if reply.get('code') != 1 or player.scripted(call):
        return reply
    key = call.param['TNUserHeroCardsID']
    card = next((c for c in player.section(call, 'TNUserHeroCards') if c.get('TNUserHeroCardsID') == key), None)
    if card is None:
        return _refusal('没有找到这名英雄', 'the player holds no hero card %r' % key)
    definition = player.hero_definitions(call).get(card.get('HeroDefinitionID'))
    if definition is None:
        return _refusal('这名英雄的资料有误', 'no hero definition %r' % card.get('HeroDefinitionID'))
    worth = {r.get('ExpCardDefinitionID'): r.get('BaseExperience', 0)
             for r in player.table_rows(call, 'ExpCardDefinition') if isinstance(r, dict)}
    stacks = {s.get('TNUserExpCardsID'): dict(s) for s in player.section(call, 'TNUserExpCards')}
    exp = 0
    for use in call.param['ExpCardsData']:
        stack = stacks.get(use['TNUserExpCardsID'])
        if stack is None or stack.get('Amount', 0) < use['Amount']:
            return _refusal('经验卡不足：需要%d张，现有%d张' % (use['Amount'], stack.get('Amount', 0) if stack else 0),
                            'not enough experience cards %r' % use['TNUserExpCardsID'])
        stack['Amount'] -= use['Amount']
        exp += use['Amount'] * worth.get(stack.get('ExpCardNum'), 0)
    purse = player.profile(call)
    if purse.get('GameCurrency', 0) < exp:
        return _refusal('金币不足')
    purse['GameCurrency'] = purse.get('GameCurrency', 0) - exp
    raised = player.upsert(call, 'TNUserHeroCards', _raise_card(call, card, definition, card.get('TotalExp', 0) + exp))
    used = {u['TNUserExpCardsID'] for u in call.param['ExpCardsData']}
    kept, emptied = [], []
    for stack_key in sorted(used):
        if stacks[stack_key]['Amount'] > 0:
            kept.append(player.upsert(call, 'TNUserExpCards', stacks[stack_key]))
        else:
            emptied.append(stack_key)
    rows = player.section(call, 'TNUserExpCards')
    rows[:] = [r for r in rows if r.get('TNUserExpCardsID') not in emptied]
    daily = player.count_daily(call, DAILY_RAISE_HERO)
    return {'code': 1, 'errMsg': '', 'info': {
        'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse['GameCurrency'],
        'TNUserHeroCards': raised, 'TNUserExpCards': kept, 'DeleteGoods': emptied, 'TNDailyRewardRec': [daily]}}


# UpgradationDefinition's types: the stars of an evolution and the levels of a skill.
UPGRADE_EVOLUTION = 1
UPGRADE_SKILL = 2
# Hero pieces are storage goods of this type, named by the hero's number.
GOODS_HERO_PIECE = 2


def _held_card(call):
    """The card the request names with its definition, or a refusal."""
    key = call.param.get('TNUserHeroCardsID')
    if key is None:
        return None, None, _refusal('请先选择一名英雄', 'no hero named')
    card = next((c for c in player.section(call, 'TNUserHeroCards') if c.get('TNUserHeroCardsID') == key), None)
    if card is None:
        return None, None, _refusal('没有找到这名英雄', 'the player holds no hero card %r' % key)
    definition = player.hero_definitions(call).get(card.get('HeroDefinitionID'))
    if definition is None:
        return None, None, _refusal('这名英雄的资料有误', 'no hero definition %r' % card.get('HeroDefinitionID'))
    return card, definition, None


def _take_from_stack(call, section, key, rows, stack, amount):
    """Takes amount from a stack of the section: the stack kept (a list of its new row) or, once
    empty, dropped (its key, as the reply's DeleteGoods names it)."""
    stack = dict(stack, Amount=stack.get('Amount', 0) - amount)
    if stack['Amount'] > 0:
        return [player.upsert(call, section, stack)], ''
    rows[:] = [s for s in rows if s.get(key) != stack[key]]
    return [], stack[key]


def _upgrade_row(call, kind, step):
    return next((r for r in player.table_rows(call, 'UpgradationDefinition')
                 if isinstance(r, dict) and r.get('UpgradationType') == kind and r.get('StarNum') == step), None)


@handler('upgradeHeroSkill')
def upgrade_hero_skill(call):
    """The hero's skill one level up: the skill cards of the hero's skill and the gold of the
    skill row of UpgradationDefinition for the next level, never past the skill's MaxLevel nor
    the card's stars."""
    reply = _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])
    if reply.get('code') != 1 or player.scripted(call):
        return reply
    card, definition, refusal = _held_card(call)
    if refusal:
        return refusal
    skill = next((r for r in player.table_rows(call, 'SkillDefinition')
                  if isinstance(r, dict) and r.get('SkillDefinitionID') == card.get('SkillDefinitionID')), None)
    if skill is None:
        return _refusal('这名英雄的技能不存在，无法升级', 'no skill definition %r' % card.get('SkillDefinitionID'))
    level = card.get('SkillLevel', 1)
    if level >= skill.get('MaxLevel', 0) or level >= card.get('Stars', 0):
        return _refusal('技能已达当前上限（%d级）' % level)
    row = _upgrade_row(call, UPGRADE_SKILL, level + 1)
    if row is None:
        return _refusal('技能暂时无法升级', 'no cost for skill level %d' % (level + 1))
    stacks = player.section(call, 'TNUserSkillCards')
    stack = next((s for s in stacks if s.get('SkillDefinitionID') == definition.get('SkillDefinitionID')), None)
    if stack is None or stack.get('Amount', 0) < row.get('Amount', 0):
        return _refusal('技能卡不足：需要%d张，现有%d张' % (row.get('Amount', 0), stack.get('Amount', 0) if stack else 0))
    purse = player.profile(call)
    if purse.get('GameCurrency', 0) < row.get('Cost', 0):
        return _refusal('金币不足')
    purse['GameCurrency'] = purse.get('GameCurrency', 0) - row.get('Cost', 0)
    raised = player.upsert(call, 'TNUserHeroCards', dict(card, SkillLevel=level + 1))
    kept, deleted = _take_from_stack(call, 'TNUserSkillCards', 'TNUserSkillCardsID', stacks, stack,
                                     row.get('Amount', 0))
    return {'code': 1, 'errMsg': '', 'info': {
        'TNUser': {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse['GameCurrency']},
        'Goods': {'TNUserHeroCards': [raised], 'TNUserSkillCards': kept},
        'DeleteGoods': deleted, 'TNAchievementRec': []}}


@handler('evolutionHeroCard')
def evolution_hero_card(call):
    """One more star for a hero at its definition's MaxLevel: the pieces (storage goods of the
    hero's number) and the gold of the evolution row of UpgradationDefinition for the next star,
    never past MaxStars. The card becomes the definition's UpgradedHero once its stars reach
    that hero's MinStars; its values follow the definition it ends as."""
    reply = _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])
    if reply.get('code') != 1 or player.scripted(call):
        return reply
    card, definition, refusal = _held_card(call)
    if refusal:
        return refusal
    stars = card.get('Stars', 1)
    if card.get('CardLevel', 1) < definition.get('MaxLevel', 0):
        return _refusal('英雄需达到%d级才能进化' % definition.get('MaxLevel', 0))
    if stars >= definition.get('MaxStars', 0):
        return _refusal('英雄已达最高星级')
    row = _upgrade_row(call, UPGRADE_EVOLUTION, stars + 1)
    if row is None:
        return _refusal('英雄暂时无法进化', 'no cost for star %d' % (stars + 1))
    upgraded = player.hero_definitions(call).get(definition.get('UpgradedHero'))
    if definition.get('UpgradedHero') and upgraded is None:
        # The hero it would become is not in the tables: the card would turn into nobody.
        return _refusal('进化后的英雄不存在，无法进化', 'no upgraded hero %r' % definition.get('UpgradedHero'))
    rows = player.section(call, 'TNStorage')
    pieces = next((s for s in rows if s.get('GoodsType') == GOODS_HERO_PIECE
                   and s.get('GoodsID') == definition.get('HeroNum')), None)
    if pieces is None or pieces.get('Amount', 0) < row.get('Amount', 0):
        return _refusal('英雄碎片不足：需要%d个，现有%d个' % (row.get('Amount', 0), pieces.get('Amount', 0) if pieces else 0))
    purse = player.profile(call)
    if purse.get('GameCurrency', 0) < row.get('Cost', 0):
        return _refusal('金币不足')
    purse['GameCurrency'] = purse.get('GameCurrency', 0) - row.get('Cost', 0)
    if upgraded is not None and stars + 1 >= upgraded.get('MinStars', 1):
        definition = upgraded
    evolved = dict(card, Stars=stars + 1, HeroDefinitionID=definition['HeroDefinitionID'])
    evolved = player.upsert(call, 'TNUserHeroCards', _raise_card(call, evolved, definition, card.get('TotalExp', 0)))
    kept, deleted = _take_from_stack(call, 'TNStorage', 'TNStorageID', rows, pieces, row.get('Amount', 0))
    return {'code': 1, 'errMsg': '', 'info': {
        'TNUser': {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse['GameCurrency']},
        'Goods': {'TNUserHeroCards': evolved, 'TNStorage': kept}, 'DeleteGoods': deleted}}

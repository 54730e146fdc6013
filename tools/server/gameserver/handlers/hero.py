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
emptied, the purse and the daily record from that state. Skill-ups and evolutions still answer
their fixtures.
"""
from ..registry import error_reply, handler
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


def _refusal(message):
    return {'code': 2, 'info': {}, 'errMsg': message}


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
    steps = level - 1
    raised['HP'] = int(definition.get('BaseHP', 0) + definition.get('HPStep', 0) * steps)
    raised['AttackPower'] = int(definition.get('BaseAttackPower', 0) + definition.get('AttackPowerStep', 0) * steps)
    raised['DefensePower'] = int(definition.get('BaseDefensePower', 0) + definition.get('DefensePowerStep', 0) * steps)
    raised['RestoreHP'] = int(definition.get('BaseRestoreHP', 0) + definition.get('RestoreHPStep', 0) * steps)
    # The client's power figure: a fifth of the health and the other three values.
    raised['HeroPower'] = raised['HP'] // 5 + raised['RestoreHP'] + raised['AttackPower'] + raised['DefensePower']
    return raised


@handler('upgradeHeroCard')
def upgrade_hero_card(call):
    reply = _answer(call, [['TNUserID', 'TNUserHeroCardsID', 'ExpCardsData']])
    if reply.get('code') != 1 or player.scripted(call):
        return reply
    key = call.param['TNUserHeroCardsID']
    card = next((c for c in player.section(call, 'TNUserHeroCards') if c.get('TNUserHeroCardsID') == key), None)
    if card is None:
        return _refusal('upgradeHeroCard: the player holds no hero card %r' % key)
    definition = player.hero_definitions(call).get(card.get('HeroDefinitionID'))
    if definition is None:
        return _refusal('upgradeHeroCard: no hero definition %r' % card.get('HeroDefinitionID'))
    worth = {r.get('ExpCardDefinitionID'): r.get('BaseExperience', 0)
             for r in player.table_rows(call, 'ExpCardDefinition') if isinstance(r, dict)}
    stacks = {s.get('TNUserExpCardsID'): dict(s) for s in player.section(call, 'TNUserExpCards')}
    exp = 0
    for use in call.param['ExpCardsData']:
        stack = stacks.get(use['TNUserExpCardsID'])
        if stack is None or stack.get('Amount', 0) < use['Amount']:
            return _refusal('upgradeHeroCard: not enough experience cards %r' % use['TNUserExpCardsID'])
        stack['Amount'] -= use['Amount']
        exp += use['Amount'] * worth.get(stack.get('ExpCardNum'), 0)
    purse = player.profile(call)
    if purse.get('GameCurrency', 0) < exp:
        return _refusal('Not enough gold')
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


@handler('upgradeHeroSkill')
def upgrade_hero_skill(call):
    return _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])


@handler('evolutionHeroCard')
def evolution_hero_card(call):
    return _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])

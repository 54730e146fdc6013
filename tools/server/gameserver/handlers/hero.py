"""The hero methods: "upgradeHeroCard" (a level-up with experience cards), "upgradeHeroSkill"
(the skill one level up) and "evolutionHeroCard" (one more star).

"upgradeHeroCard" takes {"TNUserID", "TNUserHeroCardsID", "ExpCardsData": [{"TNUserExpCardsID",
"Amount"}, ...]} (an empty array is allowed: the server refuses nothing for it), the other two
{"TNUserID"} with "TNUserHeroCardsID" after it when a hero is current. Members are checked
exactly, in the client's order and of their types, and "TNUserID" must be the signed-in user as
text. Each answers its fixture; a fixture with a code other than 1 is served as it stands, so a
test's folder scripts refusals, returned cards and odd sections. No hero state is kept.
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


@handler('upgradeHeroCard')
def upgrade_hero_card(call):
    reply = _answer(call, [['TNUserID', 'TNUserHeroCardsID', 'ExpCardsData']])
    if reply.get('code') == 1 and not player.scripted(call):
        player.count_daily(call, DAILY_RAISE_HERO)
    return reply


@handler('upgradeHeroSkill')
def upgrade_hero_skill(call):
    return _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])


@handler('evolutionHeroCard')
def evolution_hero_card(call):
    return _answer(call, [['TNUserID'], ['TNUserID', 'TNUserHeroCardsID']])

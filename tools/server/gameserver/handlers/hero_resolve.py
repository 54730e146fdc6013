"""The skill card replacement ("skillReplacement") and the hero resolve ("decomposeHero").

"skillReplacement" takes {"TNUserID", "TNUserSkillCardsID", "SkillDefinitionID"} and
"decomposeHero" {"TNUserID", "TNUserHeroCardsID"}: members checked exactly, in this order and of
their types (texts, the skill id an integer), "TNUserID" the signed-in user as text. Each answers
its fixture; in a "decomposeHero" reply a "DeleteHero" of "{card}" becomes the card asked for, so
one fixture resolves any card. A fixture with a code other than 1 is served as it stands. A skill
replacement to a skill that definitions/SkillDefinition lacks is refused with code 2 and its
reason, unless a test's own folder scripts the reply. No state is kept.
"""
from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows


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


@handler('skillReplacement')
def skill_replacement(call):
    reply, accepted = _answer(call, [('TNUserID', 'text'), ('TNUserSkillCardsID', 'text'), ('SkillDefinitionID', 'int')])
    if accepted and not player.scripted(call):
        wanted = call.param['SkillDefinitionID']
        if not any(isinstance(r, dict) and r.get('SkillDefinitionID') == wanted
                   for r in table_rows(call, 'SkillDefinition')):
            # A card turned into a skill the game does not have would be lost.
            return refusal(2, '这个技能不存在，无法替换', 'no skill definition %r' % wanted)
    return reply


@handler('decomposeHero')
def decompose_hero(call):
    reply, accepted = _answer(call, [('TNUserID', 'text'), ('TNUserHeroCardsID', 'text')])
    info = reply.get('info') if accepted else None
    if isinstance(info, dict) and info.get('DeleteHero') == '{card}':
        info['DeleteHero'] = call.param['TNUserHeroCardsID']
    return reply

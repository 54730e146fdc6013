"""The card-team methods: "createCardTeam" (a new team's members, or with "TNUserID" alone the
purchase of one more, empty team slot), "changeCardTeam" (a saved team's changed members) and
"replaceCardTeamEquipment" (a team's equipment put on or, with an empty key, taken off).

Each checks its parameter's members exactly, in the client's order and of their types, and
answers its fixture: "createCardTeam" for a team, "createCardTeamSlot" for a slot purchase,
"changeCardTeam", "replaceCardTeamEquipment". A fixture with a code other than 1 is served as it
stands, so a test's folder can script refusals, empty "SelfTeam" arrays and achievement records.
The server keeps no per-user team state.
"""
from ..registry import error_reply, handler


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _hero_cards_problem(cards):
    if not isinstance(cards, list):
        return '"HeroCards" must be an array'
    for card in cards:
        if not isinstance(card, dict) or list(card) != ['TNUserHeroCardsID', 'Position']:
            return 'each hero card must be {"TNUserHeroCardsID", "Position"}, got %r' % (card,)
        if not isinstance(card['TNUserHeroCardsID'], str) or not _is_int(card['Position']) \
                or not 1 <= card['Position'] <= 5:
            return 'bad hero card %r' % (card,)
    positions = [card['Position'] for card in cards]
    if len(set(positions)) != len(positions):
        return 'a position is sent twice: %r' % (positions,)
    return None


def _checked(call, members, types):
    """The fixture reply when the parameter has exactly these members of these types and names
    the signed-in user; else an error reply."""
    param = call.param
    if not isinstance(param, dict) or list(param) != members:
        return error_reply('%s: the parameter must be %r, got %r' % (call.method, members, call.param_text))
    for name, kind in zip(members, types):
        value = param[name]
        if (kind is int and not _is_int(value)) or (kind is str and not isinstance(value, str)):
            return error_reply('%s: "%s" has the wrong type' % (call.method, name))
    if call.user is None or param['TNUserID'] != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text' % call.method)
    if 'HeroCards' in param:
        problem = _hero_cards_problem(param['HeroCards'])
        if problem:
            return error_reply('%s: %s' % (call.method, problem))
    return None


@handler('createCardTeam')
def create_card_team(call):
    if isinstance(call.param, dict) and list(call.param) == ['TNUserID']:
        return _checked(call, ['TNUserID'], [str]) or call.fixture_reply('createCardTeamSlot')
    return _checked(call, ['TeamNum', 'HeroCards', 'TNUserID'], [int, list, str]) or call.fixture_reply()


@handler('changeCardTeam')
def change_card_team(call):
    return _checked(call, ['TNCardTeamID', 'HeroCards', 'TNUserID'], [str, list, str]) or call.fixture_reply()


@handler('replaceCardTeamEquipment')
def replace_card_team_equipment(call):
    return _checked(call, ['TNUserID', 'TNCardTeamID', 'TeamEquipmentID'], [str, str, str]) or call.fixture_reply()

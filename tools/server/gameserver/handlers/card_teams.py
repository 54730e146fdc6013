"""The card-team methods: "createCardTeam" (a new team's members, or with "TNUserID" alone the
purchase of one more, empty team slot), "changeCardTeam" (a saved team's changed members) and
"replaceCardTeamEquipment" (a team's equipment put on or, with an empty key, taken off).

Each checks its parameter's members exactly, in the client's order and of their types, and that
"TNUserID" is the signed-in user. The player's teams are the "UserCardTeam" section of the user's
UserData (what getUserDataInfo serves): the methods change it and answer the changed team in
"SelfTeam". Members must be hero cards the player holds, one card once per team; equipment one the
player holds. The slot purchase charges the price row of UIType 16 whose PurchaseTimes is the new
slot's number in diamonds, as the slot window shows it whatever the row's currency type, and
answers both currencies. A call the player cannot make is
refused with code 2 and changes nothing.

A fixture of a test's own folder is served as it stands, and so is a shipped one with a code other
than 1, so a test can script refusals, empty "SelfTeam" arrays and achievement records; a scripted
reply changes no team.
"""
import copy

from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import table_rows

_REFUSED = 2
# The client shows five team bookmarks; the first team is free, the others are bought.
_MOST_TEAMS = 5
_TEAM_SLOT_PRICE = 16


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


def _refusal(text, detail=None):
    return refusal(_REFUSED, text, detail)


def _served_as_scripted(call, fixture):
    """The fixture reply when it is to be served as it stands (a test's folder, or a refusal);
    else None."""
    reply = call.fixture_reply(fixture)
    if player.scripted(call, fixture) or not isinstance(reply, dict) or reply.get('code') != 1:
        return reply
    return None


def _teams(call):
    return player.section(call, 'UserCardTeam')


def _team(call, team_id):
    return next((t for t in _teams(call) if isinstance(t, dict) and t.get('TNCardTeamID') == team_id), None)


def _hero_powers(call):
    return {card.get('TNUserHeroCardsID'): int(card.get('HeroPower', 0) or 0)
            for card in player.section(call, 'TNUserHeroCards') if isinstance(card, dict)}


def _with_members(call, team, hero_cards):
    """The team with these positions set (an empty card id empties its position), or a problem
    (the player's text and the log's detail) when a card is not the player's or would stand twice
    in the team."""
    powers = _hero_powers(call)
    by_position = {int(m.get('Position', 0)): m for m in team.get('CardTeamMember', []) if isinstance(m, dict)}
    for card in hero_cards:
        position, card_id = card['Position'], card['TNUserHeroCardsID']
        if not card_id:
            by_position.pop(position, None)
            continue
        if card_id not in powers:
            return None, ('没有找到这名英雄', 'the player holds no hero card %r' % card_id)
        by_position[position] = {'TNCardTeamMemberID': '%s_m%d' % (team['TNCardTeamID'], position),
                                 'TNCardTeamID': team['TNCardTeamID'], 'TNUserHeroCardsID': card_id,
                                 'Position': position}
    cards = [m['TNUserHeroCardsID'] for m in by_position.values()]
    if len(set(cards)) != len(cards):
        return None, ('同一名英雄不能在队伍中出现两次', None)
    changed = copy.deepcopy(team)
    changed['CardTeamMember'] = [copy.deepcopy(by_position[p]) for p in sorted(by_position)]
    changed['TeamPower'] = sum(powers.get(card_id, 0) for card_id in cards)
    return changed, None


def _keep(call, team):
    """Puts the changed team into the player's teams and answers it."""
    player.upsert(call, 'UserCardTeam', team)
    return {'code': 1, 'errMsg': '', 'info': {'SelfTeam': [copy.deepcopy(team)]}}


def _new_team_id(call):
    counts = player.counts_of(call)
    while True:
        counts['teams'] = counts.get('teams', 0) + 1
        team_id = '%s_t%d' % (call.user_id, counts['teams'])
        if _team(call, team_id) is None:
            return team_id


def _create_team(call):
    param = call.param
    number = param['TeamNum']
    if not 1 <= number <= _MOST_TEAMS:
        return _refusal('没有这个队伍位置', 'no team slot %d' % number)
    if any(t.get('TeamNum') == number for t in _teams(call) if isinstance(t, dict)):
        return _refusal('这个队伍已经存在', 'team %d exists already' % number)
    empty = {'TNCardTeamID': _new_team_id(call), 'TeamNum': number, 'Usage': 0, 'TeamSkillID': 0,
             'TeamPower': 0, 'TeamEquipmentID': '', 'CardTeamMember': []}
    team, problem = _with_members(call, empty, param['HeroCards'])
    if problem:
        return _refusal(*problem)
    return _keep(call, team)


def _buy_slot(call):
    teams = [t for t in _teams(call) if isinstance(t, dict)]
    slot = len(teams) + 1
    if slot > _MOST_TEAMS:
        return _refusal('队伍数量已达上限')
    row = next((r for r in table_rows(call, 'TNPriceDefinition') if isinstance(r, dict)
                and r.get('UIType') == _TEAM_SLOT_PRICE and r.get('PurchaseTimes') == slot), None)
    if row is None:
        return _refusal('暂时无法开启新的队伍', 'team slot %d has no price' % slot)
    profile = player.profile(call)
    # The slot window shows the price in diamonds and reads no currency type.
    price = int(row.get('UnitPrice', 0))
    if int(profile.get('AntsCurrency', 0)) < price:
        return _refusal('钻石不足：开启队伍需要%d钻石' % price, 'team slot %d costs %d diamonds' % (slot, price))
    profile['AntsCurrency'] = int(profile.get('AntsCurrency', 0)) - price
    used = {t.get('TeamNum') for t in teams}
    number = min(n for n in range(1, _MOST_TEAMS + 1) if n not in used)
    reply = _keep(call, {'TNCardTeamID': _new_team_id(call), 'TeamNum': number, 'Usage': 0, 'TeamSkillID': 0,
                         'TeamPower': 0, 'TeamEquipmentID': '', 'CardTeamMember': []})
    reply['info']['AntsCurrency'] = int(profile.get('AntsCurrency', 0))
    reply['info']['GameCurrency'] = int(profile.get('GameCurrency', 0))
    return reply


def _change_team(call):
    team = _team(call, call.param['TNCardTeamID'])
    if team is None:
        return _refusal('没有找到这个队伍', 'the player has no team %r' % call.param['TNCardTeamID'])
    changed, problem = _with_members(call, team, call.param['HeroCards'])
    if problem:
        return _refusal(*problem)
    return _keep(call, changed)


def _held_equipment(call):
    """The player's equipment keys: the equipment methods' own copy once they made it."""
    kept = call.user.get('TeamEquipment')
    if isinstance(kept, dict) and isinstance(kept.get('equipment'), dict):
        return set(kept['equipment'])
    return {row.get('TNUserEquipmentID') for row in player.section(call, 'TNUserEquipment') if isinstance(row, dict)}


def _replace_equipment(call):
    team = _team(call, call.param['TNCardTeamID'])
    if team is None:
        return _refusal('没有找到这个队伍', 'the player has no team %r' % call.param['TNCardTeamID'])
    equipment = call.param['TeamEquipmentID']
    if equipment and equipment not in _held_equipment(call):
        return _refusal('没有找到这件装备', 'the player holds no equipment %r' % equipment)
    changed = copy.deepcopy(team)
    changed['TeamEquipmentID'] = equipment
    return _keep(call, changed)


@handler('createCardTeam')
def create_card_team(call):
    if isinstance(call.param, dict) and list(call.param) == ['TNUserID']:
        return _checked(call, ['TNUserID'], [str]) or _served_as_scripted(call, 'createCardTeamSlot') \
            or _buy_slot(call)
    return _checked(call, ['TeamNum', 'HeroCards', 'TNUserID'], [int, list, str]) \
        or _served_as_scripted(call, 'createCardTeam') or _create_team(call)


@handler('changeCardTeam')
def change_card_team(call):
    return _checked(call, ['TNCardTeamID', 'HeroCards', 'TNUserID'], [str, list, str]) \
        or _served_as_scripted(call, 'changeCardTeam') or _change_team(call)


@handler('replaceCardTeamEquipment')
def replace_card_team_equipment(call):
    return _checked(call, ['TNUserID', 'TNCardTeamID', 'TeamEquipmentID'], [str, str, str]) \
        or _served_as_scripted(call, 'replaceCardTeamEquipment') or _replace_equipment(call)

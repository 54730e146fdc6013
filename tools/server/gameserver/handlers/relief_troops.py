"""Relief troops: a friend's offered heroes and teams, borrowing heroes, returning them, and
borrowing a whole team.

`reliefOffers.json` holds what each friend offers, by the friend's TNUserID: "TNUserHeroCards"
(hero cards) and "UserCardTeam" (teams whose "CardTeamMember" entries carry the member cards'
numbers and "Position", with the equipment's members on the team). Each user keeps its borrowed
friend cards (the friends state's cards, so deleting a friend returns them too) and its borrowed
team. A fixture with a code other than 1, or a code-1 fixture with a non-empty "info", is served
as it stands, so a test's folder can script refusals and odd replies.
"""
import copy

from ..registry import error_reply, handler, refusal
from .friends import _new_id, _signed, _state

_REFUSED = 2
_CARD_MEMBERS = ('HeroDefinitionID', 'HP', 'AttackPower', 'RestoreHP', 'DefensePower', 'HeroPower', 'Stars',
                 'CardLevel', 'SkillDefinitionID', 'SkillLevel')


def _refusal(text, detail=None):
    return refusal(_REFUSED, text, detail)


def _scripted(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1 or reply.get('info'):
        return reply, True
    return reply, False


def _offers(call, friend_id):
    offers = call.fixture('reliefOffers')
    offer = offers.get(friend_id) if isinstance(offers, dict) else None
    return offer if isinstance(offer, dict) else {}


def _objects(value):
    return [v for v in value if isinstance(v, dict)] if isinstance(value, list) else []


def _ids(call, key):
    ids = call.param.get(key) if isinstance(call.param, dict) else None
    if not isinstance(ids, list) or not ids or not all(isinstance(i, str) and i for i in ids):
        return None, error_reply('%s: "%s" must be a non-empty list of ids as text, got %r' % (call.method, key, ids))
    return ids, None


def _friend(call, state):
    friend_id = call.param.get('FriendID') if isinstance(call.param, dict) else None
    if not isinstance(friend_id, str):
        return None, error_reply('%s: "FriendID" must be text, got %r' % (call.method, friend_id))
    if friend_id not in [f.get('TNUserID') for f in state['friends']]:
        return None, _refusal('对方还不是你的好友', '%s is not your friend' % friend_id)
    return friend_id, None


@handler('getFriendHeroCardAndTeamInfo')
def friend_offer(call):
    reply, scripted = _scripted(call)
    if scripted:
        return reply
    refused = _signed(call)
    if refused:
        return refused
    kind = call.param.get('Type')
    if kind not in ('1', '2'):
        return error_reply('getFriendHeroCardAndTeamInfo: "Type" must be "1" or "2" as text, got %r' % (kind,))
    state = _state(call)
    friend_id, refused = _friend(call, state)
    if refused:
        return refused
    offer = _offers(call, friend_id)
    info = {'AlreadyCardNum': len(state['cards'])}
    if kind == '1':
        info['TNUserHeroCards'] = _objects(offer.get('TNUserHeroCards'))
    else:
        info['UserCardTeam'] = _objects(offer.get('UserCardTeam'))
    reply['info'] = info
    return reply


@handler('addTNFriendCard')
def borrow_heroes(call):
    reply, scripted = _scripted(call)
    if scripted:
        return reply
    refused = _signed(call)
    if refused:
        return refused
    state = _state(call)
    friend_id, refused = _friend(call, state)
    if refused:
        return refused
    ids, refused = _ids(call, 'HeroCardData')
    if refused:
        return refused
    offered = {c.get('TNUserHeroCardsID'): c for c in _objects(_offers(call, friend_id).get('TNUserHeroCards'))}
    held = [c.get('TNUserHeroCardsID') for c in state['cards']]
    for card_id in ids:
        if card_id not in offered:
            return _refusal('好友没有提供这名英雄', '%s does not offer the hero %s' % (friend_id, card_id))
        if card_id in held or ids.count(card_id) > 1:
            return _refusal('这名英雄已经借来了', 'the hero %s is already borrowed' % card_id)
    friend = next(f for f in state['friends'] if f.get('TNUserID') == friend_id)
    new_cards = []
    for card_id in ids:
        card = {'TNFriendCardID': _new_id(state, 'FC'), 'TNUserHeroCardsID': card_id, 'FriendID': friend_id,
                'FriendName': friend.get('UserName', ''), 'Usage': 0, 'Level': friend.get('Level', 0)}
        card.update({k: offered[card_id].get(k, 0) for k in _CARD_MEMBERS})
        new_cards.append(card)
    state['cards'] += copy.deepcopy(new_cards)
    reply['info'] = {'TNFriendCard': new_cards}
    return reply


@handler('deleteTNFriendCard')
def return_heroes(call):
    reply, scripted = _scripted(call)
    if scripted:
        return reply
    refused = _signed(call)
    if refused:
        return refused
    ids, refused = _ids(call, 'FriendCardData')
    if refused:
        return refused
    state = _state(call)
    held = [c.get('TNFriendCardID') for c in state['cards']]
    missing = [i for i in ids if i not in held]
    if missing:
        return _refusal('没有借来这名英雄', 'no borrowed hero %s' % missing[0])
    state['cards'] = [c for c in state['cards'] if c.get('TNFriendCardID') not in ids]
    reply['info'] = {}
    return reply


@handler('addOrAlterFriendCardTeam')
def borrow_team(call):
    reply, scripted = _scripted(call)
    if scripted:
        return reply
    refused = _signed(call)
    if refused:
        return refused
    team_id = call.param.get('TNCardTeamID')
    if not isinstance(team_id, str) or not team_id:
        return error_reply('addOrAlterFriendCardTeam: "TNCardTeamID" must be text, got %r' % (team_id,))
    state = _state(call)
    team = None
    for friend in state['friends']:
        for offered in _objects(_offers(call, friend.get('TNUserID')).get('UserCardTeam')):
            if offered.get('TNCardTeamID') == team_id:
                team = offered
    if team is None:
        return _refusal('没有好友提供这支队伍', 'no friend offers the team %s' % team_id)
    members, cards = [], []
    for member in _objects(team.get('CardTeamMember')):
        card_id = member.get('TNUserHeroCardsID')
        members.append({'TNCardTeamMemberID': '%s_%s' % (team_id, member.get('Position')), 'TNCardTeamID': team_id,
                        'TNUserHeroCardsID': card_id, 'Position': member.get('Position')})
        card = {'TNUserHeroCardsID': card_id, 'Porperty': member.get('Porperty', 0), 'TotalExp': 0, 'Used': 1,
                'HeroFlag': 1}
        card.update({k: member.get(k, 0) for k in _CARD_MEMBERS})
        cards.append(card)
    borrowed = {'TNCardTeamID': team_id, 'TeamNum': team.get('TeamNum', 0), 'Usage': team.get('Usage', 0),
                'TeamSkillID': team.get('TeamSkillID', 0), 'TeamPower': team.get('TeamPower', 0),
                'TeamEquipmentID': team.get('TeamEquipmentID', ''), 'CardTeamFlag': 1, 'CardTeamMember': members}
    info = {'FriendCardTeam': [borrowed], 'TNFriendHeroCards': cards}
    if team.get('TeamEquipmentID'):
        info['TNFriendEquipment'] = {
            'TNUserEquipmentID': team['TeamEquipmentID'], 'GoodsID': team.get('EquipGoodsID', 0),
            'EquipLevel': team.get('EquLevel', 0), 'UsageFlag': 1, 'EquipName': team.get('EquipName', ''),
            'TotalCredit': team.get('TotalCredit', 0), 'TeamSkillID': team.get('EquipSkillID', 0),
            'HP': team.get('HP', 0), 'Attack': team.get('Attack', 0), 'Defense': team.get('Defense', 0),
            'Restore': team.get('Restore', 0), 'Skill': team.get('Skill', 0), 'EquipFlag': 1}
    call.user['ReliefTroop'] = copy.deepcopy(info)
    reply['info'] = info
    return reply

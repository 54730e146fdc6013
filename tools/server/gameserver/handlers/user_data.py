"""getUserDataInfo: the signed-in player's full record set, the 25 sections of the user store."""
import copy

from ..registry import error_reply, handler

# The 25 sections of the user store, in the client's order. A user's full record set names each
# one, an empty section as an empty list, as the game server sends a new account's.
SECTIONS = (
    'TNUserHeroCards', 'TNFriendHeroCards', 'TNUserEquipment', 'TNFriendEquipment', 'UserCardTeam',
    'FriendCardTeam', 'TNUserExpCards', 'TNUserSkillCards', 'TNInstanceRecord', 'TNActInstanceRecord',
    'TNStarAwardPickup', 'TNFriendCard', 'TNUserLoginBonus', 'TNUserOperationRec', 'TNDailyRewardRec',
    'TNAchievementRec', 'TNWorshipRec', 'TNStorage', 'TNFriends', 'TNUserSymbol', 'Monthcard_log',
    'TNNewUserTasksRec', 'TN7DayGiftPickupRec', 'UserPickupGiftRec', 'TNStarBoxAwardPickup',
)


@handler('getUserDataInfo')
def get_user_data_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    if reply.pop('AsItStands', False):
        return reply  # a fixture may script a damaged record set
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getUserDataInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    if param.get('ItemType') != 0 or isinstance(param.get('ItemType'), bool):
        return error_reply('getUserDataInfo: "ItemType" must be the integer 0, got %r' % (param.get('ItemType'),))
    # A fixture that names sections of its own (a test's folder) is served as it stands; its
    # "omit" list leaves sections out of the player's set, as a server may leave an empty one out.
    omitted = reply.pop('omit', [])
    if not reply.get('info'):
        own = call.user.get('UserData') if isinstance(call.user.get('UserData'), dict) else {}
        reply['info'] = {name: copy.deepcopy(own.get(name, [])) for name in SECTIONS
                         if not (isinstance(omitted, list) and name in omitted)}
    return reply


def keep_records(call, sections):
    """Adds the records a committed reply handed out (sections of the user store by name) to
    the user's own record set, so a later getUserDataInfo serves them as a real server would.
    A record whose key (its first member) is there already replaces it."""
    if call.user is None or not isinstance(sections, dict):
        return
    # A user without a record set of their own has been served empty sections until now.
    own = call.user.setdefault('UserData', {})
    if not isinstance(own, dict):
        return
    for name, records in sections.items():
        if name not in SECTIONS or not isinstance(records, list):
            continue
        kept = own.setdefault(name, [])
        for record in records:
            if not isinstance(record, dict) or not record:
                continue
            key_name = next(iter(record))
            kept[:] = [r for r in kept if not (isinstance(r, dict) and r.get(key_name) == record[key_name])]
            kept.append(copy.deepcopy(record))

"""getUserInfo: the signed-in player's profile, all 29 members in the client's order."""
from ..registry import error_reply, handler
from ..session import FixtureError

# (key, default) in the order of the client's record; the default's type is the member's type.
PROFILE_FIELDS = (
    ('UserName', ''), ('UserAccount', ''), ('UserPhoto', ''), ('UserID', 0), ('Level', 0),
    ('VIPLevel', 0), ('CurrentLevelExp', 0), ('UpgradeNeedExp', 0),
    ('AntsCurrency', 0),   # diamonds, the premium currency
    ('GameCurrency', 0),   # gold
    ('SkillResetTimes', 0), ('MaxSkillResetTimes', 0), ('PhysicalPower', 0), ('TotalPhysicalPower', 0),
    ('PhyReEveryNeedTime', 0), ('PhyReRemainingTime', ''), ('FriendsTeamLastUsed', ''),
    ('FriendsHeroUsage', 0), ('FriendsHeroLastUsed', ''), ('LastViewEmailTime', ''), ('AILevel', 0),
    ('MoveDuration', 0), ('LastSyncTime', ''), ('GeneralTNWorldMapID', 0), ('EssenceTNWorldMapID', 0),
    ('StaminaPickupTime', ''), ('CumulateRMB', 0), ('LastLoginTime', ''), ('CreateTime', ''),
)


def full_profile(defaults, user):
    """All 29 members: the user's own values over the fixture's defaults, each of its type."""
    own = user.get('UserInfo') or {}
    profile = {}
    for key, empty in PROFILE_FIELDS:
        value = own.get(key, defaults.get(key, empty))
        if isinstance(empty, int):
            try:
                value = int(value)
            except (TypeError, ValueError):
                value = empty
        else:
            value = '' if value is None else str(value)
        profile[key] = value
    return profile


def served_profile(call):
    """The user's whole profile as getUserInfo answers it (the user's own values over the
    getUserInfo fixture's, so a new account has that fixture's level, stamina and gold), for the
    other replies that carry the profile."""
    try:
        content = call.fixture('getUserInfo')
    except FixtureError:
        content = {}
    defaults = {}
    for reply in content if isinstance(content, list) else [content]:
        if (isinstance(reply, dict) and reply.get('code') == 1 and isinstance(reply.get('info'), dict)
                and not reply.get('AsItStands')):
            defaults = reply['info']
    return full_profile(defaults, call.user)


@handler('getUserInfo')
def get_user_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    if reply.pop('AsItStands', False):
        return reply  # a fixture may script a damaged profile
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or str(asked) != call.user_id:
        return error_reply('getUserInfo: "TNUserID" must be the signed-in user, got %r' % (asked,))
    reply['info'] = full_profile(reply.get('info') or {}, call.user)
    return reply


def purse(call):
    """The user's own profile values, which purchases and draws spend from. A new account holds
    the currencies getUserInfo served it (the fixture's) until it spends them."""
    own = call.user.setdefault('UserInfo', {})
    if 'AntsCurrency' not in own or 'GameCurrency' not in own:
        served = served_profile(call)
        for name in ('AntsCurrency', 'GameCurrency'):
            own.setdefault(name, served[name])
    return own

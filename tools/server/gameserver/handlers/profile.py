"""The player's profile: "updateUserPhoto", "getUserNameInfo" and "updateUserName".

"updateUserPhoto" takes {"TNUserID", "UserPhoto"} and "updateUserName" {"TNUserID", "UserName"}:
members checked exactly, in this order, texts, "TNUserID" the signed-in user; the portrait and
the name (at most 32 bytes of UTF-8, not empty) are stored in the user's "UserInfo".
"getUserNameInfo" takes an empty object and answers its fixture (a list of random names served in
turn). The rename charges the "UnitPrice" of the TNPriceDefinition row of UIType 6 and
PurchaseTimes 0 in diamonds (nothing without the row; code 3 when the diamonds are short) and
answers "UserName", "AntsCurrency" and "GameCurrency".

Fixtures are reply templates: a code other than 1 is served as it stands; members of a code-1
template's "info" replace the computed ones and the names of its "omit" list are left out (the
variants "profile-rename-no-currency" and "profile-binding-half" use that).
"""
from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import apply_template, table_rows

RENAME_PRICE_TYPE = 6
MAX_NAME_BYTES = 32


def _problem(call, names):
    param = call.param
    if not isinstance(param, dict) or list(param) != names:
        return 'the parameter must be %r, got %r' % (names, call.param_text)
    if not all(isinstance(param[name], str) for name in names):
        return 'the members must be texts'
    if call.user is None or param['TNUserID'] != call.user_id:
        return '"TNUserID" must be the signed-in user as text'
    return None


def _rename_price(call):
    for row in table_rows(call, 'TNPriceDefinition'):
        if row.get('UIType') == RENAME_PRICE_TYPE and row.get('PurchaseTimes') == 0:
            return row.get('UnitPrice', 0)
    return 0


@handler('updateUserPhoto')
def update_user_photo(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    problem = _problem(call, ['TNUserID', 'UserPhoto'])
    if problem is None and not call.param['UserPhoto']:
        problem = '"UserPhoto" must not be empty'
    if problem:
        return error_reply('updateUserPhoto: %s' % problem)
    player.profile(call)['UserPhoto'] = call.param['UserPhoto']
    return apply_template(template, {})


@handler('getUserNameInfo')
def get_user_name_info(call):
    reply = call.fixture_reply()
    if reply.get('code') == 1 and call.param != {}:
        return error_reply('getUserNameInfo: the parameter must be {}, got %r' % (call.param_text,))
    return reply


@handler('updateUserName')
def update_user_name(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    problem = _problem(call, ['TNUserID', 'UserName'])
    if problem:
        return error_reply('updateUserName: %s' % problem)
    name = call.param['UserName']
    if not name or len(name.encode('utf-8')) > MAX_NAME_BYTES:
        return refusal(2, '名字不能为空，最多%d个字母或%d个汉字' % (MAX_NAME_BYTES, MAX_NAME_BYTES // 3),
                       'the name must have 1 to %d bytes' % MAX_NAME_BYTES)
    profile = player.profile(call)
    price = _rename_price(call)
    diamonds = profile.get('AntsCurrency', 0)
    if diamonds < price:
        return refusal(3, '钻石不足：改名需要%d钻石' % price)
    profile['AntsCurrency'] = diamonds - price
    profile['UserName'] = name
    return apply_template(template, {'UserName': name, 'AntsCurrency': profile['AntsCurrency'],
                                     'GameCurrency': profile.get('GameCurrency', 0)})

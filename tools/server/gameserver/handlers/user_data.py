"""getUserDataInfo: the signed-in player's full record set, the 25 sections of the user store."""
import copy

from ..registry import error_reply, handler


@handler('getUserDataInfo')
def get_user_data_info(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('getUserDataInfo: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    if param.get('ItemType') != 0 or isinstance(param.get('ItemType'), bool):
        return error_reply('getUserDataInfo: "ItemType" must be the integer 0, got %r' % (param.get('ItemType'),))
    # A fixture that names sections of its own (a test's folder) is served as it stands.
    if not reply.get('info'):
        reply['info'] = copy.deepcopy(call.user.get('UserData') or {})
    return reply

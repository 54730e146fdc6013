"""The newbie guide's step status: "updateUserNewTasks" takes {"TNUserID": the signed-in user as
text, "UserGuideStepDefinitionID": int, "Status": int} and answers its fixture, whose stored
progress record ("TNNewUserTasksRec") takes the asked step and status, and the guide type of that
step from definitions/UserGuideStepDefinition, with one record id per guide type. Step 0 (sent by
a guide without a start step) names no guide: the answer carries no record. A step the table does
not hold keeps the fixture's type (tests name steps of their own). A fixture with a code other
than 1 is served as it stands. The progress record answered joins the player's records (with a
test folder's own fixture, nothing is kept).
"""
from ..registry import error_reply, handler
from . import player_state as player
from .definitions import table_rows


def _guide_type(call, step):
    for row in table_rows(call, 'UserGuideStepDefinition'):
        if row.get('UserGuideStepDefinitionID') == step:
            return row.get('Type')
    return None


@handler('updateUserNewTasks')
def update_user_new_tasks(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('updateUserNewTasks: "TNUserID" must be the signed-in user as text, got %r' % (asked,))
    step, status = param.get('UserGuideStepDefinitionID'), param.get('Status')
    if type(step) is not int or type(status) is not int:
        return error_reply('updateUserNewTasks: "UserGuideStepDefinitionID" and "Status" must be integers')
    info = reply.get('info')
    record = info.get('TNNewUserTasksRec') if isinstance(info, dict) else None
    if isinstance(record, dict):
        if step == 0:
            del info['TNNewUserTasksRec']
            return reply
        guide = _guide_type(call, step)
        if type(guide) is int:
            record['NewUserTaskRecID'] = 'nut-%d' % guide
            record['Type'] = guide
        record['UserGuideStep'] = step
        record['Status'] = status
        if not player.scripted(call):
            # The player's progress is kept, so a guide done stays done on every device.
            player.upsert(call, 'TNNewUserTasksRec', record)
    return reply

"""The newbie guide's step status: "updateUserNewTasks" takes {"TNUserID": the signed-in user as
text, "UserGuideStepDefinitionID": int, "Status": int} and answers its fixture, whose stored
progress record ("TNNewUserTasksRec") takes the asked step and status; a fixture with a code
other than 1 is served as it stands. The server keeps no progress per user yet.
"""
from ..registry import error_reply, handler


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
    record = reply.get('info', {}).get('TNNewUserTasksRec')
    if isinstance(record, dict):
        record['UserGuideStep'] = step
        record['Status'] = status
    return reply

"""The mailbox: new or all mails of the signed-in player, and their deletion on the server."""
from ..registry import error_reply, handler

MAILBOXES_FIXTURE = 'mailboxes'


def _signed_user_asked(call, method):
    """None when "TNUserID" is the signed-in user as text; otherwise the error reply."""
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _mailbox(call):
    """The user's mailbox of mailboxes.json less the mails deleted in this session."""
    try:
        boxes = call.fixture(MAILBOXES_FIXTURE)
    except Exception:  # no mailbox fixture: nobody has mail
        boxes = {}
    box = boxes.get(call.user_id) if isinstance(boxes, dict) else None
    box = box if isinstance(box, dict) else {}
    deleted = call.session.deleted_mails.get(call.user_id, set())
    mails = box.get('TNUserEmail')
    if isinstance(mails, list):
        mails = [m for m in mails if not (isinstance(m, dict) and m.get('TNUserEmailID') in deleted)]
    return box.get('LastViewEmailTime', ''), mails if mails is not None else []


def _serve_mailbox(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply  # a fixture may script a refusal
    refused = _signed_user_asked(call, call.method)
    if refused:
        return refused
    info = reply.get('info')
    if not isinstance(info, dict):
        info = reply['info'] = {}
    # A fixture reply that carries its own mails is served as it stands (damaged lists in tests).
    if 'TNUserEmail' not in info:
        last_view, mails = _mailbox(call)
        info.setdefault('LastViewEmailTime', last_view)
        info['TNUserEmail'] = mails
    return reply


handler('getEmailInfo')(_serve_mailbox)
handler('syncGetAllEmailInfo')(_serve_mailbox)


@handler('deleteUserEmail')
def delete_user_email(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    refused = _signed_user_asked(call, 'deleteUserEmail')
    if refused:
        return refused
    ids = call.param.get('EmailData')
    if not isinstance(ids, list) or not all(isinstance(i, str) for i in ids):
        return error_reply('deleteUserEmail: "EmailData" must be an array of mail ids as texts, got %r' % (ids,))
    call.session.deleted_mails.setdefault(call.user_id, set()).update(ids)
    return reply

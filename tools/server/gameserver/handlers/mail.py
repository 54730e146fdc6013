"""The mailbox: new or all mails of the signed-in player, and their deletion on the server."""
from ..registry import error_reply, handler, refusal
from . import player_state as player
from .goods import grant, purse, with_detail

MAILBOXES_FIXTURE = 'mailboxes'


def _signed_user_asked(call, method):
    """None when "TNUserID" is the signed-in user as text; otherwise the error reply."""
    asked = call.param.get('TNUserID') if isinstance(call.param, dict) else None
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    return None


def _mailbox(call):
    """The user's mailbox of mailboxes.json less the mails the player deleted or claimed."""
    try:
        boxes = call.fixture(MAILBOXES_FIXTURE)
    except Exception:  # no mailbox fixture: nobody has mail
        boxes = {}
    box = boxes.get(call.user_id) if isinstance(boxes, dict) else None
    box = box if isinstance(box, dict) else {}
    deleted = set(call.user.get('DeletedMails') or [])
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


def _forget(call, ids):
    """The mails leave the player's mailbox for good (the list is kept in the player's row)."""
    gone = call.user.setdefault('DeletedMails', [])
    gone.extend(i for i in ids if i not in gone)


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
    _forget(call, ids)
    return reply


@handler('userGetEmailReward')
def user_get_email_reward(call):
    """Claims a mail's attachments: {"TNUserID", "TNUserEmailID"}. The goods reach the player
    (goods.grant) and the records they changed ride along in their sections, "TNUser" the purse
    after the claim; the mail leaves the mailbox. Members of a code-1 template's "info" replace
    the computed ones."""
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    refused = _signed_user_asked(call, 'userGetEmailReward')
    if refused:
        return refused
    mail_id = call.param.get('TNUserEmailID')
    if not isinstance(mail_id, str):
        return error_reply('userGetEmailReward: "TNUserEmailID" must be a text, got %r' % (mail_id,))
    _, mails = _mailbox(call)
    mail = next((m for m in mails if isinstance(m, dict) and m.get('TNUserEmailID') == mail_id), None)
    if mail is None:
        return refusal(2, '没有找到这封邮件', 'no mail %s' % mail_id)
    rewards = [r for r in mail.get('TNEmailReward') or [] if isinstance(r, dict)]
    if not rewards:
        return refusal(3, '这封邮件没有附件', 'mail %s has no attachments' % mail_id)
    granted = grant(call, [(r.get('GoodsType'), r.get('GoodsID'), r.get('Amount', 1)) for r in rewards], 'mail')
    info = granted.sections()
    if granted.heroes:
        changed = player.count_heroes(call)
        if changed:
            info['TNAchievementRec'] = changed[-1]
    info['TNUser'] = purse(call)
    _forget(call, [mail_id])
    own = template.get('info')
    if isinstance(own, dict):
        info.update(own)
    elif 'info' in template:
        info = own
    return with_detail({'code': 1, 'info': info, 'errMsg': template.get('errMsg', '')}, granted)


@handler('getEmailDepositDataInfo')
def get_email_deposit_data_info(call):
    """The deposit behind a deposit notice: {"TNUserID"}. Answers the player's profile with the
    fixture's "info" members over it (the booked deposit: currencies, VIP level, its records), in
    the form the purchase flow reads; the booked members become the user's own."""
    from .user_info import served_profile
    reply = call.fixture_reply()
    if reply.get('code') != 1 or not isinstance(reply.get('info', {}), dict):
        return reply
    refused = _signed_user_asked(call, 'getEmailDepositDataInfo')
    if refused:
        return refused
    booked = reply.get('info') or {}
    if not player.scripted(call):
        # The deposit was credited when its order was booked; the notice shows the player as is.
        info = served_profile(call)
        info.update({k: v for k, v in booked.items() if k in ('TNAchievementRec', 'UserPickupGiftRec')})
        reply['info'] = info
        return reply
    info = served_profile(call)
    info.update(booked)
    reply['info'] = info
    own = player.profile(call)
    for key in ('AntsCurrency', 'VIPLevel', 'GameCurrency', 'CumulateRMB'):
        if key in booked:
            own[key] = booked[key]
    return reply

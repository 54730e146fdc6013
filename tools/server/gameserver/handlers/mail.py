"""The mailbox: new or all mails of the signed-in player, and their deletion on the server."""
from ..registry import error_reply, handler, refusal
from . import player_state as player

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


# The goods types that arrive as currencies of "TNUser" rather than as records.
CURRENCY_GOODS = {6: 'GameCurrency', 7: 'AntsCurrency', 9: 'AntsCurrency'}


@handler('userGetEmailReward')
def user_get_email_reward(call):
    """Claims a mail's attachments: {"TNUserID", "TNUserEmailID"}. The goods arrive as records of
    their sections (store.py's forms), currencies in "TNUser" with the purse after the claim; the
    mail leaves the mailbox. Members of a code-1 template's "info" replace the computed ones."""
    from .store import GOODS_SECTIONS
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
    purse = player.profile(call)
    info = {}
    for n, reward in enumerate(rewards, 1):
        goods_type, goods_id, amount = reward.get('GoodsType'), reward.get('GoodsID'), reward.get('Amount', 1)
        key = '%s_mail%s_%d' % (call.user_id, mail_id, n)
        if goods_type in CURRENCY_GOODS:
            name = CURRENCY_GOODS[goods_type]
            purse[name] = purse.get(name, 0) + amount
        elif goods_type in GOODS_SECTIONS:
            section, key_name, id_name = GOODS_SECTIONS[goods_type]
            record = {key_name: key, id_name: goods_id}
            if goods_type in (3, 4, 18):
                record['Amount'] = amount
            info.setdefault(section, []).append(record)
        else:
            info.setdefault('TNStorage', []).append(
                {'TNStorageID': key, 'GoodsType': goods_type, 'GoodsID': goods_id, 'Amount': amount})
    # The claimed goods join the player's collection, so a later login's user data holds them.
    for name, records in info.items():
        for record in records:
            player.upsert(call, name, record)
    info['TNUser'] = {'AntsCurrency': purse.get('AntsCurrency', 0), 'GameCurrency': purse.get('GameCurrency', 0)}
    _forget(call, [mail_id])
    own = template.get('info')
    if isinstance(own, dict):
        info.update(own)
    elif 'info' in template:
        info = own
    return {'code': 1, 'info': info, 'errMsg': template.get('errMsg', '')}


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

"""The purchase flow's server side: the deposit check that books a payment, and the order
confirmation."""
from ..registry import error_reply, handler
from .user_info import served_profile


def _refused(call, method, members):
    """None when "TNUserID" is the signed-in user and every other member is a text."""
    param = call.param if isinstance(call.param, dict) else {}
    asked = param.get('TNUserID')
    if call.user is None or not isinstance(asked, str) or asked != call.user_id:
        return error_reply('%s: "TNUserID" must be the signed-in user as text, got %r' % (method, asked))
    for name in members:
        if not isinstance(param.get(name), str):
            return error_reply('%s: "%s" must be a text, got %r' % (method, name, param.get(name)))
    return None


@handler('checkUserDepositInfo')
def check_user_deposit_info(call):
    """The fixture's replies in turn: "not booked yet" answers, then the booked deposit with the
    player's profile (the fixture's members over the user's own) and the deposit's records."""
    reply = call.fixture_reply()
    if reply.get('code') != 1 or not isinstance(reply.get('info', {}), dict):
        return reply  # refusals and damaged answers are served as they stand
    refused = _refused(call, 'checkUserDepositInfo', ('OrderID', 'OS_Type'))
    if refused:
        return refused
    booked = reply.get('info')
    booked = booked if isinstance(booked, dict) else {}
    info = served_profile(call)
    info.update(booked)
    info.setdefault('OrderID', call.param['OrderID'])
    reply['info'] = info
    # The booked profile is the user's from now on.
    own = call.user.setdefault('UserInfo', {})
    for key in ('AntsCurrency', 'VIPLevel', 'GameCurrency', 'CumulateRMB'):
        if key in booked:
            own[key] = booked[key]
    return reply


@handler('changeOrderStatus')
def change_order_status(call):
    reply = call.fixture_reply()
    if reply.get('code') != 1:
        return reply
    return _refused(call, 'changeOrderStatus', ('OrderID',)) or reply

"""The team equipment methods and the research lab.

"upgradeEquip" {"TNUserID", "TNUserEquipmentID"}, "distributionResetEquipPoint" {"TNUserID",
"TNUserEquipmentID", "PointType" (0 to 5), "Point" (at least 1)}, "pieceMergeGoods" {"TNUserID",
"TNStorageID"}, "replacementEquipSkill" {"TNUserID", "TNUserEquipmentID", "TNStorageID"} and
"upgradeResearch" {"TNUserID", "ResearchType" (1 or 2)}. Members are checked exactly, in this
order and of their types, and "TNUserID" must be the signed-in user as text.

The methods work on the user's gold, diamonds, move duration (its profile) and the equipment,
storage and symbols of the user's own records (UserData), which every award adds to and
getUserDataInfo serves, so successive calls agree. What a call costs is what the window that
sends it shows, from the same tables: a level-up the EquipUpgradeDefinition row of the next level
(its "Cost" in gold and "Amount1..6" of "SymbolDefinitionID1..6", a stack each as the client
counts it), a point reset the TNPriceDefinition row of UIType 7 and PurchaseTimes 0 (its
"UnitPrice" in the currency its "CurrencyType" names as the client reads it: 1 diamonds, 2 gold)
and a merge of goods pieces the "MergerAmount" pieces and "MergerCost" gold of the goods. A call
the user cannot make (an unknown item or stack, too little gold, too few symbols or pieces, the
highest equipment or research level, too low a player level, a price the tables lack, a move
duration no research row has, a reset of an item whose points do not add up) is refused with code
3 before anything changes. A fixture reply with another code than 1, or without "info", is served
as it stands and changes nothing; otherwise the members of the fixture's "info" replace the
computed ones (a null member removes it), so a test can script odd sections.

A merge of gene pieces (goods type 14) or remould pieces (12) spends the goods' "MergerAmount"
of the game's goods table (definitions/GoodsDefinition, which a test folder may replace) and adds
one gene (type 13) or remould item (11) of the same goods; magic pieces (16) merge the same way
into a new team equipment.

An item holds the points the detail window counts for its reset (item_points: its level times the
PointPerLevel of its colour step, plus its goods' GoodsEffect), free ("TotalCredit") or
distributed one point a press (HP, Attack, Defense, Restore, Skill): a new item holds its goods'
points, a level-up adds the difference its new level makes, and a reset frees them all. A skill
replacement gives the equipment the "GoodsEffect" of the gene's goods. Pieces of another kind,
pieces whose goods the table lacks and a gene whose goods or skill the tables lack are refused with
code 3, changing nothing.
"""
import copy

from ..registry import error_reply, handler, refusal
from . import player_state as player
from .definitions import object_rows as _table_rows, row_price, short_purse_text

_REFUSED = 3
# The price row of a point reset, and the currencies its CurrencyType names as window 97 reads
# them (the gold icon for 2, the diamond icon for 1).
_RESET_PRICE_TYPE = 7
_SYMBOL_SLOTS = 6
_POINT_STATS = {1: 'HP', 2: 'Attack', 3: 'Defense', 4: 'Restore', 5: 'Skill'}
_GENE = 13
_GENE_PIECE = 14
# Goods pieces and the goods they merge into: remould pieces into remould items, gene pieces
# into genes.
_MERGED_GOODS = {12: 11, _GENE_PIECE: _GENE}
# Magic pieces merge into a new team equipment.
_MAGIC_PIECE = 16
_PIECES = (12, _GENE_PIECE, _MAGIC_PIECE)


def _is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def _refusal(text, detail=None):
    return refusal(_REFUSED, text, detail)


def _problem(call, members):
    param = call.param
    names = [name for name, _ in members]
    if not isinstance(param, dict) or list(param) != names:
        return 'the parameter must be %r, got %r' % (names, call.param_text)
    for name, kind in members:
        if (kind is str and not isinstance(param[name], str)) or (kind is int and not _is_int(param[name])):
            return '"%s" must be %s' % (name, 'a text' if kind is str else 'an int')
    if call.user is None or param['TNUserID'] != call.user_id:
        return '"TNUserID" must be the signed-in user as text'
    return None


def _state(call):
    """The user's equipment, storage and symbols by key: the sections of the player's records
    themselves, so what an award gave is there and what a method changes is kept."""
    counter = call.user.setdefault('TeamEquipment', {})
    counter.setdefault('next', 1)
    return {'equipment': player.Keyed(call, 'TNUserEquipment'), 'storage': player.Keyed(call, 'TNStorage'),
            'symbols': player.Keyed(call, 'TNUserSymbol'), 'counter': counter}


def _profile(call):
    return player.profile(call)


def _currencies(profile):
    return {'GameCurrency': int(profile.get('GameCurrency', 0)), 'AntsCurrency': int(profile.get('AntsCurrency', 0))}


def _answer(call, members, compute):
    """Checks, then the fixture's reply with the computed info under the fixture's members."""
    problem = _problem(call, members)
    if problem:
        return error_reply('%s: %s' % (call.method, problem))
    reply = call.fixture_reply()
    if not isinstance(reply, dict) or reply.get('code') != 1 or not isinstance(reply.get('info'), dict):
        return reply
    computed = compute(call.param, _state(call), _profile(call))
    if computed.get('code') == _REFUSED:
        return computed
    for name, value in reply['info'].items():
        if value is None:
            computed.pop(name, None)
        else:
            computed[name] = value
    reply['info'] = computed
    return reply


def _symbol_needs(row):
    """(symbol definition, amount) the upgrade row asks for, the empty slots left out; two slots of
    one symbol ask their sum, so no stack is spent below nothing."""
    needs = {}
    for slot in range(1, _SYMBOL_SLOTS + 1):
        symbol, amount = row.get('SymbolDefinitionID%d' % slot), row.get('Amount%d' % slot)
        if _is_int(symbol) and _is_int(amount) and symbol > 0 and amount > 0:
            needs[symbol] = needs.get(symbol, 0) + amount
    return list(needs.items())


def _symbol_stack(state, symbol):
    """The player's stack of a symbol as the window counts it: the first by key."""
    for key in sorted(state['symbols']):
        if int(state['symbols'][key].get('SymbolDefinitionID', 0)) == symbol:
            return key, state['symbols'][key]
    return None, None


def _symbol_name(call, symbol):
    row = _table_row(call, 'SymbolDefinition', 'SymbolDefinitionID', symbol)
    return row.get('SymbolName', '符文') if row else '符文'


def _colour_step(level):
    """The colour step of an equipment level, as the client reckons it: three levels a step, the
    seventh from level 18 on."""
    return 7 if level > 20 else int(level / 3) + 1


def item_points(call, level, goods_id):
    """The attribute points an item holds, distributed or not, as the equipment detail window
    counts what a reset gives back: the level times the PointPerLevel of its colour step's
    EquipPropDefinition row, and its goods' GoodsEffect. Every press keeps an item at this sum."""
    points = 0
    prop = _table_row(call, 'EquipPropDefinition', 'EquipColor', _colour_step(level))
    if prop is not None and level > 0:
        points += level * int(prop.get('PointPerLevel', 0))
    goods = _goods_row(call, goods_id)
    if goods is not None:
        points += int(goods.get('GoodsEffect', 0))
    return points


def _upgrade(call, param, state, profile):
    item = state['equipment'].get(param['TNUserEquipmentID'])
    if item is None:
        return _refusal('没有找到这件装备', 'no equipment %s' % param['TNUserEquipmentID'])
    # The row the detail window shows for the next level: its gold and symbols.
    level = int(item.get('EquipLevel', 0)) + 1
    row = _table_row(call, 'EquipUpgradeDefinition', 'Level', level)
    if row is None:
        return _refusal('装备已达最高等级', 'no EquipUpgradeDefinition row of level %d' % level)
    cost, gold = int(row.get('Cost', 0)), int(profile.get('GameCurrency', 0))
    if gold < cost:
        return _refusal('金币不足：升级需要%d金币，现有%d金币' % (cost, gold))
    spent = []
    for symbol, amount in _symbol_needs(row):
        key, stack = _symbol_stack(state, symbol)
        held = int(stack.get('Amount', 0)) if stack else 0
        if held < amount:
            return _refusal('%s不足：需要%d个，现有%d个' % (_symbol_name(call, symbol), amount, held),
                            'symbol %d: %d held, %d needed for level %d' % (symbol, held, amount, level))
        spent.append((key, stack, amount))
    profile['GameCurrency'] = gold - cost
    goods_id = int(item.get('GoodsID', 0))
    # The new level's points join the free ones, so the item still holds what a reset gives back.
    item['TotalCredit'] = (int(item.get('TotalCredit', 0)) + item_points(call, level, goods_id)
                           - item_points(call, level - 1, goods_id))
    item['EquipLevel'] = level
    info = {'GameCurrency': profile['GameCurrency'], 'TNUserEquipment': copy.deepcopy(item),
            'DeleteTNUserSymbol': [], 'TNUserSymbol': []}
    for key, stack, amount in spent:
        stack['Amount'] = int(stack.get('Amount', 0)) - amount
        if stack['Amount'] <= 0:
            del state['symbols'][key]
            info['DeleteTNUserSymbol'].append(key)
        else:
            info['TNUserSymbol'].append(copy.deepcopy(stack))
    return info


def _reset_price(call):
    """(currency, price) of a point reset as window 97 shows it, or None without a row it can show."""
    return row_price(next((r for r in _table_rows(call, 'TNPriceDefinition')
                           if r.get('UIType') == _RESET_PRICE_TYPE and r.get('PurchaseTimes') == 0), None))


def _points(call, param, state, profile):
    item = state['equipment'].get(param['TNUserEquipmentID'])
    if item is None:
        return _refusal('没有找到这件装备', 'no equipment %s' % param['TNUserEquipmentID'])
    kind, count = param['PointType'], param['Point']
    if kind not in (0,) + tuple(_POINT_STATS) or count < 1:
        return _refusal('无法这样分配属性点', 'bad point type %r or count %r' % (kind, count))
    if kind == 0:
        price = _reset_price(call)
        if price is None:
            return _refusal('暂时无法重置属性点', 'no price row of UIType 7 the reset window can show')
        currency, cost = price
        # Every point comes back, as many as the detail window tells the reset window; an item
        # whose points do not add up to that was not made by the game's presses and keeps them.
        points = item_points(call, int(item.get('EquipLevel', 0)), int(item.get('GoodsID', 0)))
        values = [item.get(name, 0) for name in ('TotalCredit',) + tuple(_POINT_STATS.values())]
        whole = all(isinstance(v, (int, float)) and not isinstance(v, bool) and float(v).is_integer()
                    for v in values)
        held = sum(values) if whole else None
        if held != points:
            return _refusal('这件装备的属性点有误，暂时无法重置', 'item %s holds %r points, its level and goods give %d'
                            % (param['TNUserEquipmentID'], held, points))
        if not any(float(item.get(stat, 0)) > 0 for stat in _POINT_STATS.values()):
            # Nothing would come back: a reset of it would charge for nothing.
            return _refusal('没有已分配的属性点，无需重置', 'item %s has no point on its stats' % param['TNUserEquipmentID'])
        purse = int(profile.get(currency, 0))
        if purse < cost:
            return _refusal(short_purse_text(currency, cost, purse, '重置'))
        profile[currency] = purse - cost
        item['TotalCredit'] = points
        for stat in _POINT_STATS.values():
            item[stat] = 0.0
    else:
        if int(item.get('TotalCredit', 0)) < count:
            return _refusal('属性点不足：需要%d点，现有%d点' % (count, int(item.get('TotalCredit', 0))))
        item['TotalCredit'] = int(item.get('TotalCredit', 0)) - count
        item[_POINT_STATS[kind]] = float(item.get(_POINT_STATS[kind], 0)) + count
    return {'TNUser': _currencies(profile), 'TNUserEquipment': copy.deepcopy(item)}


def _table_row(call, table, key, value):
    """The first row of a game table whose key member is value, or None."""
    return next((row for row in _table_rows(call, table) if row.get(key) == value), None)


def _goods_row(call, goods_id):
    """The game's goods definition of that id, or None."""
    return _table_row(call, 'GoodsDefinition', 'GoodsID', goods_id)


def _skill_of(call, goods):
    """The skill row a remould item or gene names by its "GoodsEffect", or None."""
    effect = goods.get('GoodsEffect') if isinstance(goods, dict) else None
    return _table_row(call, 'SkillDefinition', 'SkillDefinitionID', effect) if _is_int(effect) else None


def _merge(call, param, state, profile):
    key = param['TNStorageID']
    stack = state['storage'].get(key)
    if stack is None or int(stack.get('Amount', 0)) < 1 or int(stack.get('GoodsType', 0)) not in _PIECES:
        return _refusal('没有可合成的碎片', 'no pieces %s' % key)
    # What the pieces make must be in the goods table: a merge into nothing would spend them.
    goods_id = int(stack.get('GoodsID', 0))
    goods = _goods_row(call, goods_id)
    if goods is None:
        return _refusal('这种碎片合成的物品不存在，无法合成', 'no goods row %r for the pieces of %s'
                        % (stack.get('GoodsID'), key))
    # The pieces and gold the compose window shows for the goods.
    held = int(stack.get('Amount', 0))
    need = max(int(goods.get('MergerAmount', 0)), 1)
    cost, gold = int(goods.get('MergerCost', 0)), int(profile.get('GameCurrency', 0))
    if held < need:
        return _refusal('碎片不足：需要%d个，现有%d个' % (need, held), '%d pieces of %s, %d needed' % (held, key, need))
    if gold < cost:
        return _refusal('金币不足：合成需要%d金币，现有%d金币' % (cost, gold))
    profile['GameCurrency'] = gold - cost
    stack['Amount'] = held - need
    deleted = ''
    if stack['Amount'] <= 0:
        del state['storage'][key]
        deleted = key
    left = [] if deleted else [copy.deepcopy(stack)]
    merged_type = _MERGED_GOODS.get(int(stack.get('GoodsType', 0)))
    if merged_type is None:
        item_id = 'm%d' % state['counter']['next']
        state['counter']['next'] += 1
        item = {'TNUserEquipmentID': item_id, 'GoodsID': goods_id, 'EquipLevel': 0, 'UsageFlag': 0,
                'EquipName': '魔法遗物', 'TotalCredit': item_points(call, 0, goods_id), 'TeamSkillID': 0,
                'HP': 0.0, 'Attack': 0.0, 'Defense': 0.0, 'Restore': 0.0, 'Skill': 0.0}
        state['equipment'][item_id] = item
        return {'TNUser': _currencies(profile), 'DeleteGoods': deleted,
                'Goods': {'TNUserEquipment': [copy.deepcopy(item)], 'TNStorage': left}}
    made = next((row for row in state['storage'].values()
                 if int(row.get('GoodsType', 0)) == merged_type and int(row.get('GoodsID', 0)) == goods_id), None)
    if made is None:
        made_key = 'g%d' % state['counter']['next']
        state['counter']['next'] += 1
        made = {'TNStorageID': made_key, 'GoodsType': merged_type, 'GoodsID': goods_id, 'Amount': 0}
        state['storage'][made_key] = made
    made['Amount'] = int(made.get('Amount', 0)) + 1
    return {'TNUser': _currencies(profile), 'DeleteGoods': deleted,
            'Goods': {'TNUserEquipment': [], 'TNStorage': [copy.deepcopy(made)] + left}}


def _replace_skill(call, param, state, profile):
    item = state['equipment'].get(param['TNUserEquipmentID'])
    stack = state['storage'].get(param['TNStorageID'])
    if item is None or stack is None or int(stack.get('Amount', 0)) < 1:
        return _refusal('没有找到这件装备或技能物品', 'no equipment %s or skill goods %s' % (param['TNUserEquipmentID'], param['TNStorageID']))
    # The equipment learns the skill the gene names; one the tables lack would take its skill.
    goods = _goods_row(call, int(stack.get('GoodsID', 0)))
    skill = _skill_of(call, goods)
    if skill is None:
        return _refusal('这件基因所含的技能不存在，无法替换', 'skill goods %r names no skill (%r)'
                        % (stack.get('GoodsID'), goods.get('GoodsEffect') if goods else 'no goods row'))
    item['TeamSkillID'] = skill['SkillDefinitionID']
    stack['Amount'] = int(stack['Amount']) - 1
    info = {'DeleteGoods': '', 'TNUserEquipment': copy.deepcopy(item)}
    if stack['Amount'] == 0:
        del state['storage'][param['TNStorageID']]
        info['DeleteGoods'] = param['TNStorageID']
    else:
        info['TNStorage'] = copy.deepcopy(stack)
    return info


@handler('upgradeEquip')
def upgrade_equip(call):
    return _answer(call, [('TNUserID', str), ('TNUserEquipmentID', str)], lambda *args: _upgrade(call, *args))


@handler('distributionResetEquipPoint')
def distribution_reset_equip_point(call):
    return _answer(call, [('TNUserID', str), ('TNUserEquipmentID', str), ('PointType', int), ('Point', int)],
                   lambda *args: _points(call, *args))


@handler('pieceMergeGoods')
def piece_merge_goods(call):
    return _answer(call, [('TNUserID', str), ('TNStorageID', str)], lambda *args: _merge(call, *args))


@handler('replacementEquipSkill')
def replacement_equip_skill(call):
    return _answer(call, [('TNUserID', str), ('TNUserEquipmentID', str), ('TNStorageID', str)],
                   lambda *args: _replace_skill(call, *args))


@handler('upgradeResearch')
def upgrade_research(call):
    def research(param, state, profile):
        kind = param['ResearchType']
        if kind not in (1, 2):
            return _refusal('没有这项研究', 'bad research type %r' % kind)
        table = call.fixture('definitions/ResearchDefinition').get('ResearchDefinition', [])
        rows = sorted((r for r in table if isinstance(r, dict) and r.get('ResearchType') == kind),
                      key=lambda r: r.get('Level', 0))
        if not rows:
            return _refusal('没有这项研究', 'no research of type %d' % kind)
        # The move duration is the player's research level of type 1; type 2 is kept apart.
        field = 'MoveDuration' if kind == 1 else 'ResearchEffect2'
        current = int(profile.get(field, rows[0].get('Effect', 0)))
        matching = [r['Level'] for r in rows if r.get('Effect') == current]
        if not matching:
            # A value no row has names no level, hence no next level or price: nothing is charged.
            return _refusal('现在的研究等级不明，无法研究',
                            'no research row of type %d has the effect %d' % (kind, current))
        level = max(matching)
        following = [r for r in rows if r.get('Level') == level + 1]
        if not following:
            return _refusal('研究已达最高等级')
        nxt = following[-1]
        if int(profile.get('Level', 1)) < int(nxt.get('UserLevelRequired', 0)):
            return _refusal('玩家等级不足：需要%d级' % int(nxt.get('UserLevelRequired', 0)))
        if int(profile.get('GameCurrency', 0)) < int(nxt.get('Cost', 0)):
            return _refusal('金币不足')
        profile['GameCurrency'] = int(profile.get('GameCurrency', 0)) - int(nxt.get('Cost', 0))
        profile[field] = int(nxt.get('Effect', 0))
        info = _currencies(profile)
        info['AILevel'] = int(profile.get('AILevel', 1))
        info['MoveDuration'] = int(profile.get('MoveDuration', current if kind == 1 else 0))
        return info
    return _answer(call, [('TNUserID', str), ('ResearchType', int)], research)

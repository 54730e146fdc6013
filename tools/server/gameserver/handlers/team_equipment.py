"""The team equipment methods and the research lab.

"upgradeEquip" {"TNUserID", "TNUserEquipmentID"}, "distributionResetEquipPoint" {"TNUserID",
"TNUserEquipmentID", "PointType" (0 to 5), "Point" (at least 1)}, "pieceMergeGoods" {"TNUserID",
"TNStorageID"}, "replacementEquipSkill" {"TNUserID", "TNUserEquipmentID", "TNStorageID"} and
"upgradeResearch" {"TNUserID", "ResearchType" (1 or 2)}. Members are checked exactly, in this
order and of their types, and "TNUserID" must be the signed-in user as text.

The methods work on the user's gold, diamonds, move duration (its profile) and the equipment,
storage and symbols of the user's own records (UserData), which every award adds to and
getUserDataInfo serves, so successive calls agree. A call the
user cannot make (an unknown item or stack, too little gold, the highest research level, too low
a player level) is refused with code 3 before anything changes. A fixture reply with another code
than 1, or without "info", is served as it stands and changes nothing; otherwise the members of
the fixture's "info" replace the computed ones (a null member removes it), so a test can script
odd sections.

A merge of gene pieces (goods type 14) or remould pieces (12) spends the goods' "MergerAmount"
of the game's goods table (definitions/GoodsDefinition, which a test folder may replace; every
piece of the stack when the goods is not listed) and adds one gene (type 13) or remould item
(11) of the same goods; magic pieces (16) merge into a new team equipment. A skill replacement
gives the equipment the "GoodsEffect" of the gene's goods. Pieces of another kind, pieces whose
goods the table lacks and a gene whose goods or skill the tables lack are refused with code 3,
changing nothing.
"""
import copy

from ..registry import error_reply, handler, refusal
from . import player_state as player

_REFUSED = 3
# What an equipment level-up and a point reset cost in gold.
_UPGRADE_COST = 100
_RESET_COST = 50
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


def _upgrade(param, state, profile):
    item = state['equipment'].get(param['TNUserEquipmentID'])
    if item is None:
        return _refusal('没有找到这件装备', 'no equipment %s' % param['TNUserEquipmentID'])
    if int(profile.get('GameCurrency', 0)) < _UPGRADE_COST:
        return _refusal('金币不足')
    profile['GameCurrency'] = int(profile.get('GameCurrency', 0)) - _UPGRADE_COST
    item['EquipLevel'] = int(item.get('EquipLevel', 0)) + 1
    item['TotalCredit'] = int(item.get('TotalCredit', 0)) + 150
    info = {'GameCurrency': profile['GameCurrency'], 'TNUserEquipment': copy.deepcopy(item),
            'DeleteTNUserSymbol': [], 'TNUserSymbol': []}
    # Each level-up spends one symbol of the first stack.
    if state['symbols']:
        key = sorted(state['symbols'])[0]
        stack = state['symbols'][key]
        stack['Amount'] = int(stack.get('Amount', 0)) - 1
        if stack['Amount'] <= 0:
            del state['symbols'][key]
            info['DeleteTNUserSymbol'].append(key)
        else:
            info['TNUserSymbol'].append(copy.deepcopy(stack))
    return info


def _points(param, state, profile):
    item = state['equipment'].get(param['TNUserEquipmentID'])
    if item is None:
        return _refusal('没有找到这件装备', 'no equipment %s' % param['TNUserEquipmentID'])
    kind, count = param['PointType'], param['Point']
    if kind not in (0,) + tuple(_POINT_STATS) or count < 1:
        return _refusal('无法这样分配属性点', 'bad point type %r or count %r' % (kind, count))
    if kind == 0:
        if int(profile.get('GameCurrency', 0)) < _RESET_COST:
            return _refusal('金币不足')
        profile['GameCurrency'] = int(profile.get('GameCurrency', 0)) - _RESET_COST
        item['TotalCredit'] = int(item.get('TotalCredit', 0)) + sum(int(item.get(s, 0)) for s in _POINT_STATS.values())
        for stat in _POINT_STATS.values():
            item[stat] = 0.0
    else:
        if int(item.get('TotalCredit', 0)) < count:
            return _refusal('属性点不足：需要%d点，现有%d点' % (count, int(item.get('TotalCredit', 0))))
        item['TotalCredit'] = int(item.get('TotalCredit', 0)) - count
        item[_POINT_STATS[kind]] = float(item.get(_POINT_STATS[kind], 0)) + count
    return {'TNUser': _currencies(profile), 'TNUserEquipment': copy.deepcopy(item)}


def _table_row(call, table, key, value):
    """The row of a game table whose key member is value, or None."""
    try:
        rows = call.fixture('definitions/' + table).get(table, [])
    except Exception:  # a missing or unreadable table lists nothing
        return None
    for row in rows if isinstance(rows, list) else []:
        if isinstance(row, dict) and row.get(key) == value:
            return row
    return None


def _goods_row(call, goods_id):
    """The game's goods definition of that id, or None."""
    return _table_row(call, 'GoodsDefinition', 'GoodsID', goods_id)


def _skill_of(call, goods):
    """The skill row a remould item or gene names by its "GoodsEffect", or None."""
    effect = goods.get('GoodsEffect') if isinstance(goods, dict) else None
    return _table_row(call, 'SkillDefinition', 'SkillDefinitionID', effect) if _is_int(effect) else None


def _merge_gene(key, stack, state, profile, goods, merged_type):
    held = int(stack.get('Amount', 0))
    need = int(goods.get('MergerAmount', 0)) if goods else held
    need = max(need, 1)
    if held < need:
        return _refusal('碎片不足：需要%d个，现有%d个' % (need, held), '%d pieces of %s, %d needed' % (held, key, need))
    goods_id = int(stack.get('GoodsID', 0))
    gene = next((row for row in state['storage'].values()
                 if int(row.get('GoodsType', 0)) == merged_type and int(row.get('GoodsID', 0)) == goods_id), None)
    if gene is None:
        gene_key = 'g%d' % state['counter']['next']
        state['counter']['next'] += 1
        gene = {'TNStorageID': gene_key, 'GoodsType': merged_type, 'GoodsID': goods_id, 'Amount': 0}
        state['storage'][gene_key] = gene
    gene['Amount'] = int(gene.get('Amount', 0)) + 1
    stack['Amount'] = held - need
    changed = [copy.deepcopy(gene)]
    deleted = ''
    if stack['Amount'] <= 0:
        del state['storage'][key]
        deleted = key
    else:
        changed.append(copy.deepcopy(stack))
    return {'TNUser': _currencies(profile), 'DeleteGoods': deleted,
            'Goods': {'TNUserEquipment': [], 'TNStorage': changed}}


def _merge(call, param, state, profile):
    key = param['TNStorageID']
    stack = state['storage'].get(key)
    if stack is None or int(stack.get('Amount', 0)) < 1 or int(stack.get('GoodsType', 0)) not in _PIECES:
        return _refusal('没有可合成的碎片', 'no pieces %s' % key)
    # What the pieces make must be in the goods table: a merge into nothing would spend them.
    goods = _goods_row(call, int(stack.get('GoodsID', 0)))
    if goods is None:
        return _refusal('这种碎片合成的物品不存在，无法合成', 'no goods row %r for the pieces of %s'
                        % (stack.get('GoodsID'), key))
    merged_type = _MERGED_GOODS.get(int(stack.get('GoodsType', 0)))
    if merged_type is not None:
        return _merge_gene(key, stack, state, profile, goods, merged_type)
    del state['storage'][key]
    item_id = 'm%d' % state['counter']['next']
    state['counter']['next'] += 1
    item = {'TNUserEquipmentID': item_id, 'GoodsID': int(stack.get('GoodsID', 0)), 'EquipLevel': 0, 'UsageFlag': 0,
            'EquipName': '魔法遗物', 'TotalCredit': 0, 'TeamSkillID': 0, 'HP': 0.0, 'Attack': 0.0,
            'Defense': 0.0, 'Restore': 0.0, 'Skill': 0.0}
    state['equipment'][item_id] = item
    return {'TNUser': _currencies(profile), 'DeleteGoods': key,
            'Goods': {'TNUserEquipment': [copy.deepcopy(item)], 'TNStorage': []}}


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
    return _answer(call, [('TNUserID', str), ('TNUserEquipmentID', str)], _upgrade)


@handler('distributionResetEquipPoint')
def distribution_reset_equip_point(call):
    return _answer(call, [('TNUserID', str), ('TNUserEquipmentID', str), ('PointType', int), ('Point', int)], _points)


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
        level = max([r['Level'] for r in rows if r.get('Effect') == current] or [rows[0].get('Level', 1)])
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

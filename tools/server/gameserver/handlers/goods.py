"""The one way goods reach a player.

Every award source (sign-in, the seven-day and login gifts, daily tasks, achievements, mail, the
store, star boxes, chapter rewards, the lottery, battle drops, a level's reward, the pickups, a
sale, a worship) hands its goods to grant(), which puts them into the player's row as a real
server keeps them and tells the caller which records changed, so that a reply carries exactly
what the player's file gained:

- gold (6) and diamonds (7, 9) go to the purse, experience to the level (player_state.gain_exp,
  the one level rule) and stamina onto the stamina;
- a hero (1) is a whole new card per hero, at level 1 (or the award's level) with the values of
  its definition, as the client shows a card;
- experience cards (3), skill cards (4), symbols (18) and storage goods (2, 11 to 14, 16, 21, 22)
  are stacks: one record per kind, whose Amount grows;
- equipment (15) is a new item per piece, at level 0 with its goods' points free (none
  distributed), named as its goods row.

Anything else (an unknown goods type, a hero the tables do not hold, an amount below 1) is not
given; grant() lists it in Granted.not_given for the log.
"""
import collections
import copy

from .. import registry
from . import player_state as player
from .definitions import table_rows
from .team_equipment import item_points

GOLD, DIAMONDS, DIAMONDS_TOO = 6, 7, 9
HERO, EXP_CARD, SKILL_CARD, EQUIPMENT, SYMBOL = 1, 3, 4, 15, 18
STORAGE_TYPES = (2, 11, 12, 13, 14, 16, 21, 22)
CURRENCIES = {GOLD: 'GameCurrency', DIAMONDS: 'AntsCurrency', DIAMONDS_TOO: 'AntsCurrency'}
# Not goods types of the tables: what some awards give beside goods (a daily task's experience,
# a level's stamina, a stamina pickup).
EXPERIENCE, STAMINA = 'experience', 'stamina'

# Stacked kinds: (section, key member, the members that name the kind).
STACKS = {
    EXP_CARD: ('TNUserExpCards', 'TNUserExpCardsID', ('ExpCardNum',)),
    SKILL_CARD: ('TNUserSkillCards', 'TNUserSkillCardsID', ('SkillDefinitionID',)),
    SYMBOL: ('TNUserSymbol', 'TNUserSymbolID', ('SymbolDefinitionID',)),
}
STORAGE = ('TNStorage', 'TNStorageID', ('GoodsType', 'GoodsID'))
# The record sections goods arrive in, in the order the client's reward replies read them.
GOODS_SECTIONS = ('TNUserHeroCards', 'TNStorage', 'TNUserExpCards', 'TNUserSkillCards', 'TNUserEquipment',
                  'TNUserSymbol')


class Granted:
    """What one grant (or several into the same reply) changed: the records of each section as
    the player's file now holds them (one per key, the last version), the level-up flag, and the
    goods that were not given."""

    def __init__(self):
        self._sections = collections.OrderedDict()
        self.raised = 0
        self.heroes = 0
        self.not_given = []

    def note(self, name, record):
        key = player.SECTION_KEYS[name]
        self._sections.setdefault(name, collections.OrderedDict())[record[key]] = copy.deepcopy(record)

    def records(self, name):
        return list(self._sections.get(name, {}).values())

    def sections(self):
        """The changed goods sections, each a list of records (only sections with changes)."""
        return {name: self.records(name) for name in GOODS_SECTIONS if name in self._sections}

    def detail(self):
        """The log's line for goods that were not given, or None."""
        if not self.not_given:
            return None
        return 'not given: %s' % ', '.join('goods type %r id %r x%r' % g for g in self.not_given)


def rows_goods(rows, type_name='GoodsType', id_name='GoodsID', amount_name='Amount'):
    """The goods of table rows: (GoodsType, GoodsID, Amount, GoodsStar, GoodsLevel)."""
    return [(r.get(type_name), r.get(id_name, 0), r.get(amount_name, 0), r.get('GoodsStar', 0), r.get('GoodsLevel', 0))
            for r in rows if isinstance(r, dict)]


def with_detail(reply, granted):
    """The reply, noting for the log the goods that were not given."""
    detail = granted.detail()
    if detail and isinstance(reply, dict):
        reply[registry.LOG_DETAIL] = detail
    return reply


def _int(value):
    return value if isinstance(value, int) and not isinstance(value, bool) else None


def grant(call, goods, tag='goods', granted=None):
    """Gives the goods (tuples of goods type, goods id, amount and optionally stars and level) to
    the signed-in player; the Granted (the one passed, or a new one)."""
    granted = granted if granted is not None else Granted()
    for entry in goods:
        goods_type, goods_id, amount = entry[0], entry[1], entry[2]
        star = entry[3] if len(entry) > 3 else 0
        level = entry[4] if len(entry) > 4 else 0
        amount = _int(amount)
        if amount is None or amount < 1:
            granted.not_given.append((goods_type, goods_id, amount))
            continue
        if goods_type in CURRENCIES:
            p = player.profile(call)
            name = CURRENCIES[goods_type]
            p[name] = p.get(name, 0) + amount
        elif goods_type == EXPERIENCE:
            granted.raised |= player.gain_exp(call, amount)
        elif goods_type == STAMINA:
            p = player.recover_stamina(call)
            p['PhysicalPower'] = p.get('PhysicalPower', 0) + amount
        elif goods_type == HERO:
            if not _heroes(call, goods_id, amount, star, level, tag, granted):
                granted.not_given.append((goods_type, goods_id, amount))
        elif goods_type in STACKS:
            _stack(call, STACKS[goods_type], (goods_id,), amount, tag, granted)
        elif goods_type in STORAGE_TYPES:
            _stack(call, STORAGE, (goods_type, goods_id), amount, tag, granted)
        elif goods_type == EQUIPMENT:
            for _ in range(amount):
                granted.note('TNUserEquipment', player.upsert(call, 'TNUserEquipment', _equipment(call, goods_id, tag)))
        else:
            granted.not_given.append((goods_type, goods_id, amount))
    return granted


def _stack(call, layout, kind, amount, tag, granted):
    name, key, members = layout
    held = next((r for r in player.section(call, name)
                 if isinstance(r, dict) and tuple(r.get(m) for m in members) == kind), None)
    if held is not None:
        record = dict(held, Amount=(_int(held.get('Amount')) or 0) + amount)
    else:
        record = {key: player.new_key(call, tag)}
        record.update(zip(members, kind))
        record['Amount'] = amount
    granted.note(name, player.upsert(call, name, record))


def _heroes(call, hero_id, amount, star, level, tag, granted):
    definition = player.hero_definitions(call).get(hero_id)
    if definition is None:
        return False
    for _ in range(amount):
        card = player.hero_card(call, definition, player.new_key(call, tag), level, star)
        granted.note('TNUserHeroCards', player.upsert(call, 'TNUserHeroCards', card))
        granted.heroes += 1
    return True


def _equipment(call, goods_id, tag):
    row = next((r for r in table_rows(call, 'GoodsDefinition')
                if isinstance(r, dict) and r.get('GoodsType') == EQUIPMENT and r.get('GoodsID') == goods_id), {})
    # A new item, as a merge of pieces makes one: level 0, its goods' points all free.
    return {'TNUserEquipmentID': player.new_key(call, tag), 'GoodsID': goods_id, 'EquipLevel': 0, 'UsageFlag': 0,
            'EquipName': row.get('GoodsName', ''), 'TotalCredit': item_points(call, 0, goods_id), 'TeamSkillID': 0,
            'HP': 0.0, 'Attack': 0.0, 'Defense': 0.0, 'Restore': 0.0, 'Skill': 0.0}


def purse(call):
    """The two currencies as the reward replies' "TNUser" carries them."""
    p = player.profile(call)
    return {'AntsCurrency': p.get('AntsCurrency', 0), 'GameCurrency': p.get('GameCurrency', 0)}


# Holiday drop doubling, as the client rolls its drops: the holiday activity types that double a
# drop of an instance type, and of a goods type in an instance type.
_DOUBLED_BY_INSTANCE = {1: 1, 2: 9, 3: 16}
_DOUBLED_BY_GOODS = {(2, 2): 10, (3, 1): 8, (3, 2): 13, (4, 1): 3, (4, 2): 11, (6, 1): 7, (6, 2): 12,
                     (12, 1): 6, (14, 1): 5, (16, 1): 4, (18, 1): 2}


def drop_multiplier(call, instance_type, goods_type):
    """2 while a holiday activity that doubles this drop is in effect (the local time within its
    dates, both ends counted), else 1."""
    kinds = {_DOUBLED_BY_INSTANCE.get(instance_type), _DOUBLED_BY_GOODS.get((goods_type, instance_type))} - {None}
    now = player.text_of(player.now())
    for row in table_rows(call, 'HolidayActDefinition'):
        if not isinstance(row, dict) or row.get('ActivityType') not in kinds:
            continue
        start, end = row.get('HolidayStartingDate'), row.get('HolidayEndDate')
        if isinstance(start, str) and isinstance(end, str) and len(start) == len(end) == 19 and start <= now <= end:
            return 2
    return 1

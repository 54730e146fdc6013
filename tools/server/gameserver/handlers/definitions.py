"""The definition tables: the whole set, or the tables changed since a version.

Tables come from definitions/<Name>.json of the fixture folders (a test's own folder first),
each the table's text {"<Name>": [...]}. definitionVersions.json holds the server's current
version ("DefinitionTableVersion") and, in "Tables", the version of each table's last change
(1 for a table it does not name).

Both methods' fixtures are reply templates: a code other than 1 is served as it stands; members
of its "info" replace the computed ones ("DefinitionData" member by member, so a test can send
null or any value for one table), and the names listed in its "omit" are left out of "info".
"""
from ..registry import error_reply, handler
from ..session import FixtureError

# In table order, as the client numbers them.
TABLES = (
    'TNWorldMap', 'TNInstanceScene', 'SkillDefinition', 'SkillEffectDefinition', 'HeroDefinition',
    'ExpCardDefinition', 'GoodsDefinition', 'EquipPropDefinition', 'EquipUpgradeDefinition',
    'SymbolDefinition', 'SourceDefinition', 'TeamCombDefinition', 'TNPriceDefinition',
    'MonsterDefinition', 'CombAwardDefinition', 'BeadAwardDefinition', 'BombAwardDefinition',
    'BeadDefinition', 'LevelDefinition', 'LoginBonusDefinition', 'ObstacleDefinition',
    'ResearchDefinition', 'VIPBenefitDefinition', 'VIPDefinition', 'DepositDefinition',
    'UpgradationDefinition', 'TNInstanceStarAward', 'BulletDefinition', 'DailyActivityDefinition',
    'AchievementDefinition', 'AchievRewardDefinition', 'StaminaPickupDefinition',
    'HolidayActDefinition', 'ActInstanceDefinition', 'ActDiffDefinition', 'UserGuideDefinition',
    'UserGuideStepDefinition', 'GUTips', 'GiftDefinition', 'GiftAwardDefinition',
    'SubGoodsDefinition', 'TNInstanceStarBoxAward',
)

VERSIONS_FIXTURE = 'definitionVersions'


def table_rows(call, name):
    """The record array of one table from the fixture folders' definitions/."""
    text = call.fixture('definitions/' + name)
    rows = text.get(name) if isinstance(text, dict) else None
    if not isinstance(rows, list):
        raise FixtureError('definitions/%s.json holds no "%s" array' % (name, name))
    return rows


def object_rows(call, name):
    """The object rows of one table; none when the table is missing or unreadable."""
    try:
        rows = table_rows(call, name)
    except Exception:  # a missing or unreadable table lists nothing
        return []
    return [row for row in rows if isinstance(row, dict)]


# A TNPriceDefinition row's CurrencyType, and the currencies' names in the player's texts.
PRICE_CURRENCIES = {1: 'AntsCurrency', 2: 'GameCurrency'}
CURRENCY_NAMES = {'GameCurrency': '金币', 'AntsCurrency': '钻石'}


def row_price(row):
    """(currency, price) of a TNPriceDefinition row in the currency it names; None for no row, a
    currency type no window shows or a price that is not a whole number."""
    if row is None or row.get('CurrencyType') not in PRICE_CURRENCIES:
        return None
    price = row.get('UnitPrice')
    if not isinstance(price, int) or isinstance(price, bool):
        return None
    return PRICE_CURRENCIES[row['CurrencyType']], price


def short_purse_text(currency, cost, held, action):
    """The refusal of a purchase the purse does not cover, in the player's words."""
    name = CURRENCY_NAMES[currency]
    return '%s不足：%s需要%d%s，现有%d%s' % (name, action, cost, name, held, name)


def apply_template(template, info):
    """The fixture's info members over the computed ones, then its omissions."""
    own = template.get('info')
    if isinstance(own, dict):
        for key, value in own.items():
            if key == 'DefinitionData' and isinstance(value, dict) and isinstance(info.get(key), dict):
                info[key].update(value)
            else:
                info[key] = value
    for key in template.get('omit') or []:
        info.pop(key, None)
    reply = {'code': template.get('code', 1), 'info': info, 'errMsg': template.get('errMsg', '')}
    return reply


@handler('getDefinitionDataInfo')
def get_definition_data_info(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    info = {name: table_rows(call, name) for name in TABLES}
    return apply_template(template, info)


@handler('getDefinitionTableUpdateInfo')
def get_definition_table_update_info(call):
    template = call.fixture_reply()
    if template.get('code') != 1:
        return template
    asked = call.param.get('Version') if isinstance(call.param, dict) else None
    if not isinstance(asked, int) or isinstance(asked, bool):
        return error_reply('getDefinitionTableUpdateInfo: "Version" must be an integer, got %r' % (asked,))
    versions = call.fixture(VERSIONS_FIXTURE)
    changed_at = versions.get('Tables') or {}
    changed = {name: table_rows(call, name) for name in TABLES if int(changed_at.get(name, 1)) > asked}
    info = {
        'DefinitionTableVersion': int(versions.get('DefinitionTableVersion', 1)),
        'InstanceFlag': False,
        'ActInstanceFlag': False,
        'DefinitionData': changed,
    }
    return apply_template(template, info)

"""The sample pictures of the definition tables: heroes, monsters and speakers are faces, every
other item shows what it is, chosen from its table, its name and its type; the same name always
gives the same bytes."""
import json
import os
import shutil
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(TOOLS, 'artgen'))

import sampleart  # noqa: E402

# One small table of each kind that names pictures, in the server's file form.
TABLES = {
    "HeroDefinition": [{"HeroName": "凯莎", "SmallIcon": "hs.png", "LargeIcon": "hl.png", "PieceIcon": "hp.png",
                        "HeroAnimation": "hero_1"},
                       {"HeroName": "无名", "SmallIcon": "hs.png", "HeroAnimation": "no_such_figure"}],
    "MonsterDefinition": [{"MonsterName": "沼泽小鬼", "MonsterIcon": "m.png"}],
    "ExpCardDefinition": [{"ExpCardName": "小经验书", "BaseExperience": 500, "SmallIcon": "e1.png"},
                          {"ExpCardName": "大经验书", "BaseExperience": 3000, "SmallIcon": "e2.png"}],
    "SubGoodsDefinition": [{"SubGoodsName": "蜂蜜面包", "SubGoodsType": 1, "SmallIcon": "s1.png"},
                           {"SubGoodsName": "银钥匙", "SubGoodsType": 2, "SmallIcon": "s2.png"},
                           {"SubGoodsName": "无名之物", "SubGoodsType": 3, "SmallIcon": "s3.png"}],
    "GoodsDefinition": [
        {"GoodsName": "体力药剂", "GoodsType": 11, "GoodsIcon": "g_potion.png"},
        {"GoodsName": "复活羽毛", "GoodsType": 12, "GoodsIcon": "g_feather.png"},
        {"GoodsName": "锐锋石碎片", "GoodsType": 12, "GoodsIcon": "g_stone_piece.png"},
        {"GoodsName": "无名", "GoodsType": 11, "GoodsIcon": "g_remould.png"},
        {"GoodsName": "余烬基因", "GoodsType": 13, "GoodsIcon": "g_gene.png"},
        {"GoodsName": "无名", "GoodsType": 14, "GoodsIcon": "g_gene_piece.png"},
        {"GoodsName": "无名", "GoodsType": 16, "GoodsIcon": "g_goods_piece.png"},
        # Rows sharing a picture: two blades agree on a sword; a banner and a shield do not, so
        # their type (team equipment) decides.
        {"GoodsName": "余烬之刃", "GoodsType": 15, "GoodsIcon": "g_blade.png"},
        {"GoodsName": "暮色长矛", "GoodsType": 15, "GoodsIcon": "g_blade.png"},
        {"GoodsName": "青铜战旗", "GoodsType": 15, "GoodsIcon": "g_equip.png"},
        {"GoodsName": "守卫之盾", "GoodsType": 15, "GoodsIcon": "g_equip.png"},
        {"GoodsName": 7, "GoodsType": "x", "GoodsIcon": "g_odd.png"},
    ],
    "SkillDefinition": [{"SkillName": "甘露", "SkillIcon": "k_nectar.png"},
                        {"SkillName": "石墙", "SkillIcon": "k_wall.png"}],
    "SymbolDefinition": [{"SymbolName": "灰烬符文", "SymbolIcon": "y.png"}],
    "DepositDefinition": [{"Description": "奖励：额外6钻石。", "DepositIcon": "d.png"}],
    "EquipPropDefinition": [{"EquipColor": 1, "EquipSmallIcon": "q.png"}],
    "TNWorldMap": [{"SceneIcon": "w.png"}],
}

EXPECTED = [  # image, template, width, height
    ("hs.png", "portrait", 64, 64), ("hl.png", "portrait", 96, 128), ("hp.png", "piece", 64, 64),
    ("m.png", "portrait", 64, 64),
    ("e1.png", "book", 64, 64), ("e2.png", "bigbook", 64, 64),
    ("s1.png", "loaf", 64, 64), ("s2.png", "key", 64, 64), ("s3.png", "loaf", 64, 64),
    ("g_potion.png", "bottle", 64, 64), ("g_feather.png", "feather", 64, 64),
    ("g_stone_piece.png", "stone", 64, 64), ("g_remould.png", "stone", 64, 64),
    ("g_gene.png", "helix", 64, 64), ("g_gene_piece.png", "helix", 64, 64),
    ("g_goods_piece.png", "piece", 64, 64), ("g_blade.png", "sword", 64, 64), ("g_equip.png", "arms", 64, 64),
    ("g_odd.png", "stone", 64, 64),
    ("k_nectar.png", "drop", 64, 64), ("k_wall.png", "skill", 64, 64),
    ("y.png", "rune", 64, 64), ("d.png", "diamond", 64, 64), ("q.png", "arms", 64, 64),
    ("w.png", "island", 460, 560),
]

# The columns whose pictures may be faces.
FACE_COLUMNS = {("HeroDefinition", "SmallIcon"), ("HeroDefinition", "LargeIcon"),
                ("MonsterDefinition", "MonsterIcon"), ("UserGuideStepDefinition", "SpeakerIcon")}


class TemplateChoice(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        for table, rows in TABLES.items():
            with open(os.path.join(self.folder, table + ".json"), "w", encoding="utf-8") as f:
                json.dump({table: rows}, f, ensure_ascii=False)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_a_heros_portraits_and_piece_wear_its_figures_colour(self):
        # The card a player is shown and the figure the hero fights as agree; a hero whose figure is
        # not drawn keeps the tint of its name.
        import make_spine_samples
        body = make_spine_samples.SAMPLE_FIGURES["hero_1"][0]
        self.assertEqual(sampleart.figure_tints([self.folder]), {"hs.png": body, "hl.png": body, "hp.png": body})

    def test_each_row_gets_the_picture_of_what_it_is(self):
        chosen = {name: (kind, w, h) for _, name, kind, w, h in sampleart.table_images([self.folder])}
        for name, kind, w, h in EXPECTED:
            with self.subTest(image=name):
                self.assertEqual(chosen.get(name), (kind, w, h))
        self.assertEqual(len(chosen), len(EXPECTED))

    def test_damaged_tables_are_passed_over(self):
        for text in ('{"GoodsDefinition": [1, "x", null, {"GoodsIcon": 5}]}', '[1, 2]', '{"GoodsDefinition": 3}'):
            with open(os.path.join(self.folder, "GoodsDefinition.json"), "w", encoding="utf-8") as f:
                f.write(text)
            with self.subTest(text=text):
                names = {name for _, name, _, _, _ in sampleart.table_images([self.folder])}
                self.assertNotIn("g_potion.png", names)
                self.assertIn("hs.png", names)


class SampleTables(unittest.TestCase):
    """The pictures the build draws from the stand-in server's own tables."""

    def test_only_heroes_monsters_and_speakers_are_faces(self):
        faces = set()
        for folder in sampleart.TABLE_DIRS:
            for file_name in sorted(os.listdir(folder)):
                if not file_name.endswith(".json"):
                    continue
                with open(os.path.join(folder, file_name), encoding="utf-8") as f:
                    data = json.load(f)
                for table, rows in data.items():
                    for row in rows:
                        faces.update(value for column, value in row.items()
                                     if (table, column) in FACE_COLUMNS and isinstance(value, str))
        drawn = sampleart.table_images()
        self.assertTrue(drawn)
        for column, name, kind, _, _ in drawn:
            with self.subTest(image=name, column=column):
                self.assertEqual(kind == "portrait", name in faces)
        for name, kind, _, _ in sampleart.CODE_IMAGES + sampleart.GALLERY_GOODS:
            if kind == "portrait":
                self.assertIn(name, ("FriendIcon.png", "Lottery_Icon_Hero.png") +
                              tuple("littlecard%04d.png" % n for n in range(1, 7)))

    def test_every_named_template_is_drawn_and_differs_from_the_tile(self):
        kinds = {kind for columns in sampleart.TABLE_KINDS.values() for kind, _, _ in columns.values()}
        kinds |= set(sampleart.GOODS_TYPE_KINDS.values()) | {"book", "bigbook"}
        kinds |= {kind for _, words in sampleart.NAME_WORDS.values() for _, kind in words}
        kinds |= {kind for _, kind, _, _ in sampleart.CODE_IMAGES + sampleart.GALLERY_GOODS}
        kinds.discard("tile")
        tile = sampleart.template("tile", 64, 64).px
        drawn = {}
        for kind in sorted(kinds):
            with self.subTest(kind=kind):
                px = bytes(sampleart.template(kind, 64, 64).px)
                self.assertNotEqual(px, bytes(tile))
                self.assertNotIn(px, drawn.values(), "same picture as %s" % [k for k, v in drawn.items() if v == px])
                drawn[kind] = px

    def test_same_name_same_bytes_and_gold_and_diamonds_keep_their_colour(self):
        first = dict(sampleart.images(set()))
        second = dict(sampleart.images(set()))
        self.assertEqual(first.keys(), second.keys())
        for name in first:
            self.assertEqual(first[name].px, second[name].px, name)
        # Every diamond pack is drawn alike whatever its name; two books differ by their colour.
        self.assertEqual(first["icon_diamond.png"].px, first["deposit_9.png"].px)
        self.assertNotEqual(first["expcard_1.png"].px, first["expcard_2.png"].px)


if __name__ == "__main__":
    unittest.main()

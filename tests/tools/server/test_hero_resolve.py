"""The stand-in server's hero resolve works on the player it keeps: the resolved card is gone for
good (a later getUserDataInfo no longer serves it) and the player gains what the resolve window
previews for it, by the same tables; a card the player may not resolve is refused with its
reason, changing nothing.

The handlers are asked in-process on the row the server keeps for sample player 10001.
"""
import copy
import unittest

from sample_player import SamplePlayerTest, load


def preview(card, hero, upgradation):
    """What the resolve window shows for a card, as its preview counts it: the pieces of the first
    seven star rows up to the card's stars; the skill cards of the skill level's row, without
    which the preview ends; the star rows' TotalNum below its stars and its TotalExp."""
    stars = [r for r in upgradation if r['UpgradationType'] == 1][:7]
    shown = {'pieces': sum(r['Amount'] for r in stars if r['StarNum'] <= card['Stars'])}
    skill = next((r for r in upgradation if r['UpgradationType'] == 2 and r['StarNum'] == card['SkillLevel']), None)
    if skill is not None:
        shown['skill cards'] = skill['TotalNum']
        shown['experience'] = sum(r['TotalNum'] for r in stars if r['StarNum'] < card['Stars']) + card['TotalExp']
    return {name: n for name, n in shown.items() if n > 0}


class HeroResolveTest(SamplePlayerTest):

    def setUp(self):
        super().setUp()
        # Every sample hero is in a team and in use: the second team is emptied and 104 to 106 freed.
        for team in self.row['UserData']['UserCardTeam']:
            if team['TNCardTeamID'] == '302':
                team['CardTeamMember'] = []
        for card in self.row['UserData']['TNUserHeroCards']:
            if card['TNUserHeroCardsID'] in ('104', '105', '106'):
                card['Used'] = 0
        team = next(t for t in self.row['UserData']['UserCardTeam'] if t['TNCardTeamID'] == '301')
        team['CardTeamMember'] = [m for m in team['CardTeamMember'] if m['TNUserHeroCardsID'] not in ('104', '105')]
        # The first request brings the row to the shape the server keeps.
        self.assertEqual(self.ask('decomposeHero', TNUserHeroCardsID='none')['code'], 2)

    def card(self, key):
        return next((c for c in self.row['UserData']['TNUserHeroCards'] if c['TNUserHeroCardsID'] == key), None)

    def held(self, section, member, value, goods_type=None):
        return sum(r['Amount'] for r in self.row['UserData'].get(section, [])
                   if r.get(member) == value and (goods_type is None or r.get('GoodsType') == goods_type))

    def test_a_resolve_gives_what_the_window_previews_and_the_card_is_gone_for_good(self):
        heroes = {h['HeroDefinitionID']: h for h in load('definitions/HeroDefinition')['HeroDefinition']}
        upgradation = load('definitions/UpgradationDefinition')['UpgradationDefinition']
        worth = {r['ExpCardDefinitionID']: r['BaseExperience']
                 for r in load('definitions/ExpCardDefinition')['ExpCardDefinition']}
        # 106: 3 stars, skill level 1 (no skill row: pieces only); 105: 3 stars, skill level 3 and
        # 29,040 experience; 104: 4 stars, skill level 1.
        for key in ('106', '105', '104'):
            with self.subTest(card=key):
                card = copy.deepcopy(self.card(key))
                hero = heroes[card['HeroDefinitionID']]
                shown = preview(card, hero, upgradation)
                pieces = self.held('TNStorage', 'GoodsID', hero['HeroNum'], 2)
                skill_cards = self.held('TNUserSkillCards', 'SkillDefinitionID', card['SkillDefinitionID'])
                exp_cards = {n: self.held('TNUserExpCards', 'ExpCardNum', n) for n in worth}
                reply = self.ask('decomposeHero', TNUserHeroCardsID=key)
                self.assertEqual(reply['code'], 1, reply)
                info = reply['info']
                self.assertEqual(info['DeleteHero'], key)
                self.assertIsNone(self.card(key))
                gained = {'pieces': self.held('TNStorage', 'GoodsID', hero['HeroNum'], 2) - pieces,
                          'skill cards': self.held('TNUserSkillCards', 'SkillDefinitionID',
                                                   card['SkillDefinitionID']) - skill_cards}
                cards = {n: self.held('TNUserExpCards', 'ExpCardNum', n) - exp_cards[n] for n in worth}
                experience = sum(worth[n] * cards[n] for n in worth)
                gained = {name: n for name, n in gained.items() if n > 0}
                self.assertEqual(gained, {k: v for k, v in shown.items() if k != 'experience'})
                # Experience comes as cards, never less than shown, less than one small card more.
                self.assertGreaterEqual(experience, shown.get('experience', 0))
                self.assertLess(experience, shown.get('experience', 0) + min(worth.values()))
                # The reply's stacks are the file's, each with what this resolve added to it.
                listed = {('TNStorage', r['GoodsID']): r['NewAmount'] for r in info['TNStorage']}
                listed.update({('TNUserSkillCards', r['SkillDefinitionID']): r['NewAmount']
                               for r in info['TNUserSkillCards']})
                listed.update({('TNUserExpCards', r['ExpCardNum']): r['NewAmount'] for r in info['TNUserExpCards']})
                expected = {('TNUserExpCards', n): a for n, a in cards.items() if a > 0}
                if 'pieces' in gained:
                    expected[('TNStorage', hero['HeroNum'])] = gained['pieces']
                if 'skill cards' in gained:
                    expected[('TNUserSkillCards', card['SkillDefinitionID'])] = gained['skill cards']
                self.assertEqual(listed, expected)
                for name, key_member in (('TNStorage', 'TNStorageID'), ('TNUserSkillCards', 'TNUserSkillCardsID'),
                                         ('TNUserExpCards', 'TNUserExpCardsID')):
                    for record in info[name]:
                        stored = next(r for r in self.row['UserData'][name] if r[key_member] == record[key_member])
                        self.assertEqual(dict(record, NewAmount=None), dict(stored, NewAmount=None))
        # The catch-up serves the player without the resolved cards, with what they gave.
        data = self.ask('getUserDataInfo', ItemType=0)['info']
        self.assertEqual(sorted(c['TNUserHeroCardsID'] for c in data['TNUserHeroCards']), ['101', '102', '103'])
        self.assertEqual(data['TNStorage'], self.row['UserData']['TNStorage'])
        self.assertEqual(data['TNUserExpCards'], self.row['UserData']['TNUserExpCards'])

    def test_a_card_the_player_may_not_resolve_is_refused_changing_nothing(self):
        self.card('106')['Used'] = 1
        cases = [
            # (card, change before, code, the reason the player reads)
            ('999', None, 2, '没有找到这名英雄'),
            ('101', None, 4, '这名英雄正在队伍中，不能分解'),   # in the team in use
            ('106', None, 4, '这名英雄正在队伍中，不能分解'),   # in use, in no team
            ('105', 'team', 4, '这名英雄正在队伍中，不能分解'),  # in a team not in use
            ('104', 'hero', 2, '这名英雄的资料有误，无法分解'),  # a hero the tables lack
        ]
        for key, change, code, text in cases:
            with self.subTest(card=key):
                if change == 'team':
                    team = next(t for t in self.row['UserData']['UserCardTeam'] if t['TNCardTeamID'] == '302')
                    team['CardTeamMember'] = [{'TNCardTeamMemberID': 'm9', 'TNCardTeamID': '302',
                                               'TNUserHeroCardsID': key, 'Position': 1}]
                if change == 'hero':
                    self.card(key)['HeroDefinitionID'] = 9999
                before = copy.deepcopy(self.row)
                reply = self.ask('decomposeHero', TNUserHeroCardsID=key)
                self.assertEqual((reply['code'], reply['errMsg']), (code, text), reply)
                self.assertEqual(self.row, before, 'a refusal changed the player')

    def test_a_fixture_from_a_tests_folder_is_served_as_it_stands(self):
        self.serve_as_a_tests_folder('decomposeHero')
        self.ask('decomposeHero', TNUserHeroCardsID='101')  # the row brought to the server's shape
        before = copy.deepcopy(self.row)
        reply = self.ask('decomposeHero', TNUserHeroCardsID='101')
        expected = load('decomposeHero')
        expected['info']['DeleteHero'] = '101'
        self.assertEqual(reply, expected)
        self.assertEqual(self.row, before)


if __name__ == '__main__':
    unittest.main()

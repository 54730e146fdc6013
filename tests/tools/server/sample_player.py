"""Sample player 10001 on a stand-in server session of its own, its handlers asked in-process:
the tests of one method's charges and effects start from it, each on a fresh copy."""
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'server')
sys.path.insert(0, SERVER)

from gameserver import handlers, registry  # noqa: E402
from gameserver.session import Log, Session  # noqa: E402

DATA = os.path.join(SERVER, 'data')


def load(name):
    with open(os.path.join(DATA, name + '.json'), encoding='utf-8') as f:
        return json.load(f)


class SamplePlayerTest(unittest.TestCase):
    """`self.row` is the row the server keeps for the player; `ask` sends one request as the
    device would, signed in as 10001, and answers the reply."""

    # What the server does before any method (stamina regained by the clock among them); a test
    # that compares whole rows across requests may leave it out.
    run_before_method = True

    def setUp(self):
        handlers.load_all()
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.session = Session('unit', DATA, Log(os.path.join(self.tmp.name, 'log.jsonl')))
        self.row = self.session.users.by_id('10001')

    def serve_as_a_tests_folder(self, method):
        """The method's sample fixture served from a folder of the test's own, as a test scripts a
        reply; the player is the folder's session's."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        with open(os.path.join(folder.name, method + '.json'), 'w', encoding='utf-8') as f:
            json.dump(load(method), f)
        self.session.use_data(folder.name)
        self.row = self.session.users.by_id('10001')

    def ask(self, method, **members):
        param = dict({'TNUserID': '10001'}, **members)
        call = registry.Call(self.session, method, json.dumps(param, separators=(',', ':')), param, '10001',
                             'TARNELS-DEV-0001')
        if self.run_before_method:
            registry.run_before(call)
        reply = registry.find(method)(call)
        reply.pop(registry.LOG_DETAIL, None)
        return reply

"""The instance data: the stages of dungeon scenes, one or several at a time, and the activity
instances.

Scenes come from instanceScenes.json of the fixture folders (a test's own folder first):
{"scenes": {"<scene id>": scene object}}, each scene object served as it stands. The activity
data is the fixture reply getActInstanceDefinitionDataInfo.json.
"""
from ..registry import error_reply, handler, refusal, serve_fixture

SCENES_FIXTURE = 'instanceScenes'


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def scene_table(call):
    scenes = call.fixture(SCENES_FIXTURE).get('scenes')
    return scenes if isinstance(scenes, dict) else {}


@handler('getInstanceSceneDefDataInfo')
def get_instance_scene(call):
    asked = call.param.get('TNInstanceSceneID') if isinstance(call.param, dict) else None
    if not is_int(asked):
        return error_reply('getInstanceSceneDefDataInfo: "TNInstanceSceneID" must be an integer, got %r' % (asked,))
    scene = scene_table(call).get(str(asked))
    if scene is None:
        return refusal(0, '没有这个关卡', 'no scene %d' % asked)
    return {'code': 1, 'info': scene, 'errMsg': ''}


@handler('getMultiInstanceSceneDefDataInfo')
def get_multi_instance_scene(call):
    asked = call.param.get('InstanceSceneIDData') if isinstance(call.param, dict) else None
    if not isinstance(asked, list) or not all(is_int(v) for v in asked):
        return error_reply('getMultiInstanceSceneDefDataInfo: "InstanceSceneIDData" must be a list of integers, '
                           'got %r' % (asked,))
    table = scene_table(call)
    # Scenes the server does not know are left out, in the order asked.
    found = [table[str(v)] for v in asked if str(v) in table]
    return {'code': 1, 'info': {'InstanceData': found}, 'errMsg': ''}


handler('getActInstanceDefinitionDataInfo')(serve_fixture)

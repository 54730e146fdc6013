#ifndef __KV_CONFIG_H__
#define __KV_CONFIG_H__

namespace KelvoHelper {

// Scrolling constants of the list and note layers: speed in points per frame.
class CKVConfig
{
public:
    static float getListMoveMaxSpeed();
    static float getListMoveDecelerate();
};

}  // namespace KelvoHelper

#endif

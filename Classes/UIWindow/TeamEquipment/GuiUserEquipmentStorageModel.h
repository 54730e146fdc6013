#ifndef __GUI_USER_EQUIPMENT_STORAGE_MODEL_H__
#define __GUI_USER_EQUIPMENT_STORAGE_MODEL_H__

#include "base/CCObject.h"

// The slot of the equipment storage model of the card-team windows. Nothing fills it; the
// card-team management window empties it when it is destroyed.
class GuiUserEquipmentStorageModel : public cocos2d::CCObject
{
public:
    // Destroys the instance when one is set and clears the slot.
    static void purgeShared();
    static bool hasShared() { return s_pShared != nullptr; }

private:
    static GuiUserEquipmentStorageModel* s_pShared;
};

#endif

/*
 * Holds the shared slot and empties it, so that a second purge does nothing.
 */
#include "UIWindow/TeamEquipment/GuiUserEquipmentStorageModel.h"

GuiUserEquipmentStorageModel* GuiUserEquipmentStorageModel::s_pShared = nullptr;

void GuiUserEquipmentStorageModel::purgeShared()
{
    if (!s_pShared) return;
    s_pShared->release();
    s_pShared = nullptr;
}

#include "UIWindow/Store/GUIStoreData.h"

#include <memory>

#include "DataPool/ShopData/ShopData.h"
#include "Liveness/PurgeRegistry.h"
#include "modules/time/KVTime.h"

namespace {
std::unique_ptr<CGUIStoreData> s_pStoreData;
}

CGUIStoreData* CGUIStoreData::shared()
{
    if (!s_pStoreData) {
        s_pStoreData.reset(new CGUIStoreData());
        ns_PurgeRegistry::registerPurge("CGUIStoreData", &CGUIStoreData::purgeShared);
    }
    return s_pStoreData.get();
}

void CGUIStoreData::purgeShared()
{
    s_pStoreData.reset();
}

int CGUIStoreData::decideToEnterStore()
{
    CShopData* pShop = CShopData::shared();
    long now = 0;
    if (!KelvoHelper::CKVTime::getLocalTime(&now)) return 0;
    return now > pShop->VaidateStartTime && now < pShop->VaidateEndTime ? 1 : 0;
}

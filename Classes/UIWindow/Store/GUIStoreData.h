#ifndef __GUI_STORE_DATA_H__
#define __GUI_STORE_DATA_H__

// STAND-IN (narrow): what the hub and the guide use of the store's data: the validity test of
// the cached shop list and the request status. The store's issue completes the class.
class CGUIStoreData
{
public:
    static CGUIStoreData* shared();
    static void purgeShared();

    // 1 when now lies strictly inside the cached shop list's validity window.
    int decideToEnterStore();

    // 0 while the shop-list request is in flight, 1 when the store opened, 2 after a failure or
    // when nothing was sent; read and set directly.
    int m_nRequestStatus = 0;

private:
    CGUIStoreData() = default;
};

#endif

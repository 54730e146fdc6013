#ifndef __TARNELS_NET_LOCAL_POOL_H__
#define __TARNELS_NET_LOCAL_POOL_H__

// An autorelease pool for one scope: the JSON engines made inside it go when it ends, with or
// without a frame loop (loaders and benchmarks run outside frames).
class CNetLocalPool
{
public:
    CNetLocalPool();
    ~CNetLocalPool();
    CNetLocalPool(const CNetLocalPool&) = delete;
    CNetLocalPool& operator=(const CNetLocalPool&) = delete;
};

#endif

#ifndef __SERVERS_DATA_H__
#define __SERVERS_DATA_H__

#include <list>
#include <map>
#include <string>

// One game server of a server list. The client talks to one configured server, so nothing fills
// these records yet.
struct SC_RecServer
{
    std::string strServerID;
    std::string strServerName;
    std::string strServerAddress;
};

struct SC_ServerDetailInfo
{
    std::string strServerID;
    std::string strServerName;
    std::string strServerAddress;
    int nServerState = 0;
};

// The pool reserved for a list of game servers (store "DB_ServersData", table "TBL_ServersList",
// registered with the basic databases). Only the log-out path creates, empties and purges it.
class CServersData
{
public:
    static CServersData* shared();
    static void purgeShared();

    // Empties the server records; the other two containers stay as they are.
    void clearMapSCRecServer();

    std::map<std::string, SC_RecServer>& getMapSCRecServer() { return m_mapSCRecServer; }
    std::list<std::string>& getListServerKeys() { return m_listServerKeys; }
    std::map<std::string, std::list<SC_ServerDetailInfo>>& getMapServerDetail() { return m_mapServerDetail; }

private:
    CServersData() = default;

    std::map<std::string, SC_RecServer> m_mapSCRecServer;
    std::list<std::string> m_listServerKeys;
    std::map<std::string, std::list<SC_ServerDetailInfo>> m_mapServerDetail;
};

#endif

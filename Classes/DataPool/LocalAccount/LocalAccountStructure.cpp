/*
 * Starts an account record with empty texts and display flag 1; clear() restores that state.
 */
#include "DataPool/LocalAccount/LocalAccountStructure.h"

SC_RecAccount::SC_RecAccount() : m_nDisplay(1) {}

void SC_RecAccount::clear()
{
    m_strTNUserID.clear();
    m_strUserNetKey.clear();
    m_strAccountName.clear();
    m_strPwdMD5.clear();
    m_strLoginTime.clear();
    m_nDisplay = 1;
}

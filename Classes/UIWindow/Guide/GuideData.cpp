// The guide's data files: the scripted tutorial battle and the tutorial gifts, read by the
// guide controller.
#include "UIWindow/Guide/GuideData.h"

#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "DataPool/DefinitionData/DefinitionData.h"
#include "Game/TNMathMethod.h"
#include "UIWindow/Guide/GuideHelper.h"
#include "base/CCConsole.h"
#include "platform/KVFileData.h"

namespace {

const char* const kLotteryReplyFile = "userGuideHero316_UserLottery_json.txt";

// An owned libxml2 document.
struct XmlDoc
{
    // Takes ownership of the tree: the destructor frees every node, so no xmlNodePtr from it may
    // be used after this object is gone. Null is allowed, and readGuideRoot fills pDoc later.
    explicit XmlDoc(xmlDocPtr p) : pDoc(p) {}
    ~XmlDoc()
    {
        if (pDoc) xmlFreeDoc(pDoc);
    }
    // Copying is off because two owners would free the same tree twice.
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;
    xmlDocPtr pDoc;
};

// The type is tested first because child lists also hold text nodes, such as the white space
// between tags, and comments.
bool isElement(xmlNodePtr pNode, const char* szName)
{
    return pNode->type == XML_ELEMENT_NODE && xmlStrcmp(pNode->name, BAD_CAST szName) == 0;
}

// An attribute present keeps the atoi rules; an absent one leaves the field's default.
void readInt(xmlNodePtr pNode, const char* szName, int& nField)
{
    // xmlGetProp returns a fresh copy that belongs to the caller, hence the xmlFree after the
    // conversion.
    xmlChar* pValue = xmlGetProp(pNode, BAD_CAST szName);
    if (!pValue) return;
    // Text that is present but empty or not a number gives 0 here, not the field's default.
    nField = std::atoi(reinterpret_cast<const char*>(pValue));
    xmlFree(pValue);
}

// An absent attribute and an empty one both give an empty list.
std::vector<int> readIntList(xmlNodePtr pNode, const char* szName)
{
    xmlChar* pValue = xmlGetProp(pNode, BAD_CAST szName);
    if (!pValue) return {};
    std::vector<int> vec = ns_GuideData::parseIntList(reinterpret_cast<const char*>(pValue));
    xmlFree(pValue);
    return vec;
}

// The file's bytes through the file utilities (package or loose files) parsed in recover mode;
// the root element when it is named "guide", else null with one log line.
xmlNodePtr readGuideRoot(const char* szCaller, const char* szFile, XmlDoc& doc)
{
    cocos2d::CKVFileData data(szFile, "rb");
    if (!data.getBuffer() || data.getBufSize() == 0) {
        cocos2d::CCLog("%s: %s could not be read", szCaller, szFile);
        return nullptr;
    }
    // Recover mode can return a tree for a damaged file, holding what could be read, so a non-null
    // document does not prove the file was whole. The parser's own messages are switched off,
    // which leaves the log line below as the only trace of a failure.
    doc.pDoc = xmlReadMemory(reinterpret_cast<const char*>(data.getBuffer()), static_cast<int>(data.getBufSize()),
                             szFile, "UTF-8", XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNodePtr pRoot = doc.pDoc ? xmlDocGetRootElement(doc.pDoc) : nullptr;
    if (!pRoot || xmlStrcmp(pRoot->name, BAD_CAST "guide") != 0) {
        cocos2d::CCLog("%s: %s is no guide document", szCaller, szFile);
        return nullptr;
    }
    return pRoot;
}

// Builds one team member: the hero definition supplies base values, growth steps and figure, while
// the element supplies position, skill and level.
SC_CombatTeamMember readHero(xmlNodePtr pNode)
{
    SC_CombatTeamMember member;
    int nId = -1;
    readInt(pNode, "id", nId);
    const SC_HeroDefinition* pDef = CDefinitionData::shared()->getSCHeroDefinitionByID(nId);
    // An unknown or absent id returns a member with its defaults. The caller still appends it, so
    // the team keeps one entry per hero element.
    if (!pDef) return member;
    readInt(pNode, "pos", member.Position);
    readInt(pNode, "skill", member.SkillDefinitionID);
    readInt(pNode, "skilllevel", member.SkillLevel);
    readInt(pNode, "level", member.Level);
    // The level has to be read before this point, since all four stat formulas take member.Level.
    member.HP = CTNMathMethod::getHP(pDef->BaseHP, pDef->HPStep, member.Level, pDef->MinLevel);
    member.Attack =
        CTNMathMethod::getAttackPower(pDef->BaseAttackPower, pDef->AttackPowerStep, member.Level, pDef->MinLevel);
    member.Restore = CTNMathMethod::getRestoreHP(pDef->BaseRestoreHP, pDef->RestoreHPStep, member.Level, pDef->MinLevel);
    member.Defense =
        CTNMathMethod::getDefensePower(pDef->BaseDefensePower, pDef->DefensePowerStep, member.Level, pDef->MinLevel);
    member.Porperty = pDef->Porperty;
    member.Stars = pDef->MinStars;
    copyHeroFigure(member, *pDef);
    return member;
}

// One monster element is one wave and each value child one monster, kept in file order. An element
// without value children still yields a wave, an empty one.
std::vector<SC_Guide_Monsters> readWave(xmlNodePtr pMonster)
{
    std::vector<SC_Guide_Monsters> wave;
    for (xmlNodePtr pChild = pMonster->children; pChild; pChild = pChild->next) {
        if (!isElement(pChild, "value")) continue;
        SC_Guide_Monsters monster;
        readInt(pChild, "id", monster.id);
        readInt(pChild, "level", monster.level);
        readInt(pChild, "numofbites", monster.numofbites);
        readInt(pChild, "pos", monster.pos);
        readInt(pChild, "hp", monster.hp);
        readInt(pChild, "attack", monster.attack);
        readInt(pChild, "defence", monster.defence);
        wave.push_back(monster);
    }
    return wave;
}

}  // namespace

namespace ns_GuideData {

// For "3,,7," the commas at 1, 2 and 4 push 3, 0 and 7; nStart is then 5, the text's length, so
// nothing is added for the end. Null text counts as empty and gives an empty list.
std::vector<int> parseIntList(const char* szText)
{
    std::vector<int> vec;
    std::string text = szText ? szText : "";
    std::size_t nStart = 0;
    for (;;) {
        std::size_t nComma = text.find(',', nStart);
        if (nComma == std::string::npos) {
            if (nStart < text.size()) vec.push_back(std::atoi(text.c_str() + nStart));
            return vec;
        }
        vec.push_back(std::atoi(text.substr(nStart, nComma - nStart).c_str()));
        nStart = nComma + 1;
    }
}

}  // namespace ns_GuideData

// Returns 1 when the file had a guide root, even if that root held none of the known elements, and
// 0 otherwise. The data goes into a new object each time, so loading again replaces the earlier
// battle and does not append to it.
int CGuideHelper::parseGuideData_AttackZQ(const char* szFile)
{
    if (!szFile || !szFile[0]) return 0;
    m_pAttackZQ.reset(new SC_Guide_AttackZQ());
    // Lives to the end of the function, because pRoot and each node walked below point into its
    // tree.
    XmlDoc doc(nullptr);
    xmlNodePtr pRoot = readGuideRoot("CGuideHelper::parseGuideData_AttackZQ", szFile, doc);
    if (!pRoot) {
        m_pAttackZQ.reset();
        return 0;
    }
    SC_Guide_AttackZQ& data = *m_pAttackZQ;
    // Elements are sorted by name and may be mixed in the file; within each list they keep
    // document order, so the order of the waves and routes in the file matters.
    for (xmlNodePtr pNode = pRoot->children; pNode; pNode = pNode->next) {
        if (isElement(pNode, "hero")) {
            data.Members.push_back(readHero(pNode));
        } else if (isElement(pNode, "monster")) {
            data.vecWaves.push_back(readWave(pNode));
        } else if (isElement(pNode, "board")) {
            // Each bead element is one board screen. Several board elements would all add to the
            // same list.
            for (xmlNodePtr pBead = pNode->children; pBead; pBead = pBead->next) {
                if (isElement(pBead, "bead")) data.vecBoardScreens.push_back(readIntList(pBead, "arr"));
            }
        } else if (isElement(pNode, "userroute")) {
            data.vecRoutes.push_back(readIntList(pNode, "arr"));
        }
    }
    return 1;
}

// The canned lottery reply is read before the XML, and without it the XML is not opened.
int CGuideHelper::parseGuideData_Award(const char* szFile)
{
    if (!szFile || !szFile[0]) return 0;
    m_pAward.reset(new SC_Guide_Award());
    {
        cocos2d::CKVFileData text(kLotteryReplyFile, "rb");
        if (!text.getBuffer() || text.getBufSize() == 0) {
            cocos2d::CCLog("CGuideHelper::parseGuideData_Award: %s is missing or empty", kLotteryReplyFile);
            return 0;
        }
        // Copied by length, so the text does not depend on a terminating zero in the buffer.
        m_pAward->LotteryReply.assign(reinterpret_cast<const char*>(text.getBuffer()), text.getBufSize());
    }
    XmlDoc doc(nullptr);
    xmlNodePtr pRoot = readGuideRoot("CGuideHelper::parseGuideData_Award", szFile, doc);
    if (!pRoot) {
        m_pAward.reset();
        return 0;
    }
    SC_Guide_Award& award = *m_pAward;
    // These are single fields, not lists: if an element occurs twice, the later attributes
    // overwrite the earlier ones, and an attribute the later one lacks keeps its value.
    for (xmlNodePtr pNode = pRoot->children; pNode; pNode = pNode->next) {
        if (isElement(pNode, "hero")) {
            readInt(pNode, "id1", award.HeroID1);
            readInt(pNode, "id2", award.HeroID2);
        } else if (isElement(pNode, "award")) {
            readInt(pNode, "gold1", award.Gold1);
            readInt(pNode, "diamond", award.Diamond);
            readInt(pNode, "gold2", award.Gold2);
            readInt(pNode, "expID", award.ExpCardID);
            readInt(pNode, "expNum", award.ExpCardNum);
        }
    }
    return 1;
}

/*
 * Verifies logins and requests payment orders at a publisher's web service, with a loading overlay
 * on screen while an answer is awaited. _doLoginVerify and pay each build a signed query URL, show
 * the overlay and start an HTTP request. The answer comes back to onLoginAnswer or onPayAnswer,
 * which hide the overlay, read the JSON and then tell the listener or go on to _doPay. The service
 * addresses and the key are shared by all instances, so setPublisherService has to run before a
 * URL is built.
 */
#include "BasePlatformSDK.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include "HttpRequest.h"
#include "SDKUtils.h"
#include "cocos2d.h"
#include "label_nodes/CCLabelTTF.h"
#include "support/JsonNesting.h"

USING_NS_CC;

// Both ids are sent in the queries and also hashed into their signs, so the two uses must stay the
// same text.
const char* const BasePlatformSDK::c_szAppId = "7988";
const char* const BasePlatformSDK::c_szGameId = "143";

namespace {
struct SC_PublisherService
{
    std::string strLoginUrl;
    std::string strPayUrl;
    std::string strAppKey;
};

SC_PublisherService& service()
{
    // A local static is built on first use, so the record is ready whatever the order of static
    // initialisation. Its three texts are empty until setPublisherService fills them.
    static SC_PublisherService s_service;
    return s_service;
}

const char* const c_szLoginVerifyText = "登陆验证...";
const char* const c_szRequestOrderText = "请求订单...";

// The publisher's answer is whatever the network hands back: the iterative parser keeps a
// deeply nested body from exhausting the stack, and any unreadable body is logged.
bool parseAnswer(rapidjson::Document& doc, const std::string& strData, const char* szWho)
{
    // The depth is tested on the raw text, so a refused body never reaches the parser.
    if (!jsonNestingWithin(strData.data(), strData.size())) {
        CCLog("%s: the answer nests deeper than %u levels; refused", szWho, kJsonMaxNestingDepth);
        return false;
    }
    if (!doc.Parse<rapidjson::kParseIterativeFlag>(strData.c_str(), strData.size()).HasParseError()) return true;
    CCLog("%s: the answer is not readable JSON (error %d at offset %zu)", szWho, (int)doc.GetParseError(),
          doc.GetErrorOffset());
    return false;
}

// "code" read as an integer the way the publisher's answers give it: a number or its text.
bool readCode(const rapidjson::Value& value, int* pCode)
{
    if (value.IsInt()) {
        *pCode = value.GetInt();
        return true;
    }
    if (value.IsString()) {
        const char* sz = value.GetString();
        char* pEnd = nullptr;
        // strtol sets errno on overflow but does not clear it on success; a stale value would make
        // a good number fail below.
        errno = 0;
        long n = strtol(sz, &pEnd, 10);
        // Refuses "" (no digits read), "1x" (text left over) and values outside int, which a wider
        // long can hold. *pCode is not written on refusal.
        if (pEnd == sz || *pEnd != '\0' || errno != 0 || n < INT_MIN || n > INT_MAX) return false;
        *pCode = (int)n;
        return true;
    }
    return false;
}

// A member's text; numbers are written as their decimal text, anything else is "".
std::string textOf(const rapidjson::Value& object, const char* szName)
{
    // FindMember needs an object. onPayAnswer passes its document without testing the type, so it
    // depends on this check.
    if (!object.IsObject()) return std::string();
    auto it = object.FindMember(szName);
    if (it == object.MemberEnd()) return std::string();
    if (it->value.IsString()) return std::string(it->value.GetString(), it->value.GetStringLength());
    if (it->value.IsInt64()) return std::to_string(it->value.GetInt64());
    // Reached only by whole numbers above the signed 64-bit range; fractions, booleans and null
    // fall through to "".
    if (it->value.IsUint64()) return std::to_string(it->value.GetUint64());
    return std::string();
}

std::string param(const char* szName, const std::string& strValue)
{
    // The name is not encoded, so it must be plain URL text. An empty value still yields its
    // parameter, as in "extra=".
    return std::string(szName) + "=" + SDKUtils::UrlEncode(strValue);
}
}  // namespace

void BasePlatformSDK::setPublisherService(const std::string& strLoginUrl, const std::string& strPayUrl,
                                          const std::string& strAppKey)
{
    service() = SC_PublisherService{strLoginUrl, strPayUrl, strAppKey};
}

const std::string& BasePlatformSDK::getLoginUrl()
{
    return service().strLoginUrl;
}

const std::string& BasePlatformSDK::getPayUrl()
{
    return service().strPayUrl;
}

const std::string& BasePlatformSDK::getAppKey()
{
    return service().strAppKey;
}

void BasePlatformSDK::init()
{
    platformId.clear();
    channelId.clear();
    // Dropping the listener is the difference from initSDK, so a listener has to be set after
    // init, while one set before initSDK stays.
    listener.reset();
}

void BasePlatformSDK::initSDK()
{
    platformId.clear();
    channelId.clear();
}

void BasePlatformSDK::exitSDK()
{
    // The local copy keeps the listener alive through onExit even if that callback replaces or
    // clears the member. The reset afterwards also drops a listener set during the callback.
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onExit();
    listener.reset();
}

// Every value is URL-encoded (the sign is hexadecimal and stays as it is): a token or channel
// name holding "&", "=" or "+" would otherwise change the query.
std::string BasePlatformSDK::loginVerifyUrl(const std::string& strUserId, const std::string& strSessionToken) const
{
    // The sign hashes the raw values in this fixed order, before URL encoding. Channel "c1", user
    // "42" and key "k" give the MD5 of "c1798814342k". The key itself is not a query parameter.
    std::string strSign = SDKUtils::encryptMD5String(channelId + c_szAppId + c_szGameId + strUserId + getAppKey());
    return getLoginUrl() + "?" + param("channel", channelId) + "&" + param("appid", c_szAppId) + "&" +
           param("gameid", c_szGameId) + "&" + param("uid", strUserId) + "&" + param("name", "") + "&" +
           param("sessionid", strSessionToken) + "&" + param("extra", "") + "&" + param("extra2", "") +
           "&sign=" + strSign;
}

std::string BasePlatformSDK::payUrl(const std::string& strProductId, int nNumber, int nAmount,
                                    const std::string& strCp) const
{
    // Here platformId and the product id take the place of the user id. onLoginAnswer fills
    // platformId, so a pay URL built before that, just after init, has it empty.
    std::string strSign =
        SDKUtils::encryptMD5String(channelId + c_szAppId + c_szGameId + platformId + strProductId + getAppKey());
    // cpinfo is encoded once, by its own rule.
    std::string strCpInfo = SDKUtils::UrlEncode(SDKUtils::encodeBase64String(strCp));
    // nAmount is sent as it is, not multiplied by the count: nNumber 3 and nAmount 600 give
    // productcount=3, originalmoney=600 and money=600.
    return getPayUrl() + "?" + param("channel", channelId) + "&" + param("appid", c_szAppId) + "&" +
           param("gameid", c_szGameId) + "&" + param("platformid", platformId) + "&" +
           param("productid", strProductId) + "&" + param("productcount", std::to_string(nNumber)) + "&" +
           param("originalmoney", std::to_string(nAmount)) + "&" + param("money", std::to_string(nAmount)) +
           "&cpinfo=" + strCpInfo + "&sign=" + strSign;
}

std::string BasePlatformSDK::sessionText(const std::string& strLoginTime, const std::string& strSign) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The array order is the order in the JSON text. Members with no value are written as ""
    // rather than left out, so the object has the same keys for each login.
    const std::pair<const char*, std::string> members[] = {
        {"channel", channelId}, {"appid", c_szAppId}, {"platformid", platformId}, {"name", ""},
        {"avatar", ""},         {"sex", ""},          {"nick", ""},               {"logintime", strLoginTime},
        {"cpinfo", ""},         {"sign", strSign},
    };
    for (const auto& member : members) {
        writer.Key(member.first);
        writer.String(member.second.c_str(), (rapidjson::SizeType)member.second.size());
    }
    writer.EndObject();
    return SDKUtils::encodeBase64String(std::string(buffer.GetString(), buffer.GetSize()));
}

void BasePlatformSDK::_doLoginVerify(const std::string& strUserId, const std::string& strSessionToken)
{
    std::string strUrl = loginVerifyUrl(strUserId, strSessionToken);
    CCLog("BasePlatformSDK::_doLoginVerify: asking the publisher's service");
    // Shown before the request starts, so the hide in onLoginAnswer cannot come ahead of it.
    showLoadingView(c_szLoginVerifyText);
    HttpRequest* pRequest = HttpRequest::create();
    // The handler holds only a weak pointer: a pending request does not keep this object alive,
    // and an answer that arrives after its end is dropped. shared_from_this requires the object to
    // be owned by a shared_ptr already.
    std::weak_ptr<BasePlatformSDK> weak = shared_from_this();
    pRequest->setHandler([weak](bool bSuccess, const std::string& strData) {
        if (std::shared_ptr<BasePlatformSDK> pSelf = weak.lock()) pSelf->onLoginAnswer(bSuccess, strData);
    });
    pRequest->start(strUrl);
}

void BasePlatformSDK::onLoginAnswer(bool bSuccess, const std::string& strData)
{
    hideLoadingView();
    rapidjson::Document doc;
    int nCode = 0;
    // The order of the tests matters: doc is an object before HasMember is asked, and the member
    // exists before doc["code"] reads it, as rapidjson asserts otherwise. Code 1, given as 1 or
    // "1", means success; anything else ends in onLoginFail.
    if (bSuccess && parseAnswer(doc, strData, "BasePlatformSDK::onLoginAnswer") && doc.IsObject() &&
        doc.HasMember("code") && readCode(doc["code"], &nCode) && nCode == 1) {
        CCLog("Verify Login success");
        // Must be set before sessionText runs, because that method reads platformId from the
        // member.
        platformId = textOf(doc, "platformid");
        std::string strSession = sessionText(textOf(doc, "logintime"), textOf(doc, "sign"));
        std::shared_ptr<IResultListener> pListener = listener;
        if (pListener) pListener->onLoginSuccess(channelId, platformId, strSession, c_szGameId, getAppKey());
        return;
    }
    CCLog("Verify Login failed");
    std::shared_ptr<IResultListener> pListener = listener;
    if (pListener) pListener->onLoginFail();
}

void BasePlatformSDK::pay(int nAmount, int nNumber, const std::string& strProductId,
                          const std::string& strProductName, const std::string& strCp,
                          const std::string& strAppUserId, const std::string& strAppUserName,
                          const std::string& strAppServerId)
{
    // The details are kept in members because _doPay, called once the order arrives, takes no
    // arguments.
    productAmount = nAmount;
    productNumber = nNumber;
    productId = strProductId;
    productName = strProductName;
    roleId = strAppUserId;
    roleName = strAppUserName;
    serverId = strAppServerId;
    std::string strUrl = payUrl(strProductId, nNumber, nAmount, strCp);
    CCLog("BasePlatformSDK::pay: asking the publisher's service for an order");
    showLoadingView(c_szRequestOrderText);
    HttpRequest* pRequest = HttpRequest::create();
    std::weak_ptr<BasePlatformSDK> weak = shared_from_this();
    pRequest->setHandler([weak](bool bSuccess, const std::string& strData) {
        if (std::shared_ptr<BasePlatformSDK> pSelf = weak.lock()) pSelf->onPayAnswer(bSuccess, strData);
    });
    pRequest->start(strUrl);
}

void BasePlatformSDK::onPayAnswer(bool bSuccess, const std::string& strData)
{
    hideLoadingView();
    rapidjson::Document doc;
    if (!bSuccess || !parseAnswer(doc, strData, "BasePlatformSDK::onPayAnswer")) {
        CCLog("order request failed");
        std::shared_ptr<IResultListener> pListener = listener;
        if (pListener) pListener->onPayFail("");
        // Cleared after the callback, so the purchase details still stand while the listener runs.
        clearProduct();
        return;
    }
    // A numeric order is accepted too: 1001 becomes "1001". Readable JSON that is no object, such
    // as [], gives "" and takes the branch below, not the failure branch above.
    order = textOf(doc, "order");
    if (order.empty()) {
        // No order id: the attempt ends here without a result, as the publisher's answer asks.
        CCLog("BasePlatformSDK::onPayAnswer: the answer holds no order id");
        return;
    }
    CCLog("BasePlatformSDK::onPayAnswer order %s", order.c_str());
    // Must precede clearProduct, which empties the product and role texts. An implementation that
    // needs them after it returns has to copy them.
    _doPay();
    clearProduct();
}

void BasePlatformSDK::clearProduct()
{
    // Only the texts are emptied; productAmount and productNumber keep their values until the next
    // pay, and order until the next readable pay answer.
    productId.clear();
    productName.clear();
    cp.clear();
    roleId.clear();
    roleName.clear();
    serverId.clear();
}

void BasePlatformSDK::showLoadingView(const std::string& strText)
{
    CCScene* pScene = CCDirector::sharedDirector()->getRunningScene();
    // The overlay is optional: without a scene it is skipped, and the caller still starts its
    // request.
    if (!pScene) {
        CCLog("BasePlatformSDK::showLoadingView: no running scene");
        return;
    }
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    // The screen taken as landscape, whatever the view reports.
    float fWidth = std::max(win.width, win.height), fHeight = std::min(win.width, win.height);
    // Each part is added only when its tag is absent, so a second call while the overlay is up
    // adds nothing and the first text stays.
    if (!pScene->getChildByTag(kLoadingDimTag)) {
        CCLayerColor* pDim = CCLayerColor::create(ccc4(0, 0, 0, 128), fWidth, fHeight);
        pScene->addChild(pDim, kLoadingViewZOrder, kLoadingDimTag);
    }
    if (!pScene->getChildByTag(kLoadingLabelTag)) {
        // On a 1136 x 640 screen the box is 568 by about 94.7, its lower left corner lies at about
        // (284, 272.7) and the font size is about 37.9.
        CCSize box(fWidth * 0.5f, fWidth / 12);
        CCLayerColor* pBox = CCLayerColor::create(ccc4(0, 0, 0, 204), box.width, box.height);
        pBox->setPosition(ccp((fWidth - box.width) / 2, (fHeight - box.height) / 2));
        CCLabelTTF* pLabel =
            CCLabelTTF::create(strText.c_str(), "Helvetica", box.height * 0.4f, box, kCCTextAlignmentCenter,
                               kCCVerticalTextAlignmentCenter);
        if (pLabel) {
            pLabel->setColor(ccc3(255, 255, 255));
            pLabel->setPosition(ccp(box.width / 2, box.height / 2));
            pBox->addChild(pLabel);
        }
        pScene->addChild(pBox, kLoadingViewZOrder + 1, kLoadingLabelTag);
    }
    if (!pScene->getChildByTag(kLoadingSpinnerTag)) {
        const float fSide = 37.0f;
        CCLayerColor* pSpinner = CCLayerColor::create(ccc4(255, 255, 255, 255), fSide, fSide);
        // Layers ignore their anchor point when positioned by default; with that turned off, the
        // position below is the centre of the square.
        pSpinner->ignoreAnchorPointForPosition(false);
        pSpinner->setAnchorPoint(ccp(0.5f, 0.5f));
        // On a height of 640 the centre is at 320 + 46.25 = 366.25, which overlaps the top of the
        // box at about 367.3; the higher z-order keeps the spinner in front.
        pSpinner->setPosition(ccp(fWidth / 2, fHeight / 2 + 1.25f * fSide));
        pSpinner->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360.0f)));
        pScene->addChild(pSpinner, kLoadingViewZOrder + 2, kLoadingSpinnerTag);
    }
}

void BasePlatformSDK::hideLoadingView()
{
    // The parts are found by the tags that showLoadingView gave them, so no view pointer has to be
    // kept between request and answer.
    CCScene* pScene = CCDirector::sharedDirector()->getRunningScene();
    if (!pScene) return;
    pScene->removeChildByTag(kLoadingDimTag, true);
    if (CCNode* pSpinner = pScene->getChildByTag(kLoadingSpinnerTag)) {
        pSpinner->stopAllActions();
        pScene->removeChild(pSpinner, true);
    }
    pScene->removeChildByTag(kLoadingLabelTag, true);
}

/*
 * Parses JSON text into a rapidjson document, reads typed values out of it with defaults, and
 * builds and prints JSON. An engine has its own document or borrows one that a SharedParseScope
 * offers on the same thread, and the first request for a modifiable root swaps the borrowed one
 * for a private copy. Parsing goes through one routine that enforces the root kind and the nesting
 * limit. Values built with the add and push methods take memory from the engine's pool and point
 * at the caller's texts, so both must outlive them.
 */
#include "modules/json/KVJsonEngine.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "base/CCConsole.h"

using rapidjson::SizeType;
using rapidjson::Value;

namespace KelvoHelper {

namespace {
const size_t kPoolChunk = 65536;
const size_t kSmallestDocumentChunk = 1024;
const size_t kWriterCapacity = 256;
const SizeType kFirstArrayCapacity = 16;

// Read lookups that find nothing return a reference to this one value, so their callers always
// hold a valid reference and test it with IsNull.
const Value s_null;

// The text a SharedParseScope hands on, and its document, on this thread.
thread_local const char* t_sharedText = NULL;
// Shared ownership lets an engine created inside the scope keep the document after the scope has
// ended.
thread_local std::shared_ptr<const KVJsonEngine::ParsedText> t_sharedParse;

// The document pool's chunk for a text of this length: small replies take and give back little.
size_t jsonDocumentChunk(size_t textLength)
{
    // Twice the text length, held between the two bounds: 100 bytes give 1024, 5000 give 10000 and
    // 40000 give 65536.
    return std::min(kPoolChunk, std::max(kSmallestDocumentChunk, 2 * textLength));
}

// The modifiable counterpart of s_null, returned by refused changes. It is reset on each call so
// that nothing an earlier caller wrote into it shows up; whatever is written to it never reaches a
// document.
Value& scratchNull()
{
    static Value scratch;
    scratch.SetNull();
    return scratch;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The member of an object, or null when the name, the root or the member is missing.
const Value* findMember(const Value& root, const char* name)
{
    // FindMember may only be called on an object, so the kind is tested first. A member that holds
    // null counts as missing, which makes the typed getters fall back to their default.
    if (!name || !root.IsObject()) return NULL;
    Value::ConstMemberIterator it = root.FindMember(name);
    if (it == root.MemberEnd() || it->value.IsNull()) return NULL;
    return &it->value;
}

const Value* findElement(const Value& array, int index)
{
    // The sign is tested before the cast, since -1 would turn into a huge SizeType.
    if (!array.IsArray() || index < 0 || (SizeType)index >= array.Size()) return NULL;
    return &array[(SizeType)index];
}

// Narrowing to float is undefined past FLT_MAX; those values saturate to infinity.
float toFloat(double d)
{
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return (float)d;
}

bool floatToInt(float f, int& out)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    // (float)INT_MAX rounds up to 2147483648, hence the strict test; the largest float let through
    // is 2147483520.
    if (!(f > (float)INT_MIN - 1.0f && f < (float)INT_MAX)) return false;
    out = (int)f;
    return true;
}

int textToInt(const char* text)
{
    // Reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0 and
    // "99999999999" gives INT_MAX.
    long v = strtol(text, NULL, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

// rapidjson's writer with doubles printed as "%g", the precision the server has always read.
class CompactHandler
{
public:
    explicit CompactHandler(rapidjson::StringBuffer& buffer) : m_writer(buffer) {}
    bool Null() { return m_writer.Null(); }
    bool Bool(bool b) { return m_writer.Bool(b); }
    bool Int(int i) { return m_writer.Int(i); }
    bool Uint(unsigned u) { return m_writer.Uint(u); }
    bool Int64(int64_t i) { return m_writer.Int64(i); }
    bool Uint64(uint64_t u) { return m_writer.Uint64(u); }
    bool Double(double d)
    {
        // JSON has no spelling for infinity or NaN, so null is written in their place.
        if (!std::isfinite(d)) return m_writer.Null();
        char text[32];
        int n = snprintf(text, sizeof(text), "%g", d);
        // Raw output keeps the text unquoted. "%g" keeps six significant digits: 1234567.0 is
        // written as 1.23457e+06 and 3.0 as 3.
        return m_writer.RawValue(text, (size_t)n, rapidjson::kNumberType);
    }
    bool RawNumber(const char* s, SizeType n, bool copy) { return m_writer.RawNumber(s, n, copy); }
    bool String(const char* s, SizeType n, bool copy) { return m_writer.String(s, n, copy); }
    bool StartObject() { return m_writer.StartObject(); }
    bool Key(const char* s, SizeType n, bool copy) { return m_writer.Key(s, n, copy); }
    bool EndObject(SizeType n) { return m_writer.EndObject(n); }
    bool StartArray() { return m_writer.StartArray(); }
    bool EndArray(SizeType n) { return m_writer.EndArray(n); }

private:
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
};

// Passes the reader's events to the document and stops the reader once the nesting passes the
// limit, before it recurses any further.
class DepthLimitedHandler
{
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : m_document(document) {}
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* s, SizeType n, bool copy) { return m_document.RawNumber(s, n, copy); }
    bool String(const char* s, SizeType n, bool copy) { return m_document.String(s, n, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool Key(const char* s, SizeType n, bool copy) { return m_document.Key(s, n, copy); }
    // Closing a container gives its level back, so siblings do not add up: [[],[]] reaches depth
    // 2, not 3.
    bool EndObject(SizeType n) { --m_depth; return m_document.EndObject(n); }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(SizeType n) { --m_depth; return m_document.EndArray(n); }
    bool tooDeep() const { return m_bTooDeep; }

private:
    // Runs before the document sees the opening bracket. With 200 containers open the next one is
    // refused, and the false result makes the reader end the parse.
    bool enter()
    {
        if (m_depth == KVJsonEngine::kMaxNestingDepth) {
            m_bTooDeep = true;
            return false;
        }
        ++m_depth;
        return true;
    }

    rapidjson::Document& m_document;
    unsigned m_depth = 0;
    // The reader reports a refusal by the handler only as a general termination, so the actual
    // cause is kept here for the message.
    bool m_bTooDeep = false;
};

// parseRootInto spells the limit out in its message; changing the constant alone stops the build
// here.
static_assert(KVJsonEngine::kMaxNestingDepth == 200, "the refusal's log line names the limit");

// Fills a document through Populate, which keeps the document's own clean-up on failure.
struct DepthLimitedParse
{
    const char* text;
    rapidjson::ParseResult result;
    bool bTooDeep = false;

    // Populate calls this with the document as the event target. On true it takes the finished
    // root from the document's stack; on false the root is not assigned and the stack is cleared.
    bool operator()(rapidjson::Document& document)
    {
        DepthLimitedHandler handler(document);
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text);
        // The default flags make the reader go on to the end of the text, so anything but blanks
        // after the root is an error.
        result = reader.Parse(stream, handler);
        bTooDeep = handler.tooDeep();
        return !result.IsError();
    }
};
}  // namespace

// m_pool serves the values built through this engine, apart from the pool of a parsed document.
// Until a text is parsed the root is a null value.
KVJsonEngine::KVJsonEngine()
    : m_document(new rapidjson::Document()),
      m_pool(new rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>(kPoolChunk))
{
}

KVJsonEngine::~KVJsonEngine() {}

KVJsonEngine* KVJsonEngine::create()
{
    KVJsonEngine* engine = new KVJsonEngine();
    // The caller gets an autoreleased object and must retain it to keep it beyond the current
    // pool.
    engine->autorelease();
    return engine;
}

KVJsonEngine* KVJsonEngine::create(const char* text)
{
    if (!text) return NULL;
    KVJsonEngine* engine = new KVJsonEngine();
    // The pointers are compared, not the characters: an equal text at another address is parsed
    // anew. On a match the engine takes a share of the finished document and parses nothing.
    if (text == t_sharedText && t_sharedParse) {
        engine->m_shared = t_sharedParse;
        engine->autorelease();
        return engine;
    }
    if (!engine->parse(text)) {
        // Not yet autoreleased, so dropping the first reference destroys the engine at once.
        engine->release();
        return NULL;
    }
    engine->autorelease();
    return engine;
}

namespace {

// The rules of every parse: one object or array at the root, nothing after it, at most 200
// levels. Null on success, else the message callers log.
const char* parseRootInto(const char* text, rapidjson::Document& document)
{
    const char* p = text;
    while (isBlank(*p)) ++p;
    // Blank text and a scalar root are sorted out before the reader runs, so that each gets its
    // own message; "  12" ends at the next test.
    if (*p == '\0') return "Text only contains white space(s)";
    if (*p != '{' && *p != '[') return "Expect either an object or array at root";
    DepthLimitedParse parse{text, rapidjson::ParseResult(), false};
    document.Populate(parse);
    if (!parse.result.IsError()) return NULL;
    rapidjson::ParseErrorCode code = parse.result.Code();
    // A failed parse leaves a null root, on which the lookups find nothing.
    document.SetNull();
    // The depth flag is asked first because the reader's own code would only say that parsing was
    // terminated.
    return parse.bTooDeep ? "Nesting deeper than 200 levels."
           : code == rapidjson::kParseErrorDocumentRootNotSingular ? "Nothing should follow the root object or array."
                                                                    : rapidjson::GetParseError_En(code);
}

}  // namespace

// Null text is reported like blank text. On success *pMessage is set to null, so a caller can test
// either the result or the message.
bool KVJsonEngine::parseInto(const char* text, rapidjson::Document& document, const char** pMessage)
{
    const char* message = text ? parseRootInto(text, document) : "Text only contains white space(s)";
    if (pMessage) *pMessage = message;
    return !message;
}

KVJsonEngine::ParsedText::~ParsedText()
{
    // The document goes before the pool it allocated from.
    m_document.reset();
}

std::shared_ptr<KVJsonEngine::ParsedText> KVJsonEngine::ParsedText::parse(const char* text, const char** pMessage)
{
    std::shared_ptr<ParsedText> parsed(new ParsedText());
    // Null text counts as length 0 here and is refused by parseInto below, with its message.
    parsed->m_textLength = text ? strlen(text) : 0;
    parsed->m_pool.reset(
        new rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>(jsonDocumentChunk(parsed->m_textLength)));
    parsed->m_document.reset(new rapidjson::Document(parsed->m_pool.get()));
    // On failure the half-made object dies with its document and pool; the caller gets null and
    // the message.
    if (!parseInto(text, *parsed->m_document, pMessage)) return NULL;
    return parsed;
}

// Scopes nest: the outer offer is moved into this object and put back by the destructor, so scopes
// on a thread must end in the reverse order of their start.
KVJsonEngine::SharedParseScope::SharedParseScope(const char* text, std::shared_ptr<const ParsedText> parsed)
    : m_previousText(t_sharedText), m_previous(std::move(t_sharedParse))
{
    // Read before parsed is moved from on the next line. Without a document the text is cleared
    // too, so create parses normally and an outer offer is hidden meanwhile.
    t_sharedText = parsed ? text : NULL;
    t_sharedParse = std::move(parsed);
}

KVJsonEngine::SharedParseScope::~SharedParseScope()
{
    t_sharedText = m_previousText;
    t_sharedParse = std::move(m_previous);
}

// Prints an object or array without touching m_output, so a pointer handed out by
// getJsonNodeString stays valid. Other kinds give the empty text.
std::string KVJsonEngine::compactText(const Value& value)
{
    if (!value.IsObject() && !value.IsArray()) return std::string();
    rapidjson::StringBuffer buffer(NULL, kWriterCapacity);
    CompactHandler handler(buffer);
    value.Accept(handler);
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool KVJsonEngine::parse(const char* text)
{
    // The document's pool grows in chunks sized to the text: a small reply taking and giving
    // back 64 KB each time made the heap trim and regrow on every request.
    m_document.reset();
    // The old document had to go first, as its values live in the pool freed here. The text must
    // not be null: create checks that before it calls.
    m_documentPool.reset(new rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>(jsonDocumentChunk(strlen(text))));
    m_document.reset(new rapidjson::Document(m_documentPool.get()));
    const char* message = parseRootInto(text, *m_document);
    if (message) {
        cocos2d::CCLog("GetParseError %s\n", message);
        return false;
    }
    return true;
}

const Value& KVJsonEngine::getNullValue() { return s_null; }

const Value& KVJsonEngine::getRootJson() const
{
    // The borrowed document is read until getRootJsonForModify sets m_bOwnCopy; after that the
    // engine's own one is.
    return m_shared && !m_bOwnCopy ? m_shared->document() : *m_document;
}

Value& KVJsonEngine::getRootJsonForModify()
{
    if (m_shared && !m_bOwnCopy) {
        // Others read the shared document: this engine's changes go to a copy of its own. The
        // shared one stays held, so values read from it before stay valid.
        m_document.reset();
        m_documentPool.reset(
            new rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>(jsonDocumentChunk(m_shared->m_textLength)));
        m_document.reset(new rapidjson::Document(m_documentPool.get()));
        // A deep copy into this engine's pool. References taken from getRootJson earlier keep
        // showing the shared values and do not follow later changes.
        m_document->CopyFrom(m_shared->document(), *m_documentPool);
        m_bOwnCopy = true;
    }
    return *m_document;
}

// Returns the member itself even when it holds null, so a null result does not tell a missing
// member from a null one; checkObjectExist_json with a name does.
const Value& KVJsonEngine::getSubDictionary_json(const Value& root, const char* name)
{
    if (!name || !root.IsObject()) return s_null;
    Value::ConstMemberIterator it = root.FindMember(name);
    return it == root.MemberEnd() ? s_null : it->value;
}

Value& KVJsonEngine::getSubDictionary_jsonForModify(Value& root, const char* name)
{
    if (!name || !root.IsObject()) return scratchNull();
    Value::MemberIterator it = root.FindMember(name);
    // A missing member is not created: writing to the result then changes only the scratch value,
    // not root.
    return it == root.MemberEnd() ? scratchNull() : it->value;
}

const Value& KVJsonEngine::getSubDictionary_json(const Value& root, int index)
{
    const Value* element = findElement(root, index);
    return element ? *element : s_null;
}

bool KVJsonEngine::checkObjectExist_json(const Value& root) { return !root.IsNull(); }

bool KVJsonEngine::checkObjectExist_json(const Value& root, const char* name)
{
    // A member that holds null exists for this test, although the typed getters return their
    // default for it.
    return name && root.IsObject() && root.HasMember(name);
}

int KVJsonEngine::getIntValue_json(const Value& root, const char* name, int def)
{
    const Value* v = findMember(root, name);
    if (!v) return def;
    if (v->IsInt()) return v->GetInt();
    if (v->IsDouble()) {
        int out;
        // The fraction is cut off, so 3.9 gives 3. Going through float also rounds large values:
        // 16777217.0 gives 16777216. Out of int range, the default is returned.
        return floatToInt(toFloat(v->GetDouble()), out) ? out : def;
    }
    if (v->IsBool()) return v->GetBool() ? 1 : 0;
    if (v->IsString()) return textToInt(v->GetString());
    // Reached by objects, arrays and integers outside the int range, such as 3000000000, which is
    // neither IsInt nor IsDouble.
    return def;
}

// Writes *pOut only when it returns true, so a caller may preset a default there.
bool KVJsonEngine::getWholeNumber(const Value& value, long long* pOut)
{
    if (!pOut) return false;
    if (value.IsInt64()) {
        *pOut = value.GetInt64();
        return true;
    }
    // Integers up to LLONG_MAX were taken by the IsInt64 branch, so only larger ones arrive here
    // and are clamped.
    if (value.IsUint64()) {
        *pOut = LLONG_MAX;
        return true;
    }
    if (value.IsDouble()) {
        const double d = value.GetDouble();
        if (!std::isfinite(d)) return false;
        // Clamped before the cast: a double past the 64-bit range has no defined conversion.
        *pOut = d >= 9.2e18 ? LLONG_MAX : d <= -9.2e18 ? LLONG_MIN : (long long)d;
        return true;
    }
    if (!value.IsString()) return false;
    const char* szText = value.GetString();
    // One leading sign is allowed: "+15" gives 15, while "-", the empty text and "12a" are
    // refused.
    const char* p = szText + ((szText[0] == '-' || szText[0] == '+') ? 1 : 0);
    if (!*p) return false;
    for (; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    // A text with a NUL inside is not all digits.
    if ((SizeType)(p - szText) != value.GetStringLength()) return false;
    // strtoll clamps a text past the 64-bit range to its ends.
    *pOut = strtoll(szText, NULL, 10);
    return true;
}

float KVJsonEngine::getFloatValue_json(const Value& root, const char* name, float def)
{
    const Value* v = findMember(root, name);
    if (!v) return def;
    if (v->IsInt()) return (float)v->GetInt();
    if (v->IsDouble()) return toFloat(v->GetDouble());
    if (v->IsBool()) return v->GetBool() ? 1.0f : 0.0f;
    // Reads the leading number, so "1.5x" gives 1.5 and a text without one gives 0 rather than the
    // default.
    if (v->IsString()) return toFloat(strtod(v->GetString(), NULL));
    return def;
}

bool KVJsonEngine::getBooleanValue_json(const Value& root, const char* name, bool def)
{
    const Value* v = findMember(root, name);
    if (!v) return def;
    if (v->IsInt()) return v->GetInt() != 0;
    // Compared after narrowing, so a double too small for a float, such as 1e-50, counts as false.
    if (v->IsDouble()) return toFloat(v->GetDouble()) != 0.0f;
    if (v->IsBool()) return v->GetBool();
    if (v->IsString()) return true;
    return def;
}

// Integers and booleans are spelled out and doubles get two decimals, so 2.5 gives "2.50".
// Objects, arrays and missing members give the default.
std::string KVJsonEngine::getStringValue_json(const Value& root, const char* name, const char* def)
{
    const Value* v = findMember(root, name);
    char text[64];
    if (v && v->IsInt()) {
        snprintf(text, sizeof(text), "%d", v->GetInt());
        return text;
    }
    if (v && v->IsDouble()) {
        // Through float, as the server's numbers have always been read; at most 42 characters.
        snprintf(text, sizeof(text), "%0.2f", (double)toFloat(v->GetDouble()));
        return text;
    }
    if (v && v->IsBool()) return v->GetBool() ? "true" : "false";
    // Built with the stored length, so a text with a NUL inside is kept whole.
    if (v && v->IsString()) return std::string(v->GetString(), v->GetStringLength());
    // A std::string cannot be made from a null pointer, so a null default becomes the empty text.
    return def ? def : "";
}

// The pointer leads into the document and holds only as long as that value does. Unlike
// getStringValue_json it converts nothing: a number gives the default.
const char* KVJsonEngine::getCharValue_json(const Value& root, const char* name, const char* def)
{
    const Value* v = findMember(root, name);
    return v && v->IsString() ? v->GetString() : def;
}

int KVJsonEngine::getArrayCount_json(const Value& root, const char* name, int def)
{
    const Value* v = findMember(root, name);
    // An empty array gives 0, while a missing member or another kind gives the default.
    return v && v->IsArray() ? (int)v->Size() : def;
}

const char* KVJsonEngine::getStringValueFromArray_json(const Value& root, const char* name, int index,
                                                       const char* def)
{
    const Value* array = findMember(root, name);
    const Value* element = array ? findElement(*array, index) : NULL;
    // The default covers each way to fail: no such array, an index outside it, or an element that
    // is not a text.
    return element && element->IsString() ? element->GetString() : def;
}

const Value& KVJsonEngine::getDictionaryFromArray_json(const Value& root, const char* name, int index)
{
    const Value* array = findMember(root, name);
    const Value* element = array ? findElement(*array, index) : NULL;
    return element ? *element : s_null;
}

// The caller owns the returned value, but members added to it take their memory from this engine's
// pool, so it must not be used once the engine is gone.
std::unique_ptr<Value> KVJsonEngine::createEmptyObject() { return std::unique_ptr<Value>(new Value(rapidjson::kObjectType)); }

std::unique_ptr<Value> KVJsonEngine::createEmptyArray() { return std::unique_ptr<Value>(new Value(rapidjson::kArrayType)); }

// Moves value into target and leaves it null. The name is not copied and must outlive target; a
// name already present is not replaced but appended a second time. The result is target, for
// chaining; after a refusal it is the scratch null, which a further call in the chain refuses as
// well.
Value& KVJsonEngine::addMember(const char* name, Value& value, Value& target)
{
    if (!name || value.IsNull() || !target.IsObject() || &value == &target) return scratchNull();
    target.AddMember(rapidjson::StringRef(name), value, *m_pool);
    return target;
}

// The number is stored by value, so only the name has to stay alive.
Value& KVJsonEngine::addMember(const char* name, int number, Value& target)
{
    if (!name || !target.IsObject()) return scratchNull();
    target.AddMember(rapidjson::StringRef(name), Value(number), *m_pool);
    return target;
}

Value& KVJsonEngine::addMember(const char* name, const char* text, Value& target)
{
    if (!name || !text || !target.IsObject()) return scratchNull();
    // Neither name nor text is copied: the c_str() of a temporary string would dangle as soon as
    // the calling statement ends.
    target.AddMember(rapidjson::StringRef(name), Value(rapidjson::StringRef(text)), *m_pool);
    return target;
}

Value& KVJsonEngine::grownForOneMore(Value& array)
{
    // Doubling from 16 keeps the number of moves low for the long arrays of batch requests.
    if (array.Size() == array.Capacity()) {
        // Capacities run 0, 16, 32, 64, so pushing 40 elements into an empty array reserves three
        // times.
        array.Reserve(array.Capacity() == 0 ? kFirstArrayCapacity : array.Capacity() * 2, *m_pool);
    }
    return array;
}

Value& KVJsonEngine::pushBackInArray(Value& value, Value& target)
{
    if (value.IsNull() || !target.IsArray() || &value == &target) return scratchNull();
    // Room is made first, so PushBack does not have to grow the array by its own rule. The value
    // is moved and left null.
    grownForOneMore(target).PushBack(value, *m_pool);
    return target;
}

Value& KVJsonEngine::pushBackInArray(int number, Value& target)
{
    if (!target.IsArray()) return scratchNull();
    grownForOneMore(target).PushBack(Value(number), *m_pool);
    return target;
}

Value& KVJsonEngine::pushBackInArray(const char* text, Value& target)
{
    if (!text || !target.IsArray()) return scratchNull();
    // The element points at the caller's text, which must stay in place until the array has been
    // printed or dropped.
    grownForOneMore(target).PushBack(Value(rapidjson::StringRef(text)), *m_pool);
    return target;
}

const char* KVJsonEngine::getJsonNodeString(const Value& value)
{
    // The returned pointer belongs to m_output and holds until the next call on this engine.
    // Clearing first makes a value that is neither object nor array give the empty text, not the
    // previous result.
    m_output.clear();
    if (!value.IsObject() && !value.IsArray()) return m_output.c_str();
    rapidjson::StringBuffer buffer(NULL, kWriterCapacity);
    CompactHandler handler(buffer);
    value.Accept(handler);
    m_output.assign(buffer.GetString(), buffer.GetSize());
    return m_output.c_str();
}

}  // namespace KelvoHelper

#ifndef __KV_JSON_ENGINE_H__
#define __KV_JSON_ENGINE_H__

#include <memory>
#include <string>
#include <rapidjson/fwd.h>
#include "base/CCObject.h"

namespace KelvoHelper {

// The program's one JSON facility: a parsed or built document, lenient getters that coerce
// numbers, booleans and numeric texts, builders that reference names and texts without copying,
// and a compact writer. Getters never trip rapidjson's type checks: input of the wrong shape
// gives the getter's default or the shared null value.
class KVJsonEngine : public cocos2d::CCObject
{
public:
    // Nesting allowed in a parsed text: the reader, the writer and every walk over a tree recurse
    // once per level, so a deeper text is refused like one that does not parse.
    static const unsigned kMaxNestingDepth = 200;

    // Autoreleased; null for a null text or a text that does not parse (logged).
    static KVJsonEngine* create();
    static KVJsonEngine* create(const char* text);
    // The parse create() does, into the caller's document and without logging (the message of a
    // failure goes to *pMessage): for work off the main thread.
    static bool parseInto(const char* text, rapidjson::Document& document, const char** pMessage);
    // A text parsed once (on any thread) with create()'s rules, to be handed on with its text.
    class ParsedText
    {
    public:
        // Null when the text does not parse (the message goes to *pMessage, nothing is logged).
        static std::shared_ptr<ParsedText> parse(const char* text, const char** pMessage);
        ~ParsedText();
        const rapidjson::Document& document() const { return *m_document; }
        // For the one thread that holds it before it is handed on.
        rapidjson::Document& documentForModify() { return *m_document; }

    private:
        friend class KVJsonEngine;
        ParsedText() = default;
        size_t m_textLength = 0;
        std::unique_ptr<rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>> m_pool;
        std::unique_ptr<rapidjson::Document> m_document;
    };
    // While one lives on a thread, create() on that thread given exactly this text pointer shares
    // the parsed document instead of parsing the text again; an engine asked for its root to
    // modify takes a copy of its own first, so every other reader still sees the text's values.
    class SharedParseScope
    {
    public:
        SharedParseScope(const char* text, std::shared_ptr<const ParsedText> parsed);
        ~SharedParseScope();
        SharedParseScope(const SharedParseScope&) = delete;
        SharedParseScope& operator=(const SharedParseScope&) = delete;

    private:
        const char* m_previousText;
        std::shared_ptr<const ParsedText> m_previous;
    };

    // The text getJsonNodeString gives, on any thread; "" for a value that is no object or array.
    static std::string compactText(const rapidjson::Value& value);
    ~KVJsonEngine() override;

    // The process-wide null value; never modify it.
    static const rapidjson::Value& getNullValue();

    const rapidjson::Value& getRootJson() const;
    rapidjson::Value& getRootJsonForModify();

    static const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* name);
    // For modification; a refused lookup hands out a scratch null value, reset on every refusal.
    static rapidjson::Value& getSubDictionary_jsonForModify(rapidjson::Value& root, const char* name);
    static const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, int index);
    static bool checkObjectExist_json(const rapidjson::Value& root);
    // True for a member that exists, even with a null value.
    static bool checkObjectExist_json(const rapidjson::Value& root, const char* name);

    // Lenient getters: a null name, a root that is not an object, a missing or null member, and a
    // member of a type without a conversion all give the default.
    static int getIntValue_json(const rapidjson::Value& root, const char* name, int def = 0);
    static float getFloatValue_json(const rapidjson::Value& root, const char* name, float def = 0.0f);
    // Any text reads as true, "false" and "" included.
    static bool getBooleanValue_json(const rapidjson::Value& root, const char* name, bool def = false);
    // Doubles are written with "%0.2f".
    static std::string getStringValue_json(const rapidjson::Value& root, const char* name, const char* def = "");

    // A whole number wide enough to tell one an int cannot hold: a JSON integer (one above the
    // 64-bit range reads as LLONG_MAX), a finite number with its fraction dropped, or a decimal
    // text ("12", "-3"; nothing else in it). False, with *pOut unchanged, for anything else.
    static bool getWholeNumber(const rapidjson::Value& value, long long* pOut);

    // Getters without coercion: anything but the expected type gives the default.
    static const char* getCharValue_json(const rapidjson::Value& root, const char* name, const char* def = NULL);
    static int getArrayCount_json(const rapidjson::Value& root, const char* name, int def = 0);
    static const char* getStringValueFromArray_json(const rapidjson::Value& root, const char* name, int index,
                                                    const char* def = NULL);
    static const rapidjson::Value& getDictionaryFromArray_json(const rapidjson::Value& root, const char* name,
                                                               int index);

    // New empty values owned by the caller; adding one to a tree moves its content and leaves it null.
    static std::unique_ptr<rapidjson::Value> createEmptyObject();
    static std::unique_ptr<rapidjson::Value> createEmptyArray();

    // Builders return the target, or a null value when they refuse (the target is then unchanged).
    // Names and texts are referenced: they must outlive the writing of the tree.
    rapidjson::Value& addMember(const char* name, rapidjson::Value& value, rapidjson::Value& target);
    rapidjson::Value& addMember(const char* name, int number, rapidjson::Value& target);
    rapidjson::Value& addMember(const char* name, const char* text, rapidjson::Value& target);
    rapidjson::Value& pushBackInArray(rapidjson::Value& value, rapidjson::Value& target);
    rapidjson::Value& pushBackInArray(int number, rapidjson::Value& target);
    rapidjson::Value& pushBackInArray(const char* text, rapidjson::Value& target);

    // Compact JSON of an object or array; the empty text for anything else. Valid until the next
    // call on this engine.
    const char* getJsonNodeString(const rapidjson::Value& value);

private:
    KVJsonEngine();
    bool parse(const char* text);
    rapidjson::Value& grownForOneMore(rapidjson::Value& array);

    // A document parsed elsewhere that this engine reads until it is asked for a root to modify
    // (m_bOwnCopy: from then on m_document, a copy of it).
    std::shared_ptr<const ParsedText> m_shared;
    bool m_bOwnCopy = false;
    // Declared before the document, which allocates from it.
    std::unique_ptr<rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>> m_documentPool;
    std::unique_ptr<rapidjson::Document> m_document;
    std::unique_ptr<rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>> m_pool;
    std::string m_output;
};

}  // namespace KelvoHelper

#endif

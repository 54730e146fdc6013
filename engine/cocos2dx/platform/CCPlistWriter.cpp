/*
 * Turns a tree of engine objects into property-list XML in a caller's string, and separately
 * replaces a file's contents in one step. ccPlistWrite checks the root, writes the header and
 * hands the tree to a Writer, whose value() recurses through dict() and array() and sends leaf
 * text through scalar() and escaped(). A false at any level travels straight back up, and
 * ccPlistWrite then empties the string. ccWriteFileAtomically takes plain bytes and knows nothing
 * of XML, so a caller saving a list runs the two in that order.
 */
#include "platform/CCPlistWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCInteger.h"
#include "base/CCString.h"

NS_CC_BEGIN

namespace {

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes are not valid UTF-8.
size_t utf8SequenceLength(const unsigned char* p, const unsigned char* end)
{
    // Reads the first byte unchecked, so p must be below end.
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned int cp = 0;
    // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so they end in
    // the last branch together with stray continuation bytes. Example: E2 82 AC keeps 2 from the
    // lead byte, grows to 0x82, then 0x20AC, and gives 3.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text cut off inside
    // a character.
    if ((size_t)(end - p) < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates, and the two non-characters XML refuses.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
    return n;
}

// Only appends to the caller's string, so after a false the partial output is still there for
// ccPlistWrite to discard.
class Writer
{
public:
    explicit Writer(std::string& out) : m_out(out) {}

    // Containers are tested before the indent because dict() and array() write their own; every
    // scalar shares the one below. A null object fails each cast and ends in the log line and
    // false.
    bool value(CCObject* pObject, int depth)
    {
        if (CCDictionary* pDict = dynamic_cast<CCDictionary*>(pObject)) return dict(pDict, depth);
        if (CCArray* pArray = dynamic_cast<CCArray*>(pObject)) return array(pArray, depth);
        indent(depth);
        if (CCString* pString = dynamic_cast<CCString*>(pObject)) return scalar("string", pString->m_sString);
        char number[40];
        if (CCInteger* pInt = dynamic_cast<CCInteger*>(pObject)) {
            snprintf(number, sizeof(number), "%d", pInt->getValue());
            return scalar("integer", number);
        }
        if (CCFloat* pFloat = dynamic_cast<CCFloat*>(pObject)) {
            // Nine significant digits identify any 32-bit float, as 17 do any double below: 0.1f
            // is written as 0.100000001 and reads back as the same float.
            snprintf(number, sizeof(number), "%.9g", (double)pFloat->getValue());
            return scalar("real", number);
        }
        if (CCDouble* pDouble = dynamic_cast<CCDouble*>(pObject)) {
            snprintf(number, sizeof(number), "%.17g", pDouble->getValue());
            return scalar("real", number);
        }
        if (CCBool* pBool = dynamic_cast<CCBool*>(pObject)) {
            m_out += pBool->getValue() ? "<true/>\n" : "<false/>\n";
            return true;
        }
        CCLog("ccPlistWrite: an object of a class a property list cannot hold");
        return false;
    }

private:
    bool dict(CCDictionary* pDict, int depth)
    {
        indent(depth);
        if (pDict->count() == 0) {
            m_out += "<dict/>\n";
            return true;
        }
        m_out += "<dict>\n";
        for (CCDictElement* e = pDict->firstElement(); e; e = e->nextElement()) {
            indent(depth + 1);
            std::string key;
            // The key kind belongs to the dictionary as a whole, and it decides which getter is
            // used on its elements.
            if (pDict->m_eDictType == CCDictionary::kCCDictInt) {
                char text[32];
                snprintf(text, sizeof(text), "%ld", (long)e->getIntKey());
                key = text;
            } else {
                key = e->getStrKey();
            }
            // The key must go out first, since a property list pairs each key with the element
            // after it. The key's indent is written above, while value() adds its own.
            if (!scalar("key", key) || !value(e->getObject(), depth + 1)) return false;
        }
        indent(depth);
        m_out += "</dict>\n";
        return true;
    }

    bool array(CCArray* pArray, int depth)
    {
        indent(depth);
        if (pArray->count() == 0) {
            m_out += "<array/>\n";
            return true;
        }
        m_out += "<array>\n";
        CCObject* pObject = NULL;
        CCARRAY_FOREACH(pArray, pObject)
        {
            if (!value(pObject, depth + 1)) return false;
        }
        indent(depth);
        m_out += "</array>\n";
        return true;
    }

    // The caller has already indented. The tag is written as it stands, so it must be a plain
    // element name; only the text is escaped.
    bool scalar(const char* tag, const std::string& text)
    {
        m_out += '<';
        m_out += tag;
        m_out += '>';
        if (!escaped(text)) return false;
        m_out += "</";
        m_out += tag;
        m_out += ">\n";
        return true;
    }

    bool escaped(const std::string& text)
    {
        const unsigned char* p = (const unsigned char*)text.data();
        const unsigned char* end = p + text.size();
        while (p < end) {
            unsigned char c = *p;
            // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
            // allows. A zero byte inside the string is caught here too, because the loop runs by
            // size and not to a terminator.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                CCLog("ccPlistWrite: a text holds control character 0x%02x, which XML cannot carry", c);
                return false;
            }
            size_t n = utf8SequenceLength(p, end);
            if (n == 0) {
                CCLog("ccPlistWrite: a text is not valid UTF-8");
                return false;
            }
            // The characters compared are all ASCII, so n is 1 for them; a longer sequence reaches
            // the last branch and is copied whole.
            if (c == '&')
                m_out += "&amp;";
            else if (c == '<')
                m_out += "&lt;";
            else if (c == '>')
                m_out += "&gt;";
            else if (c == '\r')
                m_out += "&#13;";  // a raw one would be read back as a line feed
            else
                m_out.append((const char*)p, n);
            p += n;
        }
        return true;
    }

    void indent(int depth) { m_out.append((size_t)depth, '\t'); }

    std::string& m_out;
};

}  // namespace

// On false, out is always empty, whatever it held before the call.
bool ccPlistWrite(CCObject* pRoot, std::string& out)
{
    out.clear();
    if (!dynamic_cast<CCDictionary*>(pRoot) && !dynamic_cast<CCArray*>(pRoot)) {
        CCLog("ccPlistWrite: the root must be a dictionary or an array");
        return false;
    }
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    Writer writer(out);
    if (!writer.value(pRoot, 0)) {
        out.clear();
        return false;
    }
    out += "</plist>\n";
    return true;
}

bool ccWriteFileAtomically(const std::string& fullPath, const std::string& bytes)
{
    if (fullPath.empty()) {
        CCLog("ccWriteFileAtomically: no path");
        return false;
    }
    // Staying in the same directory keeps both names on one file system, which rename needs to
    // replace the target in one step.
    std::string temp = fullPath + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        CCLog("ccWriteFileAtomically: cannot create %s: %s", temp.c_str(), strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // write may take only part: if 4096 of 10000 bytes go out, the next call starts at 4096
        // and asks for 5904. Empty input skips the loop and yields an empty file.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += (size_t)n;
    }
    // Closed before the rename because close can still report a write error, and then the old file
    // must stay.
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp.c_str(), fullPath.c_str()) != 0) ok = false;
    if (!ok) {
        // Logged before unlink, which could overwrite errno.
        CCLog("ccWriteFileAtomically: cannot write %s: %s", fullPath.c_str(), strerror(errno));
        unlink(temp.c_str());
    }
    return ok;
}

NS_CC_END

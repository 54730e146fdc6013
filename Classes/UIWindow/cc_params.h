#ifndef __CC_PARAMS_H__
#define __CC_PARAMS_H__

#include <memory>
#include <string>
#include <vector>

// One typed value of a window argument list. The storage is private: each kind is read through
// its own getter, which answers the kind's default when the value holds another kind, so a
// reader that asks for the wrong type gets 0, false, 0.0 or no text instead of reinterpreted
// bytes. Values are never assigned after construction, so the shared zero value stays int 0.
class cc_objval
{
public:
    enum E_ObjType
    {
        E_OBJ_INVALID = 0,
        E_OBJ_BOOL = 1,
        E_OBJ_INT = 2,
        E_OBJ_FLOAT = 3,
        E_OBJ_STRING = 4,
    };

    cc_objval();
    explicit cc_objval(bool b);
    explicit cc_objval(int n);
    explicit cc_objval(float f);
    // A string value; a null text gives a string value with no text.
    explicit cc_objval(const char* sz);
    cc_objval(const cc_objval& other);
    cc_objval& operator=(const cc_objval&) = delete;
    ~cc_objval();

    // A zero-filled heap copy of length + 1 bytes, or null for null; free it with delete[].
    static char* strduplicate(const char* sz);

    // An invalid value takes the asked type with its default (false, -1, 0.0, no text); a value
    // that already has a type keeps it, whatever is asked.
    void assertTypeOrInvalid(E_ObjType eType);

    E_ObjType getType() const { return m_eType; }
    bool getBool() const { return m_eType == E_OBJ_BOOL ? m_value.b : false; }
    int getInt() const { return m_eType == E_OBJ_INT ? m_value.n : 0; }
    float getFloat() const { return m_eType == E_OBJ_FLOAT ? m_value.f : 0.0f; }
    // Null when the value holds no text or is not a string.
    const char* getString() const { return m_eType == E_OBJ_STRING ? m_value.sz : nullptr; }

private:
    void zero();

    E_ObjType m_eType;
    union U_Value
    {
        bool b;
        int n;
        float f;
        char* sz;
    } m_value;
};

// The ordered argument list of the window system, read by 1-based index. It owns its values.
class cc_params
{
public:
    cc_params() = default;
    // A deep copy, value by value.
    cc_params(const cc_params& other);
    cc_params& operator=(const cc_params& other);
    cc_params(cc_params&&) = default;
    cc_params& operator=(cc_params&&) = default;
    ~cc_params() = default;

    void push_back(const char* sz);
    void push_back(const std::string& str);
    void push_back(const cc_objval& val);
    void push_back(int n);
    void push_back(float f);
    // Doubles are stored as floats, the list's one floating type.
    void push_back(double d);
    void push_back(bool b);

    // The value at a 1-based index; index 0 or one beyond the count gives the shared zero value
    // (int 0), which no reader can change. Every slot holds a value: nothing appends an empty one.
    cc_objval* get_param(unsigned long index);
    static cc_objval* sharedZeroValue();

    void clear();
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }

    // A new copy of the list, or null for null.
    static std::unique_ptr<cc_params> create(const cc_params* src);

private:
    std::vector<std::unique_ptr<cc_objval>> m_values;
};

#endif

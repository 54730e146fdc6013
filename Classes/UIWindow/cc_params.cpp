/*
 * Holds the typed values that windows and events receive as arguments, and the ordered lists made
 * of them. A value is a type tag beside a union, and the tag decides which union member is copied,
 * read or freed. Strings are the one kind with heap memory, so each string value owns a duplicate
 * of its text. A list owns its values through pointers and copies them one by one, which keeps two
 * lists independent.
 */
#include "UIWindow/cc_params.h"

#include <cstring>

cc_objval::cc_objval() : m_eType(E_OBJ_INVALID) { zero(); }

cc_objval::cc_objval(bool b) : m_eType(E_OBJ_BOOL)
{
    zero();
    m_value.b = b;
}

cc_objval::cc_objval(int n) : m_eType(E_OBJ_INT)
{
    zero();
    m_value.n = n;
}

cc_objval::cc_objval(float f) : m_eType(E_OBJ_FLOAT)
{
    zero();
    m_value.f = f;
}

cc_objval::cc_objval(const char* sz) : m_eType(E_OBJ_STRING)
{
    zero();
    m_value.sz = strduplicate(sz);
}

// The text is duplicated rather than its pointer copied, because both destructors free their own.
cc_objval::cc_objval(const cc_objval& other) : m_eType(other.m_eType)
{
    zero();
    switch (m_eType) {
    case E_OBJ_BOOL: m_value.b = other.m_value.b; break;
    case E_OBJ_INT: m_value.n = other.m_value.n; break;
    case E_OBJ_FLOAT: m_value.f = other.m_value.f; break;
    case E_OBJ_STRING: m_value.sz = strduplicate(other.m_value.sz); break;
    default: break;
    }
}

cc_objval::~cc_objval()
{
    if (m_eType == E_OBJ_STRING) delete[] m_value.sz;
    zero();
    m_eType = E_OBJ_INVALID;
}

void cc_objval::zero() { std::memset(&m_value, 0, sizeof(m_value)); }

char* cc_objval::strduplicate(const char* sz)
{
    if (!sz) return nullptr;
    std::size_t len = std::strlen(sz);
    // The parentheses zero the buffer, so the extra byte ends the text: "abc" copies 3 bytes into
    // 4 and the last stays 0.
    char* copy = new char[len + 1]();
    std::memcpy(copy, sz, len);
    return copy;
}

void cc_objval::assertTypeOrInvalid(E_ObjType eType)
{
    if (m_eType != E_OBJ_INVALID) return;
    zero();
    switch (eType) {
    case E_OBJ_BOOL: m_value.b = false; break;
    case E_OBJ_INT: m_value.n = -1; break;
    case E_OBJ_FLOAT: m_value.f = 0.0f; break;
    case E_OBJ_STRING: m_value.sz = nullptr; break;
    default: return;
    }
    m_eType = eType;
}

cc_params::cc_params(const cc_params& other)
{
    m_values.reserve(other.m_values.size());
    for (const auto& v : other.m_values) m_values.push_back(std::make_unique<cc_objval>(*v));
}

cc_params& cc_params::operator=(const cc_params& other)
{
    if (this != &other) {
        // Copying first leaves this list unchanged if an allocation throws; the old values are
        // freed with the local copy.
        cc_params copy(other);
        m_values.swap(copy.m_values);
    }
    return *this;
}

void cc_params::push_back(const char* sz) { m_values.push_back(std::make_unique<cc_objval>(sz)); }
void cc_params::push_back(const std::string& str) { m_values.push_back(std::make_unique<cc_objval>(str.c_str())); }
void cc_params::push_back(const cc_objval& val) { m_values.push_back(std::make_unique<cc_objval>(val)); }
void cc_params::push_back(int n) { m_values.push_back(std::make_unique<cc_objval>(n)); }
void cc_params::push_back(float f) { m_values.push_back(std::make_unique<cc_objval>(f)); }
// The cast selects the float constructor; a plain double would be ambiguous between bool, int and
// float.
void cc_params::push_back(double d) { m_values.push_back(std::make_unique<cc_objval>((float)d)); }
void cc_params::push_back(bool b) { m_values.push_back(std::make_unique<cc_objval>(b)); }

cc_objval* cc_params::sharedZeroValue()
{
    // Lives until the process ends; int-typed, so assertTypeOrInvalid never changes it.
    static cc_objval s_zero(0);
    return &s_zero;
}

cc_objval* cc_params::get_param(unsigned long index)
{
    // With 3 values, indices 1 to 3 reach slots 0 to 2, while 0 and 4 give the zero value.
    if (index == 0 || index > m_values.size()) return sharedZeroValue();
    return m_values[index - 1].get();
}

void cc_params::clear() { m_values.clear(); }

std::unique_ptr<cc_params> cc_params::create(const cc_params* src)
{
    if (!src) return nullptr;
    return std::make_unique<cc_params>(*src);
}

/*
 * Boxes an int, bool, float or double in a reference-counted object so it can sit in containers
 * that hold CCObject pointers. The four classes share one shape: the constructor fixes the value,
 * no setter exists, and create and copyWithZone differ in who owns the new box.
 */
#ifndef __CC_INTEGER_H__
#define __CC_INTEGER_H__

#include "base/CCObject.h"

NS_CC_BEGIN

// Boxed values for the containers.
class CCInteger : public CCObject
{
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    int getValue() const { return m_nValue; }
    static CCInteger* create(int v)
    {
        CCInteger* pRet = new CCInteger(v);
        // Hands the constructor's one reference to the current pool, so a caller that keeps the
        // box past the end of the frame must retain it.
        pRet->autorelease();
        return pRet;
    }
    // The copy is not autoreleased: the caller owns its one reference and must release it.
    virtual CCObject* copyWithZone(CCZone*) { return new CCInteger(m_nValue); }

private:
    // isEqual is inherited and compares addresses, so two boxes that both hold 5 are unequal;
    // compare getValue() results instead.
    int m_nValue;
};

class CCBool : public CCObject
{
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    bool getValue() const { return m_bValue; }
    static CCBool* create(bool v)
    {
        CCBool* pRet = new CCBool(v);
        pRet->autorelease();
        return pRet;
    }
    virtual CCObject* copyWithZone(CCZone*) { return new CCBool(m_bValue); }

private:
    bool m_bValue;
};

class CCFloat : public CCObject
{
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    float getValue() const { return m_fValue; }
    static CCFloat* create(float v)
    {
        CCFloat* pRet = new CCFloat(v);
        pRet->autorelease();
        return pRet;
    }
    virtual CCObject* copyWithZone(CCZone*) { return new CCFloat(m_fValue); }

private:
    float m_fValue;
};

class CCDouble : public CCObject
{
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    double getValue() const { return m_dValue; }
    static CCDouble* create(double v)
    {
        CCDouble* pRet = new CCDouble(v);
        pRet->autorelease();
        return pRet;
    }
    virtual CCObject* copyWithZone(CCZone*) { return new CCDouble(m_dValue); }

private:
    double m_dValue;
};

NS_CC_END

#endif

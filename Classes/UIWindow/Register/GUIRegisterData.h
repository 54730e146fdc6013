#ifndef __GUI_REGISTER_DATA_H__
#define __GUI_REGISTER_DATA_H__

// STAND-IN (narrow): the hub's sign-in badge test only. The daily sign-in issue completes the
// class (its rows, the sign-in request and reply).
class CGUIRegisterData
{
public:
    // 1 when the player can still sign in in the current game day: no login-bonus record of the
    // month, no pickup in it yet, or the last pickup before today's 05:00:00; 0 otherwise.
    static int JudgeRegisterToday();

private:
    CGUIRegisterData() = delete;
};

#endif

#ifndef __GUI_CHAT_DATA_H__
#define __GUI_CHAT_DATA_H__

// STAND-IN: the chat data's send cool-down only, stepped by the session timer. The social
// windows' issue replaces this file with the chat data.
class CGuiChatData
{
public:
    static CGuiChatData* shared();
    static void purgeShared();

    // Starts the cool-down after a message was sent.
    void startCoolDown();
    bool isCoolingDown() const { return m_bCoolingDown; }
    float getCoolDownClock() const { return m_fClock; }
    // While a cool-down runs the frame time accumulates; at 15 s or more it ends and the clock
    // returns to 0.
    void updateChat(float dt);

private:
    CGuiChatData() = default;

    bool m_bCoolingDown = false;
    float m_fClock = 0.0f;
};

#endif

#ifndef __GUI_TEAM_LOCK_PROMPT_H__
#define __GUI_TEAM_LOCK_PROMPT_H__

class CUIWindow;

// The team windows' prompt when no further team may be added: the first level that allows one
// more team and that team's number, shown on the window's "UITextrue_Lock_team_Bg", which rises
// and hides. Nothing without the player's level row, or when no later level allows more teams.
void showTeamLockPrompt(CUIWindow& wnd);

#endif

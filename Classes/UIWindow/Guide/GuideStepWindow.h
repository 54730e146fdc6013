#ifndef __GUIDE_STEP_WINDOW_H__
#define __GUIDE_STEP_WINDOW_H__

// The window a guide step points at: steps 1 to 31 each name one window id; any other step
// gives -1. The one copy of this table: the guide controller and the guide lookups read it here.
int getUIIdRelatedWithStep(int nStep);

#endif

#ifndef __CC_EVENT_H__
#define __CC_EVENT_H__

// CCEvent is declared beside CCTouch, which always comes with it.
#include "touch/CCTouch.h"

#endif

#include "analytics/Analytics.h"

namespace Analytics {
namespace Account {

// STAND-IN: no analytics service on the desktop yet; the facade that reports replaces this file.
bool setLevel(const char* /*accountId*/, int /*level*/) { return false; }

}  // namespace Account
}  // namespace Analytics

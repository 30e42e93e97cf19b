#include "platform/dialog.h"

#include <algorithm>

namespace corvant::platform {

ScreenPoint CentredOnScreen(const ScreenRect& window, long screenWidth, long screenHeight) {
  return {(screenWidth - window.width()) / 2, (screenHeight - window.height()) / 2};
}

ScreenPoint CentredOverParent(const ScreenRect& window, const ScreenRect& parentClient, const ScreenRect& desktop) {
  ScreenPoint at{parentClient.left + (parentClient.width() - window.width()) / 2,
                 parentClient.top + (parentClient.height() - window.height()) / 2};
  if (at.y + window.height() > desktop.bottom) at.y = desktop.bottom - window.height();
  if (at.x + window.width() > desktop.right) at.x = desktop.right - window.width();
  at.x = std::max(at.x, 0L);
  at.y = std::max(at.y, 0L);
  return at;
}

}  // namespace corvant::platform

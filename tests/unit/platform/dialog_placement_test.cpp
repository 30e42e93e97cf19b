// Where the setup and prompt dialogs are placed: centred over the owner's client area, but
// always whole on the desktop, or in the middle of the screen without an owner.
#include <gtest/gtest.h>

#include "platform/dialog.h"

namespace corvant::platform {
namespace {

TEST(DialogPlacement, CentresOverTheOwnerAndStaysOnTheDesktop) {
  const ScreenRect desktop{0, 0, 1024, 768};
  const ScreenRect dialog{0, 0, 300, 200};  // only its size counts
  struct Case {
    const char* what;
    ScreenRect client;
    ScreenPoint at;
  };
  const Case cases[] = {
      {"centred", {100, 100, 700, 500}, {250, 200}},
      {"owner near the bottom right: moved up and left", {800, 600, 1100, 900}, {724, 568}},
      {"owner above and left of the screen: never below 0", {-500, -400, -100, -100}, {0, 0}},
      {"owner smaller than the dialog", {500, 300, 520, 320}, {360, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CentredOverParent(dialog, c.client, desktop), c.at);
  }
  EXPECT_EQ(CentredOnScreen({10, 10, 310, 210}, 1024, 768), (ScreenPoint{362, 284}));
}

}  // namespace
}  // namespace corvant::platform

// The module's own file name and the millisecond clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/module.h"

namespace corvant::platform {
namespace {

TEST(Module, FileNameIsThisProgram) {
  const std::string path = ModuleFileName();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.find("unit_platform"), std::string::npos) << path;
  EXPECT_EQ(ModuleBaseNameUpper(), "UNIT_PLATFORM");
}

TEST(Clock, SleepAdvancesTheTickCount) {
  const std::uint32_t before = TickCount();
  SleepMilliseconds(15);
  EXPECT_GE(static_cast<std::uint32_t>(TickCount() - before), 15u);  // wraps like the 32-bit counter
}

}  // namespace
}  // namespace corvant::platform

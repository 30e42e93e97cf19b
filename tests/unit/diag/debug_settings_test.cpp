// Debug settings from QNWODBC.INI and the trace writers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "diag/debug_settings.h"
#include "diag/trace.h"

#include <unistd.h>

namespace corvant {
namespace {

namespace fs = std::filesystem;

class DebugSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("corv_debug_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                                        std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  DebugSettings Read(const std::string& text, const std::string& name = "QNWODBC.INI") {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return ReadDebugSettings(dir_.string());
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

TEST_F(DebugSettingsTest, MissingFileGivesDefaults) {
  const DebugSettings s = ReadDebugSettings(dir_.string());
  EXPECT_TRUE(s.outputTo.empty());
  EXPECT_FALSE(s.debug || s.trace || s.brief);
  for (std::size_t i = 0; i < kTraceCategoryCount; ++i) EXPECT_FALSE(s.categories[i]) << i;
  // FilterTable is the switch whose default is on; the others start off.
  EXPECT_TRUE(s.FilterTable());
  EXPECT_FALSE(s.fileCloseOnExecuteInFile);
  EXPECT_TRUE(s.FileCloseOnExecute());  // on after the first connect whatever the file says
}

TEST_F(DebugSettingsTest, SwitchValues) {
  struct Case { const char* value; bool on; };
  // Only "1" and "yes" in any case switch a key on. With three characters read, "Yes please"
  // counts as "Yes", while "True" and "on" do not count.
  const Case cases[] = {{"1", true}, {"yes", true}, {"YES", true}, {"Yes please", true},  // three characters read
                        {"0", false}, {"No", false}, {"True", false}, {"on", false}, {"", false}};
  for (const Case& c : cases) {
    const DebugSettings s = Read(std::string("[Debug]\nConnect=") + c.value + "\n");
    EXPECT_EQ(s.On(TraceCategory::Connect), c.on) << c.value;
  }
  // Values that are not switches leave the default, which is on for FilterTable.
  EXPECT_TRUE(Read("[Setting]\nFilterTable=True\n").FilterTable());
  // Section and key names match in any case, and an explicit "no" does override the default.
  EXPECT_FALSE(Read("[setting]\nfiltertable=no\n").FilterTable());
}

TEST_F(DebugSettingsTest, EveryCategoryHasItsKey) {
  std::string text = "[Debug]\n";
  // The keys come from TraceCategoryKey itself, so a category added to the enumeration is covered
  // without a change here.
  for (std::size_t i = 0; i < kTraceCategoryCount; ++i) text += std::string(TraceCategoryKey(static_cast<TraceCategory>(i))) + "=1\n";
  const DebugSettings s = Read(text, "qnwodbc.ini");  // the file name matches without regard to case
  for (std::size_t i = 0; i < kTraceCategoryCount; ++i) EXPECT_TRUE(s.categories[i]) << TraceCategoryKey(static_cast<TraceCategory>(i));
  EXPECT_STREQ(TraceCategoryKey(TraceCategory::Api), "API");
  EXPECT_STREQ(TraceCategoryKey(TraceCategory::Sort), "Sort");
}

TEST_F(DebugSettingsTest, BriefKeepsEveryCategoryOff) {
  // Brief wins over the category keys, although both are set in the same section.
  const DebugSettings s = Read("[Debug]\nBrief=Yes\nAPI=Yes\nConnect=1\n");
  EXPECT_TRUE(s.brief);
  EXPECT_FALSE(s.On(TraceCategory::Api));
  EXPECT_FALSE(s.On(TraceCategory::Connect));
}

TEST_F(DebugSettingsTest, OutputToKeepsAtMost127Characters) {
  // The path is 201 characters long; the slash and the first 126 letters are kept.
  const std::string longPath = "/" + std::string(200, 'p');
  EXPECT_EQ(Read("[Debug]\nOutputTo=" + longPath + "\n").outputTo, longPath.substr(0, 127));
}

TEST_F(DebugSettingsTest, FileWritesAppendOneTextAtATime) {
  DebugSettings s;
  s.outputTo = (dir_ / "trace.txt").string();
  // The second write must add to the first, with no separator or line end of its own.
  TraceWriteTo(s, "\r\n{SQLAllocStmt ");
  TraceWriteTo(s, " }");
  EXPECT_EQ(Slurp(s.outputTo), "\r\n{SQLAllocStmt  }");
}

TEST_F(DebugSettingsTest, TraceFileInAMissingDirectoryWritesNothing) {
  DebugSettings s;
  // The writer neither creates the directory nor reports an error, so a wrong OutputTo costs the
  // trace but not the call being traced.
  s.outputTo = (dir_ / "none" / "trace.txt").string();
  TraceWriteTo(s, "text");
  EXPECT_FALSE(fs::exists(dir_ / "none"));
}

TEST_F(DebugSettingsTest, DebugMarksGoToTheDebuggerAndTextsToTheFile) {
  DebugSettings s;
  s.outputTo = (dir_ / "trace.txt").string();
  s.debug = true;
  ::testing::internal::CaptureStderr();
  // The mark is caught on stderr, while the text itself goes to the file.
  TraceWriteDebugTo(s, "event");
  const std::string debugger = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(debugger, "\r\n******** ");
  EXPECT_EQ(Slurp(s.outputTo), "event");
  s.debug = false;
  // With debug off the call writes nothing, so the file still holds only the first text.
  TraceWriteDebugTo(s, "more");
  EXPECT_EQ(Slurp(s.outputTo), "event");
}

// The process's settings come from CORVANT_CONFIG_DIR once; each test runs in its own process.
TEST_F(DebugSettingsTest, ProcessSettingsComeFromTheConfigurationDirectory) {
  const fs::path trace = dir_ / "out.txt";
  std::ofstream(dir_ / "QnwOdbc.Ini") << "[Debug]\nOutputTo=" << trace.string() << "\nTrace=1\nAPI=1\n";
  // Must be set before the first use of Trace(), because the settings are loaded once and then
  // kept.
  setenv("CORVANT_CONFIG_DIR", dir_.c_str(), 1);
  EXPECT_TRUE(Trace().On(TraceCategory::Api));
  EXPECT_FALSE(Trace().On(TraceCategory::Connect));
  // The calls below write one unbroken line: a null text as "NULL Pointer", 0x2a as "002A",
  // 0x0001abcd in two halves as "0001:ABCD", "!" because Trace=1, and 1.5 with six decimals.
  TraceWrite(static_cast<const char*>(nullptr));
  TraceHex16(0x2a);
  TraceHex32(0x0001abcd);
  TraceWriteIfTrace("!");
  TraceFloat(1.5);
  EXPECT_EQ(Slurp(trace), "NULL Pointer002A0001:ABCD!1.500000");
  // Read once: later changes to the file are not seen.
  std::ofstream(dir_ / "QnwOdbc.Ini") << "[Debug]\nAPI=0\n";
  // Even an explicit load keeps the first settings, so API stays on although the file now says 0.
  LoadDebugSettings();
  EXPECT_TRUE(Trace().On(TraceCategory::Api));
  unsetenv("CORVANT_CONFIG_DIR");
}

}  // namespace
}  // namespace corvant

// Connection strings: keys, quoting, repeats, limits, the out string and the trace form.
#include "connect/connection_string.h"

#include <gtest/gtest.h>

#include <string>

namespace corvant {
namespace {

// Each row gives one input and the values expected under five keys. An empty string stands both
// for a key that is absent and for one given without a value, because a lookup of either compares
// equal to "".
struct ParseCase {
  const char* text;
  const char* dsn;
  const char* uid;
  const char* pwd;
  const char* dir;
  const char* driver;
};

// A text before the first semicolon that has no equals sign is taken as the DSN, so
// "MyCompany;UID=u" reads like "DSN=MyCompany;UID=u". Keywords match in any case, unknown keys are
// skipped together with their braced value, and the last of a repeated key wins.
TEST(ConnectionString, ParsesKeysAsTheStandardFormDefinesThem) {
  const ParseCase cases[] = {
      {"DSN=demo;UID=manager;PWD=", "demo", "manager", "", "", ""},
      {"dsn=demo;uid=bob;pwd=x", "demo", "bob", "x", "", ""},
      {"MyCompany", "MyCompany", "", "", "", ""},
      {"MyCompany;UID=u", "MyCompany", "u", "", "", ""},
      // A keyword inside a value is part of the value.
      {"DSN=d;PWD=abcDIR=/tmp/evil", "d", "", "abcDIR=/tmp/evil", "", ""},
      {"DSN=d;PWD={ab;DIR=/tmp/evil};UID=u", "d", "u", "ab;DIR=/tmp/evil", "", ""},
      {"DSN=d;PWD={a}}b}", "d", "", "a}b", "", ""},
      // An unclosed brace takes the rest, so nothing after it becomes a key.
      {"DSN=d;PWD={ab;DIR=/x", "d", "", "ab;DIR=/x", "", ""},
      {"DRIVER={/opt/lib/libcorvantodbc.so};DIR=/data/co", "", "", "", "/data/co", "/opt/lib/libcorvantodbc.so"},
      {"DSN=first;DSN=second", "second", "", "", "", ""},
      // Blanks around keywords go; a value keeps its own.
      {" DSN = d ; UID=u;;", " d ", "u", "", "", ""},
      {"DSN=d;Unknown={x;UID=y};UID=u", "d", "u", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ConnectionString parsed = ParseConnectionString(c.text);
    // All five keys are checked for every row, so a value that spills into another key fails too.
    // If the semicolon inside PWD={ab;DIR=/tmp/evil} ended the value, the password would be right
    // up to "ab" and DIR would hold the path.
    EXPECT_EQ(parsed.Value(ConnKey::Dsn), c.dsn);
    EXPECT_EQ(parsed.Value(ConnKey::Uid), c.uid);
    EXPECT_EQ(parsed.Value(ConnKey::Pwd), c.pwd);
    EXPECT_EQ(parsed.Value(ConnKey::Dir), c.dir);
    EXPECT_EQ(parsed.Value(ConnKey::Driver), c.driver);
  }
}

TEST(ConnectionString, StopsAtTheFirstNul) {
  // The length has to be passed, since a view built from the bare literal would itself end at the
  // NUL and prove nothing. 17 covers "DSN=d", the NUL, "UID=hidden" and the literal's own
  // terminator.
  const std::string_view text("DSN=d\0UID=hidden", 17);
  EXPECT_EQ(ParseConnectionString(text).Value(ConnKey::Uid), "");
  EXPECT_EQ(WithoutPassword(std::string_view("DSN=d\0PWD=x", 12)), "DSN=d");
}

// The flag needs a Driver and no DSN: it is false with both keys and with a DSN alone.
TEST(ConnectionString, ReadsReportValuesAndTheDriverOnlyFlag) {
  const auto parsed = ParseConnectionString("Driver={Corvant};DIR=/d;UFID=7;AgedDate=20000;BFCFDATE=1;PYMTDATE=2");
  EXPECT_TRUE(parsed.driverOnly);
  EXPECT_EQ(parsed.Value(ConnKey::Ufid), "7");
  EXPECT_EQ(parsed.Value(ConnKey::AgedDate), "20000");
  EXPECT_EQ(parsed.Value(ConnKey::BfcfDate), "1");
  EXPECT_EQ(parsed.Value(ConnKey::PymtDate), "2");
  EXPECT_FALSE(ParseConnectionString("Driver={Corvant};DSN=x").driverOnly);
  EXPECT_FALSE(ParseConnectionString("DSN=x").driverOnly);
}

// The cut drops the last 41 of 300 characters but not the parser's place in the text, so the UID
// after the long value is still found.
TEST(ConnectionString, CutsValuesAt259Characters) {
  const std::string longDir(300, 'a');
  const auto parsed = ParseConnectionString("DIR=" + longDir + ";UID=u");
  EXPECT_EQ(parsed.Value(ConnKey::Dir), std::string(259, 'a'));
  EXPECT_EQ(parsed.Value(ConnKey::Uid), "u");
}

TEST(ConnectionString, OutStringAlwaysHoldsUidAndPwdAndParsesBack) {
  EXPECT_EQ(BuildOutString(ParseConnectionString("DSN=demo;UID=manager;PWD=")), "DSN=demo;UID=manager;PWD=;");
  EXPECT_EQ(BuildOutString(ParseConnectionString("DSN=demo")), "DSN=demo;UID=;PWD=;");

  // The braced password reads as "p}w;DIR=/q", since the doubled brace stands for one and the DIR
  // in it is no key. The output follows a fixed key order whatever the input's, and doubles the
  // brace again.
  const auto parsed = ParseConnectionString("PYMTDATE=3;DRIVER={x;y};DSN=d;PWD={p}}w;DIR=/q};DIR=/data;UFID=2");
  const std::string out = BuildOutString(parsed);
  EXPECT_EQ(out, "Driver={x;y};DSN=d;UID=;PWD={p}}w;DIR=/q};DIR=/data;UFID=2;PYMTDATE=3;");
  const auto again = ParseConnectionString(out);
  // UID was not given but is written as "UID=;", and the values must still compare equal after the
  // second parse.
  EXPECT_EQ(again.values, parsed.values);
}

// A value given in braces comes back in braces, so that the Driver Manager, which reads the
// out string again on a reconnect, takes a path with blanks whole.
TEST(ConnectionString, OutStringKeepsTheBracesAValueWasGivenIn) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"DRIVER={/opt/x/libcorvantodbc.so};DIR=/c;UID=m", "Driver={/opt/x/libcorvantodbc.so};UID=m;PWD=;DIR=/c;"},
      {"DRIVER={/my drivers/lib.so};DIR={/my co};UID=m", "Driver={/my drivers/lib.so};UID=m;PWD=;DIR={/my co};"},
      {"DRIVER=Corvant;DIR=/c", "Driver=Corvant;UID=;PWD=;DIR=/c;"},
      // The last occurrence decides, braces included.
      {"DRIVER={a};DRIVER=b", "Driver=b;UID=;PWD=;"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildOutString(ParseConnectionString(c.in)), c.out) << c.in;
}

// Only the value goes, along with its braces and blanks, while the keyword stays as typed. Every
// PWD is emptied, though parsing would use just the last one. After an unclosed brace the whole
// rest is dropped, because all of it belongs to the password, but "PWD=x" inside a UID value
// stays.
TEST(ConnectionString, TraceFormLeavesEveryPasswordOut) {
  EXPECT_EQ(WithoutPassword("DSN=d;PWD=secret;UID=u"), "DSN=d;PWD=;UID=u");
  EXPECT_EQ(WithoutPassword("DSN=d;pwd={se;cr}}et};UID=u;PWD=again"), "DSN=d;pwd=;UID=u;PWD=");
  EXPECT_EQ(WithoutPassword("PWD=secret"), "PWD=");
  EXPECT_EQ(WithoutPassword("DSN=d;UID=PWD=x"), "DSN=d;UID=PWD=x");
  EXPECT_EQ(WithoutPassword("DSN=d;PWD={unclosed;secret"), "DSN=d;PWD=");
  EXPECT_EQ(WithoutPassword("DSN=d; PWD = x ;UID=u"), "DSN=d; PWD =;UID=u");
}

}  // namespace
}  // namespace corvant

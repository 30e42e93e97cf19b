// CopyOutString and GlobalArray: the buffer rules every returned string and list follows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "conversion/conversion_odbc.h"
#include "driver/copy_out.h"
#include "driver/global_array.h"

namespace corvant {
namespace {

TEST(CopyOutString, CutsTrailingBlanksTruncatesAndReportsTheFullLength) {
  struct Case {
    const char* source;
    long long sourceLength;
    long long size;
    int result;
    const char* copied;
    short lengthOut;
  };
  const Case cases[] = {
      {"abc  ", SQL_NTS, 3, 1, "ab", 3},
      {"abc  ", SQL_NTS, 10, 0, "abc", 3},
      {"abc  ", SQL_NTS, 4, 0, "abc", 3},
      {"abcdef", 3, 10, 0, "abc", 3},        // explicit length
      {"ab\0cd", 5, 10, 0, "ab", 2},         // cut at the first NUL
      {"   ", SQL_NTS, 10, 0, "", 0},  // all blanks
      {"abc", SQL_NTS, 1, 1, "", 3},  // room for the NUL only
  };
  for (const Case& c : cases) {
    // Guard bytes after the buffer catch any write past its size.
    char buffer[16];
    std::memset(buffer, 0x7F, sizeof buffer);
    short lengthOut = -1;
    EXPECT_EQ(CopyOutString(buffer, c.size, &lengthOut, c.source, c.sourceLength), c.result) << c.source;
    EXPECT_STREQ(buffer, c.copied) << c.source;
    EXPECT_EQ(lengthOut, c.lengthOut) << c.source;
    for (long long i = c.size; i < static_cast<long long>(sizeof buffer); ++i) EXPECT_EQ(buffer[i], 0x7F) << c.source;
  }
}

TEST(CopyOutString, NullDestinationOrZeroSizeWritesNothing) {
  short lengthOut = 99;
  EXPECT_EQ(CopyOutString(static_cast<char*>(nullptr), 10, &lengthOut, "abc", SQL_NTS), 0);
  EXPECT_EQ(lengthOut, 99);
  char buffer[4] = {'z', 'z', 'z', 'z'};
  EXPECT_EQ(CopyOutString(buffer, 0, &lengthOut, "abc", SQL_NTS), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(lengthOut, 99);
  EXPECT_EQ(CopyOutString(buffer, 4, static_cast<short*>(nullptr), "abc", SQL_NTS), 0);
  EXPECT_STREQ(buffer, "abc");
}

TEST(GlobalArray, GrowsExactlyWithZeroedElementsAndKeepsContents) {
  struct Item {
    int a;
    double b;
  };
  GlobalArray<Item> list;
  // Asking for no elements succeeds without allocating.
  EXPECT_TRUE(list.EnsureCapacity(0));
  EXPECT_FALSE(list.allocated());
  ASSERT_TRUE(list.EnsureCapacity(1));
  list[0] = {7, 1.5};
  // Growing from 1 to 3 keeps element 0 and zeroes the new elements.
  ASSERT_TRUE(list.EnsureCapacity(3));
  EXPECT_EQ(list.capacity(), 3u);
  EXPECT_EQ(list[0].a, 7);
  EXPECT_EQ(list[2].a, 0);
  EXPECT_EQ(list[2].b, 0.0);
  ASSERT_TRUE(list.EnsureCapacity(2));  // already large enough: no change
  EXPECT_EQ(list.capacity(), 3u);
  // The count is the caller's to set and separate from the capacity; Release clears both.
  list.count = 3;
  list.Release();
  EXPECT_EQ(list.capacity(), 0u);
  EXPECT_EQ(list.count, 0);
}

}  // namespace
}  // namespace corvant

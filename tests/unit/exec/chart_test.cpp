// The chart tables: CAT_TITLE's nine rows per chart, deleted charts skipped, and CATEGORY
// reading the layout lines of every chart's layout file one file after another.
#include <fstream>

#include "exec_fixture.h"

namespace corvant::exec_test {
namespace {

class ChartTest : public ExecTest {
 protected:
  void SetUp() override {
    company.Append("CHART_LIST").Text("NAME", "Chart one");
    company.Append("CHART_LIST").Text("NAME", "@@DELETED-CHART@@");
    company.Append("CHART_LIST").Text("NAME", "Chart three");
    Open();
    Layout(1, {1, 81});
    Layout(2, {1});  // a deleted chart's layout is never read
    Layout(3, {5});
  }
  // A layout file of 720 lines of 96 bytes, the given lines with both their code texts.
  void Layout(int chart, std::initializer_list<int> lines) {
    std::vector<char> bytes(720 * 96, 0);
    for (int line : lines) {
      char* record = bytes.data() + (line - 1) * 96;
      std::memcpy(record + 61, "1000", 4);
      std::memcpy(record + 70, "1999", 4);
    }
    std::ofstream(CompanyDir() / (std::to_string(chart) + ".COA"), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(ChartTest, TitlesGiveNineRowsPerLiveChart) {
  EXPECT_EQ(Run("SELECT COUNT(*) FROM CAT_TITLE"), (Rows{{"18"}}));
  const Rows rows = Run("SELECT CHART, CATEGORY FROM CAT_TITLE");
  ASSERT_EQ(rows.size(), 18u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(rows[8], (std::vector<std::string>{"1", "9"}));
  EXPECT_EQ(rows[9], (std::vector<std::string>{"3", "1"}));
}

TEST_F(ChartTest, CategoryReadsTheLayoutOfEveryLiveChart) {
  EXPECT_EQ(Run("SELECT COUNT(*) FROM CATEGORY"), (Rows{{"3"}}));
}

TEST_F(ChartTest, EachTitleOwnsEightyLinesOfItsChart) {
  auto link = [](PreparedStatement& s) {
    s.tables[1].linkKind = 21;
    s.tables[1].joinPartner = 0;
  };
  EXPECT_EQ(Run("SELECT T.CHART, T.CATEGORY FROM CAT_TITLE T, CATEGORY C", {}, link),
            (Rows{{"1", "1"}, {"1", "2"}, {"3", "1"}}));
  for (std::size_t id = 0; id < kFileTableSize; ++id) EXPECT_EQ(connection.files[id].open_count(), 0) << id;
}

}  // namespace
}  // namespace corvant::exec_test

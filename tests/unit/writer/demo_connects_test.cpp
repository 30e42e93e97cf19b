// The driver's connect sequence accepts what the writer leaves: the required files, the data
// version, the logon of a named user and the rights from the user file.
#include "company_writer/company_builder.h"
#include "company_writer/demo_company.h"
#include "connect/internal_connect.h"
#include "connect/logon.h"
#include "writer_test_support.h"

namespace corvant {
namespace {
using namespace writer_test;

// An installation without data sources, drivers or application settings.
class NoSettings : public SettingsSource {
 public:
  std::string DataSourceValue(std::string_view, std::string_view) const override { return {}; }
  std::string DriverValue(std::string_view, std::string_view) const override { return {}; }
  std::vector<std::string> DriverSections() const override { return {}; }
  std::string AppString(std::string_view, std::string_view, std::string_view, std::string_view defaultValue,
                        std::size_t) const override {
    return std::string(defaultValue);
  }
  int AppInt(std::string_view, std::string_view, std::string_view, int defaultValue) const override { return defaultValue; }
  std::string DriverModulePath() const override { return {}; }
};

TEST(DemoConnects, NamedUsersLogOnWithTheirRights) {
  ScratchDir scratch;
  CompanyBuilder company;
  BuildDemoCompany(company);
  company.Write(scratch / "demo");
  const std::string path = (scratch / "demo").string();
  NoSettings settings;
  struct Case { const char* user; bool salesLedger; };
  for (const Case& c : {Case{"MANAGER", true}, Case{"alice", true}, Case{"BOB", false}}) {
    Connection connection;
    ConnectArgs args;
    args.userName = c.user;
    args.password = "";
    args.dataPath = path;
    ASSERT_NO_THROW(InternalConnect(connection, args, settings)) << c.user;
    EXPECT_TRUE(connection.connected) << c.user;
    EXPECT_EQ(CheckTableRights(connection, 11), c.salesLedger) << c.user;
    EXPECT_TRUE(CheckTableRights(connection, 41)) << c.user;
  }
  Connection stranger;
  ConnectArgs args;
  args.userName = "MALLORY";
  args.dataPath = path;
  EXPECT_ANY_THROW(InternalConnect(stranger, args, settings));
}

}  // namespace
}  // namespace corvant

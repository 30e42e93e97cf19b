/*
 * Builds the list of findings about one company directory. CheckCompany makes a Checker, whose
 * CompanyFiles member first looks up the paths and sizes of the registry's files; the checks then
 * ask that snapshot whether a file is there and how many records it holds, and open a file only
 * for its contents. Run ends early only when the directory does not exist; otherwise the checks go
 * on after a fault, each appending lines to the shared findings_. Users collects the names that
 * have a password and hands them to Cipher, which judges the cipher key by whether anyone needs
 * it.
 */
#include "check/company_check.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/directory_names.h"
#include "catalog/file_registry.h"
#include "check/index_check.h"
#include "connect/logon.h"
#include "connect/logon_cipher.h"
#include "connect/settings_source.h"
#include "files/record_field.h"
#include "platform/file_system.h"
#include "sql/plan_tables.h"

namespace corvant {
namespace {

// Hexadecimal 11 is 17, the major number that the messages print in decimal.
constexpr std::uint8_t kVersionMajor = 0x11;

std::string Plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The bytes of a file's start, as many as it has up to `count`.
std::vector<std::byte> ReadHead(const std::string& path, std::size_t count) {
  std::vector<std::byte> bytes(count);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // A read that reaches the end of the file too soon fails the stream, and gcount then tells how
  // many bytes arrived. A file that cannot be opened gives an empty vector, so callers must test
  // the size before they use the bytes.
  bytes.resize(in ? count : static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Removes blanks at the end only. A text of nothing but blanks becomes empty, which Users takes as
// a record without a user.
std::string WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// The company directory as the driver sees it: every registry file's path (found without
// regard to case) and size.
class CompanyFiles {
 public:
  // The path is kept for each registry entry that has a file, the size only where it could be
  // read. An entry in sizes_ is therefore the sign that the file is present.
  explicit CompanyFiles(const std::string& directory) : names_(directory) {
    for (const FileRegistryEntry& entry : FileRegistry()) {
      if (!entry.HasFile()) continue;
      const std::string path = platform::JoinPath(directory, names_.Resolve(entry.name));
      // With an error_code, file_size reports a missing file through it instead of throwing, so
      // one absent file does not end the whole check.
      std::error_code error;
      const auto size = std::filesystem::file_size(path, error);
      if (!error) sizes_[entry.id] = size;
      paths_[entry.id] = path;
    }
  }
  bool Present(std::uint16_t id) const { return sizes_.contains(id); }
  std::uint64_t Size(std::uint16_t id) const { return Present(id) ? sizes_.at(id) : 0; }
  // The path is known for absent files too, but at() throws for an id whose registry entry has no
  // file.
  const std::string& Path(std::uint16_t id) const { return paths_.at(id); }
  // The result of the look-up is used without a null test, so the id must be one the registry
  // holds. Records has the same precondition.
  static std::string_view Name(std::uint16_t id) { return FindRegistryEntry(id)->name; }
  // Whole records the driver reads from the file.
  std::uint64_t Records(std::uint16_t id) const {
    const std::uint32_t length = FindRegistryEntry(id)->recordLength;
    // The division drops an incomplete record at the end: 1050 bytes at a length of 100 count as
    // 10 records. The test for 0 guards the division.
    return length == 0 ? 0 : Size(id) / length;
  }

 private:
  DirectoryNames names_;
  std::map<std::uint16_t, std::uint64_t> sizes_;
  std::map<std::uint16_t, std::string> paths_;
};

// Runs the checks in a fixed order and gathers their findings. It keeps references to the request
// and the settings, so both must outlive it, and Run moves the findings out, so a Checker is good
// for one run.
class Checker {
 public:
  Checker(const CheckRequest& request, const SettingsSource& settings)
      : request_(request), settings_(settings), files_(request.directory) {}

  std::vector<Finding> Run() {
    if (!platform::IsDirectory(request_.directory)) {
      Add(Severity::Fault, request_.directory + ": no such directory");
      // Ends here because the further checks would only repeat, file by file, that nothing was
      // found.
      return std::move(findings_);
    }
    // Every check that can run does, so that one run names every fault.
    RequiredFiles();
    // DataVersion and Users both read the setup file, so they are left out when it is absent. The
    // results of DataVersion and RequiredFiles are not used here: a fault in one check does not
    // hold back the next.
    const bool setup = files_.Present(file_id::kSetup);
    if (setup) DataVersion();
    OptionalFiles();
    RecordLengths();
    Indexes();
    if (setup) Users();
    return std::move(findings_);
  }

 private:
  void Add(Severity severity, std::string text) { findings_.push_back({severity, std::move(text)}); }

  bool DataVersion() {
    const std::vector<std::byte> head = ReadHead(files_.Path(file_id::kSetup), 2);
    if (head.size() < 2) {
      Add(Severity::Fault, "SETUP.DTA holds less than the two bytes of the data version (\"Data files are wrong version\")");
      return false;
    }
    // The first byte is the major number and the second the minor: bytes 0x11 0x01 give "17.1",
    // which passes, while 0x11 0x02 gives "17.2", a fault.
    const auto major = static_cast<unsigned>(head[0]), minor = static_cast<unsigned>(head[1]);
    const std::string version = std::to_string(major) + "." + std::to_string(minor);
    if (major != kVersionMajor || minor > 1) {
      Add(Severity::Fault, "data version " + version + " (SETUP.DTA): the driver reads versions 17.0 and 17.1 (\"Data files are wrong version\")");
      return false;
    }
    Add(Severity::Ok, "data version " + version);
    return true;
  }

  bool RequiredFiles() {
    std::vector<std::string> missing;
    std::size_t required = 0;
    for (const FileRegistryEntry& entry : FileRegistry()) {
      if (!entry.HasFile() || !IsRequiredFile(entry.id)) continue;
      ++required;
      if (!files_.Present(entry.id)) missing.emplace_back(entry.name);
    }
    if (missing.empty()) {
      Add(Severity::Ok, "required files: all " + std::to_string(required) + " present");
      return true;
    }
    std::string list;
    for (const std::string& name : missing) list += (list.empty() ? "" : ", ") + name;
    Add(Severity::Fault, "required files: " + Plural(missing.size(), "is", "are") + " missing: " + list +
                             " (\"Cannot find all files in data path\")");
    return false;
  }

  void OptionalFiles() {
    std::vector<std::string> missing;
    std::size_t optional = 0;
    for (const FileRegistryEntry& entry : FileRegistry()) {
      if (!entry.HasFile() || IsRequiredFile(entry.id)) continue;
      ++optional;
      if (!files_.Present(entry.id)) missing.emplace_back(entry.name);
    }
    // With 40 optional files of which 3 are missing, the line reads "37 of 40 present". Missing
    // ones do not change the severity, which stays Ok.
    std::string text = "optional files: " + std::to_string(optional - missing.size()) + " of " + std::to_string(optional) +
                       " present (the tables of a missing one are empty)";
    if (request_.verbose && !missing.empty()) {
      text += "; missing:";
      for (const std::string& name : missing) text += " " + name;
    }
    Add(Severity::Ok, text);
  }

  void RecordLengths() {
    std::size_t checked = 0, faults = 0;
    for (const FileRegistryEntry& entry : FileRegistry()) {
      // Memo files (record length 4) are read as byte streams; the user file is the logon's.
      if (!files_.Present(entry.id) || entry.recordLength <= 4 || entry.id == file_id::kAccess) continue;
      ++checked;
      const std::uint64_t size = files_.Size(entry.id);
      // A file of 1050 bytes with 100-byte records leaves a remainder of 50 and is reported as 10
      // records and 50 bytes more. An empty file leaves none and passes.
      if (size % entry.recordLength == 0) continue;
      ++faults;
      Add(Severity::Fault, std::string(entry.name) + ": " + std::to_string(size) + " bytes are not a whole number of " +
                               std::to_string(entry.recordLength) + "-byte records (" + std::to_string(size / entry.recordLength) +
                               " records and " + std::to_string(size % entry.recordLength) +
                               " bytes more): the file is damaged or of another version");
    }
    if (faults == 0) Add(Severity::Ok, "record lengths: all " + std::to_string(checked) + " record files hold whole records");
  }

  // Every index the planner may use, with the data file it orders: the tables' own indexes
  // (true: a table is read through it) and the further key indexes of their columns.
  static std::map<std::pair<std::uint16_t, std::uint16_t>, bool> IndexPairs() {
    std::map<std::pair<std::uint16_t, std::uint16_t>, bool> pairs;
    const std::span<const CatalogTable> catalog = CatalogTables();
    auto add = [&](const CatalogTable& table, std::uint16_t index, bool tableIndex) {
      // Leaves out pairs that cannot be checked: index number 0, and data file or index numbers at
      // or above the registry's count.
      if (table.dataFile < kRegistryFileCount && index != 0 && index < kRegistryFileCount) {
        // A new pair starts as false, and the flag can only turn true. An index that is both a
        // table's own and a column's key index is thus checked once, by the stricter rule,
        // whichever of the two is added first.
        pairs[{table.dataFile, index}] |= tableIndex;
      }
    };
    for (const CatalogTable& table : catalog) {
      add(table, table.indexFile, true);
      for (const CatalogColumn& column : ColumnsOf(table)) add(table, UsableKeyIndex(catalog, table, column), false);
    }
    return pairs;
  }

  void Indexes() {
    std::size_t checked = 0, problems = 0;
    for (const auto& [files, tableIndex] : IndexPairs()) {
      const auto [data, index] = files;
      // An index is judged only against a data file with at least one whole record, so a missing
      // index of an empty file gives no line.
      if (!files_.Present(data) || files_.Records(data) == 0) continue;
      const std::string name(CompanyFiles::Name(index)), dataName(CompanyFiles::Name(data));
      if (!files_.Present(index)) {
        if (IsRequiredFile(index)) continue;  // named with the required files
        Add(Severity::Warning, name + " is missing while " + dataName + " holds " +
                                   Plural(files_.Records(data), "record", "records") +
                                   ": the table is read in record order, and look-ups through the index find nothing");
        continue;
      }
      // Missing indexes were skipped above and are not counted, so the closing Ok line speaks only
      // of indexes that were really read. It can stand beside a warning about a missing one.
      ++checked;
      const FileRegistryEntry& entry = *FindRegistryEntry(index);
      const IndexCheck result = CheckIndexFile(files_.Path(index), entry.recordLength,
                                               static_cast<IndexKeyType>(entry.keyType), entry.duplicateKeys,
                                               files_.Records(data), tableIndex);
      for (const IndexProblem& problem : result.problems) {
        ++problems;
        Add(problem.fault ? Severity::Fault : Severity::Warning, name + " (index of " + dataName + "): " + problem.text);
      }
    }
    if (problems == 0) Add(Severity::Ok, "indexes: the " + std::to_string(checked) + " indexes of files that hold records match them");
  }

  void Users() {
    const std::vector<std::byte> company = ReadHead(files_.Path(file_id::kSetup), kCompanyRecordSize);
    // The password field is taken to run from its offset to the end of the company record; any
    // text in it counts as a password.
    const bool managerPassword = !FieldText(company, kManagerPasswordOffset, kCompanyRecordSize - kManagerPasswordOffset).empty();
    // The size is tested first because the switch takes two bytes. A setup file too short to hold
    // it counts as having the switch off.
    const bool accessRights = company.size() >= kAccessSwitchOffset + 2 && FieldU16(company, kAccessSwitchOffset) != 0;

    std::vector<std::string> users, withPassword;
    if (managerPassword) withPassword.emplace_back("MANAGER");
    std::string userText = "no user file (ACCESS.DTA)";
    Severity userSeverity = Severity::Ok;
    if (files_.Present(file_id::kAccess)) {
      const std::uint64_t size = files_.Size(file_id::kAccess);
      if (size % kUserRecordLength != 0 || size == 0) {
        // Without the access-rights switch no named user may log on anyway, so an unusable user
        // file matters only when the switch is on. An empty file is treated like one of a wrong
        // length.
        userSeverity = accessRights ? Severity::Warning : Severity::Ok;
        userText = "ACCESS.DTA: " + std::to_string(size) + " bytes are not a whole number of " + std::to_string(kUserRecordLength) +
                   "-byte user records: no named user can log on";
      } else {
        std::ifstream in(files_.Path(file_id::kAccess), std::ios::binary);
        std::vector<std::byte> record(kUserRecordLength);
        // The size is known to be a multiple of the record length, so the read that ends the loop
        // leaves no partial user behind.
        while (in.read(reinterpret_cast<char*>(record.data()), static_cast<std::streamsize>(record.size()))) {
          const std::string name = WithoutTrailingBlanks(FieldText(record, kUserNameOffset, kUserRightsOffset - kUserNameOffset));
          // Records with a blank name are passed over before either list is filled, so they count
          // neither as users nor as holders of a password.
          if (name.empty()) continue;
          users.push_back(name);
          if (!FieldText(record, kUserPasswordOffset, kUserRecordLength - kUserPasswordOffset).empty()) withPassword.push_back(name);
        }
        userText = "ACCESS.DTA holds " + Plural(users.size(), "user", "users");
        for (std::size_t i = 0; i < users.size(); ++i) userText += (i == 0 ? ": " : ", ") + users[i];
      }
    }
    Add(Severity::Ok, std::string("logon: MANAGER ") + (managerPassword ? "has a password" : "has no password") + "; " +
                          (accessRights ? "named users may log on" : "the access-rights switch is off: only MANAGER may log on"));
    Add(userSeverity, userText);
    Cipher(withPassword);
  }

  // Sets the cipher key against the users who need it. Without any password a missing key is Ok;
  // with one it is a warning that lists the names, MANAGER first and then the users in file order.
  // Being no fault, it leaves the company usable.
  void Cipher(const std::vector<std::string>& withPassword) {
    const CipherSettings cipher = ReadCipherSettings(settings_, request_.driverName);
    const std::string where = "driver entry \"" + request_.driverName + "\" of odbcinst.ini";
    std::string who;
    for (const std::string& name : withPassword) who += (who.empty() ? "" : ", ") + name;
    if (cipher.Configured()) {
      Add(Severity::Ok, "cipher key: configured (" + where + ")");
    } else if (withPassword.empty()) {
      Add(Severity::Ok, "cipher key: none configured (" + where + "), and no user has a password");
    } else {
      // Only when both values are empty is the key called not configured. If just one is given, or
      // a value is malformed, the message names the expected form instead.
      const std::string problem = cipher.key.empty() && cipher.iv.empty()
                                      ? "no cipher key configured"
                                      : "LogonCipherKey or LogonCipherIV is not 64 and 32 hexadecimal digits";
      Add(Severity::Warning, "cipher key: " + problem + " (" + where + "): users with a password cannot log on (" + who + ")");
    }
  }

  const CheckRequest& request_;
  const SettingsSource& settings_;
  CompanyFiles files_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckCompany(const CheckRequest& request, const SettingsSource& settings) {
  // The Checker is a temporary that is gone after this statement; the findings survive because Run
  // moves them into its result.
  return Checker(request, settings).Run();
}

}  // namespace corvant

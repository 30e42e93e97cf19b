/*
 * Fills the file table from the registry and then checks that the required files exist. The check
 * reads the paths that the fill has just stored, so the fill has to come first. One directory
 * listing serves all the names.
 */
#include "catalog/file_table_setup.h"

#include "catalog/directory_names.h"
#include "catalog/file_registry.h"
#include "platform/file_system.h"

namespace corvant {

bool BuildFileTable(FileTable& files, std::string_view dataDirectory) {
  if (dataDirectory.empty()) return false;
  const DirectoryNames names(dataDirectory);
  for (const FileRegistryEntry& entry : FileRegistry()) {
    DataFile& file = files[entry.id];
    InitialiseFile(file);
    if (entry.HasFile()) {
      SetFilePath(file, platform::JoinPath(dataDirectory, names.Resolve(entry.name)));
    }
    // Ids without a file get their layout too; only their path stays empty.
    SetFileLayout(file, entry.recordLength, static_cast<IndexKeyType>(entry.keyType),
                  entry.duplicateKeys);
  }
  return true;
}

RequiredFilesCheck InitVornFiles(FileTable& files, std::string_view dataDirectory) {
  RequiredFilesCheck check;
  // An empty directory leaves missingId at -1, which tells this failure apart from a missing file.
  if (!BuildFileTable(files, dataDirectory)) return check;
  for (const FileRegistryEntry& entry : FileRegistry()) {
    if (!IsRequiredFile(entry.id)) continue;
    const std::string& path = files[entry.id].path();
    if (!platform::FileExists(path)) {
      check.missingId = entry.id;
      check.missingPath = path;
      return check;
    }
  }
  check.ok = true;
  return check;
}

}  // namespace corvant

// Small file-system services the driver needs on both platforms: joining paths, testing,
// creating exclusively, removing and appending. Paths are narrow strings in the system's form.
#pragma once

#include <string>
#include <string_view>

namespace corvant::platform {

// The directory separator of the platform ('/' on Linux, '\\' on Windows).
char PathSeparator();

// dir + name, with one separator between them (none added when dir already ends with one).
std::string JoinPath(std::string_view dir, std::string_view name);

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);

// Creates an empty file that must not exist yet, readable and writable by its owner only.
// False when the file exists already or cannot be created.
bool CreateExclusiveFile(const std::string& path);

// Deletes the file; false when it was not there or could not be removed.
bool RemoveFile(const std::string& path);

// Opens the file (creating it when missing, readable and writable by its owner only),
// appends the bytes and closes it again. On Linux a symbolic link in the file's place is not
// followed. False when the file cannot be opened or created; nothing is written then.
bool AppendToFile(const std::string& path, std::string_view bytes);

}  // namespace corvant::platform

// The smallest company the driver connects to, written from a Win32 test program: every data
// file the registry requires, empty, and SETUP.DTA with the data version bytes. The manager
// has no password. Needs -I src for the registry's table.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace minimal_company {

struct RegistryFile {
  int id;
  const char* name;
};

inline constexpr RegistryFile kFiles[] = {
#define CORV_FILE(id, name, length, duplicates, key) {id, name},
#include "catalog/file_registry_data.inc"
#undef CORV_FILE
};

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Writes the company into dir (created) with the version bytes 0x11, minor; returns dir.
inline std::string Write(const std::string& dir, unsigned char minor = 0x01) {
  CreateDirectoryA(dir.c_str(), nullptr);
  for (const RegistryFile& file : kFiles) {
    if (file.id <= 53 && file.id != 31 && file.id != 32) WriteBytes(dir + "\\" + file.name, {});
  }
  std::vector<unsigned char> setup(13100, 0);
  setup[0] = 0x11;
  setup[1] = minor;
  WriteBytes(dir + "\\SETUP.DTA", setup);
  return dir;
}

inline void Remove(const std::string& dir) {
  for (const RegistryFile& file : kFiles) DeleteFileA((dir + "\\" + file.name).c_str());
  RemoveDirectoryA(dir.c_str());
}

}  // namespace minimal_company

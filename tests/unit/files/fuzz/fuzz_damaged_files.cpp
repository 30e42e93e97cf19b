// libFuzzer target: arbitrary bytes as an index, a data file, a memo file and a record chain.
// Whatever the bytes, every search, step, memo read and chain walk must end without a crash,
// a sanitizer report or a hang. The first 8 input bytes choose the entry length, key type,
// duplicate flag, record length, key and memo offset; the rest is the file.
//
// Built with the files layer's sources by the clang configuration of tests/fuzz (libFuzzer,
// AddressSanitizer, UBSan) and run for 20 seconds by `ctest -L fuzz`; longer runs: docs/files.md.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/index_file.h"
#include "files/memo_file.h"
#include "files/record_chain.h"

namespace corvant {
namespace {

// The file the current input is written to, removed when the fuzzer exits.
struct InputFile {
  std::string path = "/tmp/corvant-fuzz-files." + std::to_string(getpid());
  ~InputFile() { unlink(path.c_str()); }
};

const std::string& InputPath() {
  static const InputFile file;
  return file.path;
}

void Prepare(DataFile& file, std::uint32_t record_length, IndexKeyType type, bool duplicates) {
  InitialiseFile(file);
  SetFilePath(file, InputPath());
  SetFileLayout(file, record_length, type, duplicates);
  FileWaitPolicy no_wait;
  no_wait.lock_wait_ms = 0;
  file.set_wait_policy(no_wait);
}

}  // namespace
}  // namespace corvant

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvant;
  if (size < 8) return 0;
  if (FILE* out = std::fopen(InputPath().c_str(), "wb")) {
    std::fwrite(data + 8, 1, size - 8, out);
    std::fclose(out);
  }
  const std::uint32_t entry_length = 4 + data[0] % 20;
  DataFile index;
  DataFile records;
  Prepare(index, entry_length, static_cast<IndexKeyType>(data[1] % 4), (data[2] & 1) != 0);
  Prepare(records, 1 + data[3] % 16, IndexKeyType::Text, false);

  std::vector<std::byte> key(entry_length - 4);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::byte>(data[(4 + i) % 8]);
  {
    FileHold hold(index, FileAccess::Read, FileSharing::DenyWrite);
    IndexSeek(index, key, &records);
    while (IndexNext(index, key, &records).record != 0) {
    }
    IndexFind(index, key, (data[2] & 2) != 0 ? &records : nullptr);
    std::vector<std::byte> record(64);
    IndexFindRead(records, index, key, record);
  }
  std::uint32_t offset;
  std::memcpy(&offset, data + 4, sizeof offset);
  ReadMemo(records, offset, data[2], MemoStyle::FlaggedItemText);
  ReadMemo(records, offset & 0xFF, data[3], MemoStyle::Plain);
  WalkRecordChain(records, data[1], data[0] % 8, [](std::uint32_t, std::span<const std::byte>) { return true; });
  return 0;
}

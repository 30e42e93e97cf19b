// The file layer's Windows side, checked under Wine or on Windows: CreateFile share modes,
// reads through a view that sees another handle's writes and growth, memos, short paths and
// the message pump. A plain program (no test framework for mingw): it prints each failed
// check and exits with their count.
//
// tests/unit/files/win32/run_check.sh builds and runs it; by hand, from the top, on one line:
//   i686-w64-mingw32-g++ -std=c++20 -static -Isrc tests/unit/files/win32/file_layer_check.cpp
//     src/files/data_file.cpp src/files/memo_file.cpp src/platform/mapped_file_win32.cpp
//     src/platform/file_lock_win32.cpp src/platform/message_pump_win32.cpp -o file_layer_check.exe
// then run: wine file_layer_check.exe
#include <windows.h>

#include <array>
#include <cstdio>
#include <string>

#include "files/data_file.h"
#include "files/file_trace.h"
#include "files/memo_file.h"
#include "platform/message_pump.h"

namespace corvant {

// Tracing is not under test here.
void TraceFileOpened(const std::string&) {}
void TraceFileClosed(const std::string&) {}
void TraceRecordRead(const std::string&, std::uint32_t) {}
bool RecordReadsTraced() { return false; }

namespace {

int failures = 0;

void Check(bool ok, const char* what, int line) {
  if (ok) return;
  std::printf("FAIL line %d: %s\n", line, what);
  ++failures;
}
#define CHECK(x) Check((x), #x, __LINE__)

std::string TempPath(const std::string& name) {
  char dir[MAX_PATH];
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + name;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(h);
}

void Setup(DataFile& file, const std::string& path, std::uint32_t length) {
  InitialiseFile(file);
  SetFilePath(file, path);
  SetRecordLength(file, length);
  FileWaitPolicy quick;
  quick.lock_wait_ms = 0;
  file.set_wait_policy(quick);
}

std::string Text(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void RecordsAndShareModes() {
  const std::string path = TempPath("CORVCHK.DTA");
  WriteWhole(path, std::string(300, 'A') + std::string(300, 'B') + std::string(300, 'C') + std::string(100, '#'));
  DataFile file;
  Setup(file, path, 300);
  std::array<std::byte, 300> buffer{};
  CHECK(RecordCount(file) == 3);
  CHECK(ReadRec(file, 2, buffer) == 300 && buffer[0] == std::byte{'B'});
  CHECK(ReadRec(file, 4, buffer) == 0);

  CHECK(Open(file, FileAccess::Read, FileSharing::DenyWrite));
  DataFile other;
  Setup(other, path, 300);
  CHECK(!Open(other, FileAccess::ReadWrite, FileSharing::DenyNone));
  CHECK(Open(other, FileAccess::Read, FileSharing::DenyNone));
  Close(other);
  Close(file);

  // Held with deny-none: another handle rewrites record 1 and appends 5000 records.
  CHECK(Open(file, FileAccess::Read, FileSharing::DenyNone));
  CHECK(ReadRecView(file, 1).size() == 300);
  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  CHECK(writer != INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(writer, "changed", 7, &written, nullptr);
  SetFilePointer(writer, 1000, nullptr, FILE_BEGIN);
  const std::string more(200 + 300 * 5000, 'D');
  WriteFile(writer, more.data(), static_cast<DWORD>(more.size()), &written, nullptr);
  CloseHandle(writer);
  CHECK(Text(ReadRecView(file, 1)).substr(0, 7) == "changed");
  CHECK(ReadRecView(file, 5004).size() == 300);
  CHECK(RecordCount(file) == 5004);
  Close(file);
  DeleteFileA(path.c_str());
}

void Memos() {
  const std::string path = TempPath("CORVMEMO.DTA");
  WriteWhole(path, std::string("\x00\x00\x05\x00hello", 9));
  DataFile memo;
  Setup(memo, path, 4);
  CHECK(ReadMemo(memo, 0x80000000, 0, MemoStyle::FlaggedItemText) == "* hello");
  CHECK(ReadMemo(memo, 0, 2, MemoStyle::Plain) == "llo");
  DeleteFileA(path.c_str());
}

void ShortPaths() {
  const std::string dir = TempPath(std::string(120, 'x'));
  CreateDirectoryA(dir.c_str(), nullptr);
  const std::string path = dir + "\\SALES.DTA";
  WriteWhole(path, "abcd");
  DataFile file;
  Setup(file, path, 4);
  CHECK(file.path().size() < 127);
  CHECK(RecordCount(file) == 1);
  DeleteFileA(path.c_str());
  RemoveDirectoryA(dir.c_str());
}

void MessagePump() {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
  const DWORD thread = GetCurrentThreadId();
  PostThreadMessageA(thread, WM_USER + 1, 0, 0);
  PostThreadMessageA(thread, kNetMessageFirst, 0, 0);
  PostThreadMessageA(thread, kNetMessageLast, 0, 0);
  PostThreadMessageA(thread, kNetMessageLast + 1, 0, 0);
  PostQuitMessage(7);
  PumpMessages();
  int net = 0, others = 0, quits = 0;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message >= kNetMessageFirst && message.message <= kNetMessageLast) {
      ++net;
    } else if (message.message == WM_QUIT) {
      quits += message.wParam == 7;
    } else {
      ++others;
    }
  }
  CHECK(net == 0);
  CHECK(others == 2);
  CHECK(quits == 1);
}

}  // namespace
}  // namespace corvant

int main() {
  corvant::RecordsAndShareModes();
  corvant::Memos();
  corvant::ShortPaths();
  corvant::MessagePump();
  std::printf("%s\n", corvant::failures == 0 ? "file layer: all checks passed" : "file layer: FAILED");
  return corvant::failures;
}

/*
 * Writes UTF-8 text to the standard handles and converts between UTF-8 and UTF-16. WriteOut and
 * WriteErr both go through Write, which gets its handle from Target and then chooses between
 * console output and plain bytes. Reports and trace lines add their prefix and line end on top of
 * WriteErr.
 */
#include "parcelon/winplayer/text_out.h"

#include "libs/text/printable_text.h"

#include <windows.h>

namespace parcelon::win {
namespace {

HANDLE Target(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return handle;
  // Static, so the attach is tried once per process and both streams share its result.
  static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return nullptr;
  handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Stored so that the next call finds the handle above and does not open the console again.
  SetStdHandle(which, handle);
  return handle;
}

void Write(DWORD which, const std::string& utf8) {
  HANDLE handle = Target(which);
  if (!handle || utf8.empty()) return;
  DWORD mode = 0, written = 0;
  // GetConsoleMode succeeds only for a console, which tells it from a file or pipe.
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = Wide(utf8);  // a console shows UTF-16 whatever its code page
    WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
  } else {
    WriteFile(handle, utf8.data(), DWORD(utf8.size()), &written, nullptr);
  }
}

}  // namespace

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures: two UTF-8 bytes of an accented letter give n = 1.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void WriteOut(const std::string& utf8) { Write(STD_OUTPUT_HANDLE, utf8); }
void WriteErr(const std::string& utf8) { Write(STD_ERROR_HANDLE, utf8); }

void ReportToStderr(const std::string& text) { WriteErr("Parcelon player: " + text::PrintableText(text) + "\n"); }

bool Tracing() {
  // Asking with no buffer returns the size needed, or 0 when the variable is not set.
  static const bool on = GetEnvironmentVariableW(L"PARCELON_PLAYER_TRACE", nullptr, 0) > 0;
  return on;
}

void Trace(const std::string& line) {
  if (Tracing()) WriteErr("trace: " + line + "\n");
}

}  // namespace parcelon::win

// exe-win.qxe: the Windows player a package starts with when it is made for Windows. A
// package is this program followed by the appended animation, files and texts and the
// 180-byte trailer; the player reads them from the end of its own file and shows them.
//   PACKAGE               plays the show
//   PACKAGE --describe    prints what the package holds (on the console it was started from)
#include "parcelon/format/package_description.h"
#include "parcelon/winplayer/show.h"
#include "parcelon/winplayer/text_out.h"

#include <string>

#include <windows.h>  // before the other Win32 headers, which need its types

#include <shellapi.h>

namespace {

// Our own file as package bytes, read with the system's calls (the C++ streams would add
// half a megabyte of locale code to the program).
parcelon::PackageBytes OwnFile() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  parcelon::PackageBytes bytes;
  LARGE_INTEGER size{};
  if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) return bytes;
  bytes.size = uint64_t(size.QuadPart);
  // The handle lives as long as the program: the reader is used until the show ends.
  bytes.readAt = [file](uint64_t offset, uint32_t length, char* out) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD read = 0;
    return ReadFile(file, out, length, &read, &at) && read == length;
  };
  return bytes;
}

bool HasArgument(const wchar_t* wanted) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool found = false;
  for (int i = 1; i < count && args; ++i) found = found || std::wstring(args[i]) == wanted;
  LocalFree(args);
  return found;
}

int Describe(const parcelon::PackageBytes& bytes) {
  std::string text;
  const int code = parcelon::DescribePackage(bytes, text);
  parcelon::win::WriteOut(text);
  return code;
}

int Refuse(const std::string& why) {
  parcelon::win::ReportToStderr(why);
  MessageBoxW(nullptr, parcelon::win::Wide(why).c_str(), L"Parcelon", MB_OK | MB_ICONERROR | MB_TOPMOST);
  return parcelon::kExitDamaged;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const parcelon::PackageBytes bytes = OwnFile();
  if (HasArgument(L"--describe")) return Describe(bytes);
  const text::Expected<parcelon::PackageLayout, std::string> layout = parcelon::ReadPackageLayout(bytes);
  if (!layout) return Refuse(layout.error());
  parcelon::win::CShow show(bytes, *layout);
  if (const text::Expected<void, std::string> begun = show.Begin(); !begun) return Refuse(begun.error());
  return show.Run();
}

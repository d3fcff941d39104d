#pragma once
// The message and address texts of a package are bytes in the code page of the machine that
// made it. Parcelon on Linux writes UTF-8; packages made on Russian Windows carry
// Windows-1251. Text that is valid UTF-8 is read as UTF-8 (a 1251 text of Cyrillic letters
// is almost never valid UTF-8), anything else as Windows-1251.
#include <string>
#include <string_view>

namespace parcelon::show {

bool IsValidUtf8(std::string_view bytes);
std::u32string DecodeWindows1251(std::string_view bytes);
std::u32string DecodeUtf8(std::string_view bytes);  // valid UTF-8 only
// UTF-8 when valid, else Windows-1251.
std::u32string DecodePackageText(std::string_view bytes);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace parcelon::show

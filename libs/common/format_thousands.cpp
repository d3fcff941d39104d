/*
 * Builds the grouped text in a second string, then replaces the input; the QString form converts
 * and uses the std::string one.
 */
#include "libs/common/format_thousands.h"

void FormatThousands(std::string& digits) {
  if (digits.size() < 4) return;
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  size_t lead = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 7 digits `lead` is 1, so commas go before indexes 1 and 4; adding 3 keeps the unsigned
    // subtraction from wrapping.
    if (i > 0 && (i + 3 - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
  digits = out;
}

void FormatThousands(QString& digits) {
  std::string s = digits.toStdString();
  FormatThousands(s);
  digits = QString::fromStdString(s);
}

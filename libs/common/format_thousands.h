#pragma once
// "1234567" -> "1,234,567": a comma before every group of three digits from the right,
// for strings of four or more digits; shorter strings stay as they are. In place.
#include <QString>
#include <string>

void FormatThousands(std::string& digits);
void FormatThousands(QString& digits);

#pragma once
// A plain-text account of what a package holds, for `exe.qxe --describe` (a receiver who
// wants to know what they got before they play it, and the packager's tests).
#include "parcelon/player/package_reader.h"

#include <string>

namespace parcelon {

std::string DescribePackage(const QString& path, const PackageLayout& layout);

}  // namespace parcelon

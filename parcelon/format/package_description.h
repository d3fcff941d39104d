#pragma once
// A plain-text account of what a package holds, for a player's `--describe` (a receiver who
// wants to know what they got before they play it, and the packager's tests). Every text
// that comes from the package (message, address, face name) is printed through
// PrintableText, so the output is safe on a terminal whatever the package holds.
#include "parcelon/format/package_reader.h"

#include <string>

namespace parcelon {

// Exit code of a player for a package it cannot show.
constexpr int kExitDamaged = 2;

// The description of a laid-out package.
std::string DescribePackage(const PackageBytes& bytes, const PackageLayout& layout);

// What `--describe` prints for these bytes: the description (the player exits with 0), or
// the line saying why the package cannot be shown (the player exits with kExitDamaged).
text::Expected<std::string, std::string> DescribePackage(const PackageBytes& bytes);

}  // namespace parcelon

#pragma once
// The shared library's common strings (numbers below 20000): the texts the programs use as
// second lines of their messages.
#include <QString>

namespace common {

constexpr int kStrOutOfMemory = 1001;   // second line of every failed allocation
constexpr int kStrCannotCreate = 4002;  // a file could not be created
constexpr int kStrCannotRead = 4020;    // reading a file failed
constexpr int kStrCannotWrite = 4021;   // writing a file failed

// Fills `text` and returns true when the number is known.
bool c32GetString(int id, QString& text);

}  // namespace common

#pragma once
// Message formatting with typed arguments: the printf-style placeholders of the string
// tables (%s %d %i %u %x %X %c %ld %lu %%, with flags, width and precision) filled from a
// list of values, reporting how many arguments the text consumed.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

namespace common {

class MsgArg {
 public:
  MsgArg(int v) : m_value(int64_t(v)) {}
  MsgArg(unsigned v) : m_value(int64_t(v)) {}
  MsgArg(long v) : m_value(int64_t(v)) {}
  MsgArg(unsigned long v) : m_value(int64_t(v)) {}
  MsgArg(long long v) : m_value(int64_t(v)) {}
  MsgArg(const QString& v) : m_value(v) {}
  MsgArg(const char* v) : m_value(QString::fromUtf8(v)) {}

  bool IsText() const { return std::holds_alternative<QString>(m_value); }
  int64_t Number() const { return IsText() ? std::get<QString>(m_value).toLongLong() : std::get<int64_t>(m_value); }
  QString Text() const { return IsText() ? std::get<QString>(m_value) : QString::number(std::get<int64_t>(m_value)); }

 private:
  std::variant<int64_t, QString> m_value;
};

using MsgArgs = std::span<const MsgArg>;

// Formats `format`; arguments missing for a placeholder format as empty/0.
// *consumed receives the number of arguments the placeholders used.
QString FormatText(const QString& format, MsgArgs args, size_t* consumed = nullptr);
inline QString FormatText(const QString& format, std::initializer_list<MsgArg> args) {
  return FormatText(format, MsgArgs(args.begin(), args.size()));
}

}  // namespace common

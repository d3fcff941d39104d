#pragma once
// Each command's options as one table: the parser reads arguments by it, `COMMAND --help`
// prints it (one line per option), and a word the table does not know is named in the error.
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace cli {

struct Option {
  const char* name;   // "--colors", "-o"
  const char* value;  // the value's placeholder ("N"), nullptr for a switch; "[RANGE]": a
                      // frame selection that may be left out (the next argument is taken
                      // only when it looks like one); "[=N]": a number that may be left
                      // out, given as --name=N (or --name N)
  const char* help;   // one line
};

// What the arguments said, by the table.
class ParsedArgs {
 public:
  bool Has(const char* name) const { return m_given.contains(QLatin1String(name)); }
  // The value given with `name` (the last one when given twice); empty when not given.
  QString Value(const char* name) const { return m_given.value(QLatin1String(name)); }
  const QStringList& Positional() const { return m_positional; }
  // Every option with its value in the order given, repeats included (commands whose options
  // are steps applied one after the other).
  const std::vector<std::pair<QString, QString>>& InOrder() const { return m_ordered; }

 private:
  friend bool ParseArgs(const QStringList&, const std::vector<Option>&, ParsedArgs&, QString*);
  QMap<QString, QString> m_given;
  QStringList m_positional;
  std::vector<std::pair<QString, QString>> m_ordered;
};

// False with `error` set for an option the table does not list or one whose value is missing.
// "-" alone is an argument (standard output or input), not an option.
bool ParseArgs(const QStringList& args, const std::vector<Option>& options, ParsedArgs& parsed, QString* error);

// "  --colors N      the number of colours of the global palette (2..256)", one per option.
QString OptionHelp(const std::vector<Option>& options);

// Reads `name`'s value as a whole number in [low, high]. Not given: true, `value` unchanged.
// Otherwise false with `error` saying what the option takes.
bool NumberOption(const ParsedArgs& parsed, const char* name, int low, int high, int& value, QString* error);

}  // namespace cli

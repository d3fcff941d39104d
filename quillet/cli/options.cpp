/*
 * Sorts a command's arguments by its option table and formats that table as help. ParseArgs walks
 * the list once, splitting it into positionals and option values kept as text; NumberOption then
 * converts and bounds one value at a time, so it needs an already parsed result. Both report
 * failure as false with a message in `error`, which must point at a string.
 */
#include "quillet/cli/options.h"

#include <QRegularExpression>
#include <algorithm>

namespace cli {

bool ParseArgs(const QStringList& args, const std::vector<Option>& options, ParsedArgs& parsed, QString* error) {
  parsed = ParsedArgs();
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (!a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
      parsed.m_positional << a;
      continue;
    }
    // An option whose value may be left out ("[=N]") may also have it attached: --lossy=80.
    const auto attached = [&](const Option& o) {
      return o.value && QLatin1String(o.value).startsWith(QLatin1String("[=")) &&
             a.startsWith(QLatin1String(o.name) + QLatin1Char('='));
    };
    // The first matching row wins. Attached values match only "[=N]" rows, so "--colors=8" on a
    // plain "N" row is an unknown option.
    const auto it = std::find_if(options.begin(), options.end(),
                                 [&](const Option& o) { return a == QLatin1String(o.name) || attached(o); });
    if (it == options.end()) {
      *error = QStringLiteral("unknown option '%1'").arg(a);
      return false;
    }
    QString value;
    const QString name = QLatin1String(it->name);
    if (attached(*it)) {
      // "--lossy" has 7 characters, so "--lossy=80" is cut from position 8, giving "80". Digits
      // are not checked here.
      value = a.mid(name.size() + 1);
      if (value.isEmpty()) {
        *error = QStringLiteral("%1= needs a number after '=' (%1%2)").arg(name, QLatin1String(it->value));
        return false;
      }
    } else if (it->value && QLatin1String(it->value).startsWith(QLatin1String("[="))) {
      // Given apart, the value is taken only when it is a number: the next word may be a file.
      static const QRegularExpression kNumber(QStringLiteral("^-?[0-9]+$"));
      // The next word is consumed only on a match: "--lossy in.gif" leaves the value empty and
      // in.gif becomes a positional.
      if (i + 1 < args.size() && kNumber.match(args[i + 1]).hasMatch()) value = args[++i];
    } else if (it->value && it->value[0] == '[') {
      // A frame selection ("2-5,-1", "all", or gifsicle's "#0" to be refused by name).
      static const QRegularExpression kSelection(QStringLiteral("^([-#0-9, ]+|all)$"));
      if (i + 1 < args.size() && kSelection.match(args[i + 1]).hasMatch()) value = args[++i];
    } else if (it->value) {
      if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value (%2)").arg(a, QLatin1String(it->value));
        return false;
      }
      // Taken whatever it looks like, so "-o -" stores "-".
      value = args[++i];
    }
    // A repeated option overwrites its map entry but adds to the list: "--colors 8 --colors 16"
    // reads back as 16 and is listed twice.
    parsed.m_given.insert(name, value);
    parsed.m_ordered.emplace_back(name, value);
  }
  return true;
}

QString OptionHelp(const std::vector<Option>& options) {
  auto label = [](const Option& o) {
    const bool attached = o.value && o.value[0] == '[' && o.value[1] == '=';
    return QLatin1String(o.name) + (o.value ? (attached ? QString() : QStringLiteral(" ")) + QLatin1String(o.value)
                                            : QString());
  };
  qsizetype width = 0;
  for (const Option& o : options) width = std::max(width, label(o).size());
  QString text;
  for (const Option& o : options)
    text += QStringLiteral("  ") + label(o).leftJustified(width + 2) + QLatin1String(o.help) + '\n';
  return text;
}

bool NumberOption(const ParsedArgs& parsed, const char* name, int low, int high, int& value, QString* error) {
  if (!parsed.Has(name)) return true;
  const QString text = parsed.Value(name);
  bool ok = false;
  // Empty text (an optional value left out) and overflow also fail here, leaving `value`
  // untouched.
  const int v = text.toInt(&ok);
  if (!ok || v < low || v > high) {
    *error = QStringLiteral("%1 takes a number from %2 to %3, not '%4'")
                 .arg(QLatin1String(name))
                 .arg(low)
                 .arg(high)
                 .arg(text);
    return false;
  }
  value = v;
  return true;
}

}  // namespace cli

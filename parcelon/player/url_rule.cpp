#include "parcelon/player/player_seams.h"

#include "parcelon/show/address_rule.h"

namespace parcelon {

bool IsOpenableUrl(const QString& text, QUrl* out) {
  // The rule both players share first, then what Qt's parser makes of the address.
  if (!show::IsOpenableAddress(text.toStdString())) return false;
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
  const bool mail = scheme == QLatin1String("mailto") && !url.path().isEmpty();
  if (!web && !mail) return false;
  if (out) *out = url;
  return true;
}

}  // namespace parcelon

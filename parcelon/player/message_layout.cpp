/*
 * Converts Qt sizes to the plain types of the shared geometry code and its results back, so the
 * rule itself exists only once.
 */
#include "parcelon/player/message_layout.h"

namespace parcelon {

QSize MessageWindowSize(const PackageTrailer& trailer, QSize pictureSize) {
  const ShowSize s = MessageWindowSize(trailer, ShowSize{pictureSize.width(), pictureSize.height()});
  return {s.width, s.height};
}

QRect TextBoxRect(const uint32_t (&constants)[4], QSize size) {
  const ShowRect r = TextBoxRect(constants, ShowSize{size.width(), size.height()});
  return {r.left, r.top, r.width, r.height};
}

}  // namespace parcelon

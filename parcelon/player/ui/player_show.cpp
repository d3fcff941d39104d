/*
 * Runs one show as a chain of signals. Begin checks the package and starts the animation window;
 * its first painted frame starts the sound, and its end leads to the message, if there is one, and
 * then to the address. End closes the chain by setting m_ended and emitting Finished. Blocks are
 * read from m_path when their stage comes, so the package file must stay readable for the whole
 * show. After a successful Begin, a failing logo, sound, style picture or address is reported and
 * the show goes on.
 */
#include "parcelon/player/ui/player_show.h"

#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"
#include "libs/text/printable_text.h"
#include "parcelon/picture/message_font.h"
#include "parcelon/player/frame_composer.h"
#include "parcelon/player/message_layout.h"
#include "parcelon/player/ui/animation_window.h"
#include "parcelon/player/ui/message_window.h"
#include "parcelon/player/ui/style_picture.h"

#include <cstdio>

namespace parcelon {

void ReportToStderr(const QString& text) {
  // Texts from the package (the address) may hold terminal controls: printed made safe.
  const QByteArray bytes = text.toUtf8();
  std::fprintf(stderr, "Parcelon player: %s\n", text::PrintableText(bytes.constData(), size_t(bytes.size())).c_str());
  std::fflush(stderr);
}

CPlayerShow::CPlayerShow(QString packagePath, PlayerSeams seams)
    : m_path(std::move(packagePath)), m_seams(std::move(seams)) {}

// A show destroyed midway still silences its sound. After a full show this is the second Stop, and
// without a sound there was no Start, so an audio seam has to accept both.
CPlayerShow::~CPlayerShow() {
  if (m_seams.audio) m_seams.audio->Stop();
}

text::Expected<void, QString> CPlayerShow::Begin(const QRect& area) {
  m_area = area;
  text::Expected<PackageLayout, QString> layout = ReadPackageLayout(m_path);
  if (!layout) return text::Unexpected(std::move(layout).error());
  m_layout = *layout;
  // A style picture's own size is the message box's: one beyond the budget would take
  // gigabytes later, when the box is drawn; the package is refused before anything shows.
  if (!StyleFitsBudget()) return text::Unexpected(QStringLiteral("The message box picture in the package is damaged."));
  if (!m_frames.Open(ReadBlock(m_path, m_layout.gif), kAnimationLimits))
    return text::Unexpected(QStringLiteral("The animation in the package is damaged."));
  // The windows are declared after m_frames and m_layout in the class, so they are destroyed
  // before the data they were built from. Keep that order.
  m_animation = std::make_unique<CAnimationWindow>(m_frames, m_layout.trailer, LoadLogo(), m_seams);
  // Connected before the window begins, so a signal emitted during its Begin is not lost.
  connect(m_animation.get(), &CAnimationWindow::FirstFramePainted, this, &CPlayerShow::StartSound);
  connect(m_animation.get(), &CAnimationWindow::Ended, this, &CPlayerShow::OnAnimationEnded);
  m_animation->Begin(area);
  return {};
}

// Only a GIF is measured here, from its first bytes and without decoding it. A missing style
// passes, and so does a metafile, whose sides StylePictureSize limits itself.
bool CPlayerShow::StyleFitsBudget() const {
  if (!m_layout.style.Present() || m_layout.trailer.styleKind != kKindGif) return true;
  constexpr uint32_t kHeader = 10;  // signature, version, screen width and height
  const QByteArray head = ReadBlock(m_path, {m_layout.style.offset, std::min(m_layout.style.size, kHeader)});
  return GifScreenPixels(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size())) <= kMaxFramePixels;
}

// The logo is optional: a missing or damaged one gives a null image and the animation plays
// without it.
QImage CPlayerShow::LoadLogo() {
  if (!m_layout.logo.Present()) return {};
  const QByteArray bytes = ReadBlock(m_path, m_layout.logo);
  GifPicture logo;
  if (!ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), logo)) {
    ReportToStderr(QStringLiteral("the logo is damaged and is left out."));
    return {};
  }
  return FirstFrameImage(logo);
}

void CPlayerShow::StartSound() {
  // The m_ended test keeps a late first-frame signal from starting sound after the show is over.
  if (!m_layout.sound.Present() || !m_seams.audio || m_ended) return;
  SoundResult sound = OpenPackageSound(m_path, m_layout);
  const text::Expected<void, QString> played =
      sound ? m_seams.audio->Start(std::move(*sound)) : text::Unexpected(sound.error());
  if (!played) ReportToStderr(QStringLiteral("the sound is not played: %1.").arg(played.error()));
}

void CPlayerShow::OnAnimationEnded() {
  // The sound is not stopped here: it may play on under the message until OpenAddress stops it.
  if (m_layout.message.Present()) ShowMessage();
  else OpenAddress();
}

void CPlayerShow::ShowMessage() {
  const PackageTrailer& t = m_layout.trailer;
  QByteArray style;
  QSize pictureSize;
  if (m_layout.style.Present()) {
    style = ReadBlock(m_path, m_layout.style);
    pictureSize = StylePictureSize(style, t.styleKind);
  }
  // The order matters: the picture's own size helps to decide the window's size, and the picture
  // and the text box are then both made for that window size.
  const QSize size = MessageWindowSize(t, pictureSize);
  MessageLook look;
  look.picture = RenderStylePicture(style, t.styleKind, size);
  // A package without a style gets the plain box with no warning; only a style that is present but
  // gives no image is reported.
  if (m_layout.style.Present() && look.picture.isNull())
    ReportToStderr(QStringLiteral("the message box picture cannot be drawn; the message is shown on a plain box."));
  look.text = QString::fromUtf8(ReadBlock(m_path, m_layout.message));
  look.font = FontFromLogFont(t.font);
  look.color = ColorOfColorref(t.textColor);
  look.textBox = TextBoxRect(t.constants, size);
  // The message window uses the animation window's translucency, so m_animation has to be alive
  // still when the message is made.
  m_message = std::make_unique<CMessageWindow>(std::move(look), size, m_animation->Translucent());
  connect(m_message.get(), &CMessageWindow::Closed, this, &CPlayerShow::OnMessageClosed);
  m_message->ShowCentred(m_area);
}

void CPlayerShow::OnMessageClosed() { OpenAddress(); }

void CPlayerShow::OpenAddress() {
  // Past this test each path reaches End, also with no address or one that fails to open, so
  // Finished is emitted once and whoever waits for it is not left hanging.
  if (m_ended) return;
  if (m_seams.audio) m_seams.audio->Stop();
  if (m_layout.url.Present()) {
    const QString text = QString::fromUtf8(ReadBlock(m_path, m_layout.url));
    QUrl url;
    if (IsOpenableUrl(text, &url)) {
      if (m_seams.urls && !m_seams.urls->Open(url)) ReportToStderr(QStringLiteral("the browser could not be started."));
    } else {
      // Only web and mail addresses are opened; the user still sees where it pointed.
      ReportToStderr(QStringLiteral("the address \"%1\" is not a web or mail address and is not opened.").arg(text));
      dialogs::Modal().MessageBox(
          nullptr, QStringLiteral("This animation points to an address that is not opened:\n%1").arg(text),
          QStringLiteral("Parcelon"), win::MB_OK | win::MB_ICONEXCLAMATION);
    }
  }
  End();
}

void CPlayerShow::End() {
  // Set before the signal, so a slot that leads back into OpenAddress or StartSound finds the show
  // already ended.
  m_ended = true;
  emit Finished();
}

}  // namespace parcelon

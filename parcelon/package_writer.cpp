#include "parcelon/package_writer.h"

#include "libs/common/format_text.h"
#include "libs/dialogs/modal.h"
#include "libs/files/atomic_file.h"
#include "libs/files/read_file.h"
#include "libs/platform/strings.h"
#include "libs/platform/win_types.h"
#include "parcelon/parcelon_strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace parcelon {
namespace {

constexpr qint64 kCopyChunk = 1 << 20;             // bytes per read while appending a file
constexpr uint64_t kMaxEntrySize = 0xFFFFFFFFull;  // the trailer's size fields are 32-bit

// One file that goes into the package, opened and measured before anything is written.
struct Source {
  QFile file;
  uint64_t size = 0;
};

// Opens a regular, non-empty file that fits a 32-bit size field. A FIFO or a device is
// refused: opening a FIFO would block and a device reports no size.
std::unique_ptr<Source> OpenSource(const QString& path) {
  files::OpenedFile opened = files::OpenRegularFile(path);
  if (opened.fd < 0) return nullptr;
  auto source = std::make_unique<Source>();
  if (!source->file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(opened.fd);
    return nullptr;
  }
  source->size = uint64_t(opened.size);
  if (source->size == 0 || source->size > kMaxEntrySize) return nullptr;
  return source;
}

// Appends exactly `count` bytes of `source`; a file that shrank meanwhile is a failure.
bool AppendFile(files::AtomicFile& out, QFile& source, uint64_t count) {
  std::vector<char> buffer(size_t(std::min<uint64_t>(count, kCopyChunk)));
  if (!source.seek(0)) return false;
  while (count > 0) {
    qint64 want = qint64(std::min<uint64_t>(count, buffer.size()));
    qint64 got = source.read(buffer.data(), want);
    if (got <= 0 || !out.Write(buffer.data(), size_t(got))) return false;
    count -= uint64_t(got);
  }
  return true;
}

void Show(int textId, int captionId, unsigned style, const QString& arg = {}) {
  QString text = platform::LoadString(textId);
  if (!arg.isNull()) text = common::FormatText(text, {common::MsgArg(arg)});
  dialogs::Modal().MessageBox(nullptr, text, platform::LoadString(captionId), style);
}

// The first input that is the output file itself (also through a link), or empty.
QString InputThatIsOutput(const QString& output, const std::vector<QString>& inputs) {
  for (const QString& input : inputs)
    if (!input.isEmpty() && files::IsSameFile(output, input)) return input;
  return {};
}

// Length of the player part of the template: all of it, or the part in front of old appended
// data when the user agrees to cut that off. Returns -1 when the build must stop.
int64_t PlayerLength(Source& player, const PackageJob& job) {
  if (player.size < kTrailerSize) return -1;
  PackageTrailer old;
  if (!player.file.seek(qint64(player.size - kTrailerSize)) ||
      player.file.read(reinterpret_cast<char*>(&old), kTrailerSize) != qint64(kTrailerSize))
    return -1;
  if (!HasTrailerMarker(old)) return int64_t(player.size);
  if (!TrailerFits(old, player.size)) {
    // Sizes that do not fit the file are damage, not data: cutting by them would leave
    // nonsense, so nothing is cut and nothing is written.
    Show(IDS_OLD_DATA_DAMAGED, IDS_CAPTION_ERROR, win::MB_OK | win::MB_ICONEXCLAMATION);
    return -1;
  }
  int answer =
      dialogs::Modal().MessageBox(nullptr, platform::LoadString(IDS_OVERWRITE_DATA),
                                  platform::LoadString(IDS_CAPTION_OVERWRITE), win::MB_YESNO | win::MB_ICONQUESTION);
  if (answer != win::IDYES) {
    if (job.onDeclined) job.onDeclined();
    return -1;
  }
  return int64_t(player.size - AppendedBytes(old));
}

void SetEntry(uint32_t& present, uint32_t& kind, uint32_t& size, const Source* source, uint32_t entryKind) {
  present = source ? 1 : 0;
  if (source) kind = entryKind;
  size = source ? uint32_t(source->size) : 0;
}

// The template's permission bits (the package is a program like the player), within the
// user's umask, as copying the template would; -1 when they cannot be read.
int PlayerMode(const QString& playerPath) {
  struct stat st {};
  if (::stat(QFile::encodeName(playerPath).constData(), &st) != 0) return -1;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return int(st.st_mode & 0777 & ~mask);
}

// A build stopped for a reason already shown, or refused before anything was written: no
// reason of the system's to add.
text::Unexpected<files::FileError> ShownOrRefused() { return text::Unexpected(files::FileError{}); }

}  // namespace

uint32_t StyleKindOfName(const QString& name) {
  if (name.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive)) return kKindEmf;
  if (name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) return kKindGif;
  return 0;
}

QString TemplatePath(const QString& programFolder, PackageTarget target) {
  return programFolder + (target == PackageTarget::Windows ? QStringLiteral("exe-win.qxe") : QStringLiteral("exe.qxe"));
}
QString LogoPath(const QString& programFolder) { return programFolder + QStringLiteral("logo.gif"); }
QString StyleFolder(const QString& programFolder) { return programFolder + QStringLiteral("msgfiles/"); }

files::FileResult WritePackage(const PackageJob& job, PackageTrailer& trailer) {
  const bool styleChosen = job.styleIndex != 0;
  const uint32_t styleKind = styleChosen ? StyleKindOfName(job.styleName) : 0;
  const QString playerPath = TemplatePath(job.programFolder, job.target);
  const QString stylePath = !styleKind                ? QString()
                            : job.stylePath.isEmpty() ? StyleFolder(job.programFolder) + job.styleName
                                                      : job.stylePath;
  const QString logoPath = trailer.logoFlag ? LogoPath(job.programFolder) : QString();

  QString clash = InputThatIsOutput(job.outputPath, {playerPath, job.gifPath, job.soundPath, stylePath, logoPath});
  if (!clash.isEmpty()) {
    Show(IDS_OUTPUT_IS_INPUT, IDS_CAPTION_ERROR, win::MB_OK | win::MB_ICONEXCLAMATION, clash);
    return ShownOrRefused();
  }
  if (!QFileInfo::exists(playerPath)) {
    // Said by name: a Parcelon built without the cross compiler has no Windows player.
    Show(job.target == PackageTarget::Windows ? IDS_WINDOWS_TEMPLATE_MISSING : IDS_LINUX_TEMPLATE_MISSING,
         IDS_CAPTION_ERROR, win::MB_OK | win::MB_ICONEXCLAMATION, QDir::toNativeSeparators(playerPath));
    return ShownOrRefused();
  }
  std::unique_ptr<Source> player = OpenSource(playerPath);
  // A read-only package stays as it is: copying the player over it would be refused too.
  const QFileInfo existing(job.outputPath);
  const bool writable = job.outputWritable ? job.outputWritable(job.outputPath) : existing.isWritable();
  if (!player || (existing.exists() && !writable)) {
    Show(IDS_COPY_FAILED, IDS_CAPTION_ERROR, win::MB_OK);
    return ShownOrRefused();
  }
  const int64_t playerLength = PlayerLength(*player, job);
  if (playerLength <= 0) return ShownOrRefused();

  std::unique_ptr<Source> style, logo, sound;
  std::unique_ptr<Source> gif = OpenSource(job.gifPath);
  if (!gif) return ShownOrRefused();
  if (styleKind && !(style = OpenSource(stylePath))) return ShownOrRefused();
  if (!job.soundPath.isEmpty() && !(sound = OpenSource(job.soundPath))) return ShownOrRefused();
  if (trailer.logoFlag && !(logo = OpenSource(logoPath))) return ShownOrRefused();

  const bool withUrl = trailer.urlEnabled && !job.urlText.isEmpty();
  const bool withMessage = styleChosen && !job.messageText.isEmpty();

  files::AtomicFile out(job.outputPath);
  bool ok =
      out.Open() && AppendFile(out, player->file, uint64_t(playerLength)) && AppendFile(out, gif->file, gif->size);
  if (ok && style) ok = AppendFile(out, style->file, style->size);
  if (ok && logo) ok = AppendFile(out, logo->file, logo->size);
  if (ok && sound) ok = AppendFile(out, sound->file, sound->size);
  if (ok && withUrl) ok = out.Write(job.urlText.constData(), size_t(job.urlText.size()));
  if (ok && withMessage) ok = out.Write(job.messageText.constData(), size_t(job.messageText.size()));
  if (!ok) return text::Unexpected(out.Error());

  SetTrailerMarker(trailer);
  trailer.messagePresent = withMessage ? 1 : 0;
  trailer.messageLength = withMessage ? uint32_t(job.messageText.size()) : 0;
  SetEntry(trailer.gifPresent, trailer.gifKind, trailer.gifSize, gif.get(), kKindGif);
  trailer.styleKind = 0;
  SetEntry(trailer.stylePresent, trailer.styleKind, trailer.styleSize, style.get(), styleKind);
  SetEntry(trailer.soundPresent, trailer.soundKind, trailer.soundSize, sound.get(), trailer.soundKind);
  SetEntry(trailer.logoPresent, trailer.logoKind, trailer.logoSize, logo.get(), kKindGif);
  // Given to the new file before it is put in place: a device or a file rewritten in place
  // keeps its own mode.
  if (const int mode = PlayerMode(playerPath); mode >= 0) out.SetMode(unsigned(mode));
  if (!out.Write(&trailer, kTrailerSize) || !out.Commit()) return text::Unexpected(out.Error());
  return {};
}

}  // namespace parcelon

#pragma once
// A document fixture: default settings, a temporary folder, scripted boxes.
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/string_table.h"
#include "tests/support/files.h"
#include "tests/support/gif_builder.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QFile>
#include <QTemporaryDir>

namespace doctest {

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::ResetSettingsToDefaults();
    base::Settings().personalComment = QStringLiteral("made by the tests");
  }

  QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("in.gif")) {
    return testsupport::WriteWholeFile(m_dir.filePath(name), bytes);
  }
  QByteArray Read(const QString& path) { return testsupport::ReadWholeFile(path); }
  // Opens bytes that must open without any message.
  void Open(CAGDoc& doc, const QByteArray& bytes) { ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(Write(bytes)))); }

  QTemporaryDir m_dir;
  testsupport::ScriptedModal m_modal;
};

// The file as giflib itself reads it.
struct Slurped {
  GifFileType* gif = nullptr;
  explicit Slurped(const QString& path) {
    int err = 0;
    gif = DGifOpenFileName(path.toUtf8().constData(), &err);
    if (gif && DGifSlurp(gif) != GIF_OK) {
      DGifCloseFile(gif, &err);
      gif = nullptr;
    }
  }
  ~Slurped() {
    int err = 0;
    if (gif) DGifCloseFile(gif, &err);
  }
  // Every extension block of the file with its function, the sub-blocks of one extension
  // joined (giflib keeps extensions before an image with that image).
  std::vector<std::pair<int, QByteArray>> Extensions() const {
    std::vector<std::pair<int, QByteArray>> out;
    auto add = [&](const ExtensionBlock* blocks, int count) {
      for (int i = 0; i < count; ++i) {
        const QByteArray bytes(reinterpret_cast<const char*>(blocks[i].Bytes), blocks[i].ByteCount);
        if (blocks[i].Function == CONTINUE_EXT_FUNC_CODE && !out.empty()) {
          out.back().second += bytes;
        } else {
          out.emplace_back(blocks[i].Function, bytes);
        }
      }
    };
    for (int i = 0; i < gif->ImageCount; ++i)
      add(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
    add(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    return out;
  }
  std::vector<QByteArray> Comments() const {
    std::vector<QByteArray> out;
    for (const auto& [f, b] : Extensions())
      if (f == COMMENT_EXT_FUNC_CODE) out.push_back(b);
    return out;
  }
  // The data of an application extension after its 11-byte identifier block; nullopt: none.
  std::optional<QByteArray> App(const char* id11) const {
    const auto ext = Extensions();
    for (const auto& [f, b] : ext)
      if (f == APPLICATION_EXT_FUNC_CODE && b.startsWith(id11)) return b.mid(11);
    return std::nullopt;
  }
};

}  // namespace doctest

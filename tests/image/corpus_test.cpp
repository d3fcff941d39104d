// Real files: every frame edited with each tool, then undone and redone step by step; the
// frame must come back byte for byte at every step. Runs when QUILLET_CORPUS is set.
#include "tests/support/corpus.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/undo_list.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/image/fake_frame.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QDir>

using imagetest::FakeToolView;

// Constructed during static initialization, so the string installer is handed over before the
// tests run.
static testsupport::TestHookRegistrar reg(&quillet::InstallQuilletStrings);

namespace {

// The edit window's part for the undo list: the frame's own pixels.
struct NodeCanvas : image::IUndoCanvas {
  // Must point at the current frame before the first edit or undo, since the pixel and size
  // overrides dereference it unchecked.
  CGifNode* node = nullptr;
  uint8_t* CanvasPixels() override { return node->GetPixels(); }
  int CanvasWidth() const override {
    int w, h;
    node->GetSize(w, h);
    return w;
  }
  int CanvasHeight() const override {
    int w, h;
    node->GetSize(w, h);
    return h;
  }
  void RedrawFrameRect(const PixelBox&) override {}
  void RedrawAll() override {}
};

// Copies the pixels, one byte each and w * h of them, so that a later edit cannot change a saved
// state.
std::vector<uint8_t> Snapshot(CGifNode* node) {
  int w, h;
  node->GetSize(w, h);
  return std::vector<uint8_t>(node->GetPixels(), node->GetPixels() + size_t(w) * size_t(h));
}

// Pen, fill, select & fill and eraser on one frame; returns the frame before and after each
// step that was recorded.
std::vector<std::vector<uint8_t>> EditFrame(CEditTools& tools, const CUndoList& undo, CGifNode* node) {
  int w, h;
  node->GetSize(w, h);
  std::vector<std::vector<uint8_t>> states{Snapshot(node)};
  // Compares the top of the undo list with its value before the tool was used. An edit that added
  // no step leaves no state, and the caller's count of five then fails.
  auto recorded = [&](int topBefore) {
    if (undo.Top() != topBefore) states.push_back(Snapshot(node));
  };
  auto pixel = [&](int x, int y) { return node->GetPixels()[size_t(y) * size_t(w) + size_t(x)]; };

  // Both indices come from the centre pixel, and the cast wraps them within a byte: a centre of
  // 255 gives 0 and 1.
  tools.SetForeground(uint8_t(pixel(w / 2, h / 2) + 1));
  tools.SetBackground(uint8_t(pixel(w / 2, h / 2) + 2));
  int top = undo.Top();
  tools.SetTool(quillet::ID_TOOL_PEN);
  tools.Press(image::MouseButton::Left, {0, 0});
  tools.Move({w / 3, h / 2});
  tools.Move({w - 1, h - 1});
  tools.Release(image::MouseButton::Left);
  recorded(top);

  tools.SetForeground(uint8_t(pixel(w / 2, h / 2) + 1));  // differs from the seed: a fill is made
  top = undo.Top();
  tools.SetTool(quillet::ID_TOOL_FILL);
  tools.Press(image::MouseButton::Left, {w / 2, h / 2});
  recorded(top);

  top = undo.Top();
  tools.SetTool(quillet::ID_TOOL_SELECT_FILL);
  tools.Press(image::MouseButton::Right, {w / 3, h / 3});
  // The + 1 keeps the rectangle from being empty on tiny frames: a width of 1 runs from 0 to 1, a
  // width of 10 from 3 to 7.
  tools.Move({2 * w / 3 + 1, 2 * h / 3 + 1});
  tools.Release(image::MouseButton::Right);
  recorded(top);

  top = undo.Top();
  tools.SetTool(quillet::ID_TOOL_ERASER);
  tools.Press(image::MouseButton::Left, {w - 1, 0});
  tools.Move({0, h / 2});
  tools.Release(image::MouseButton::Left);
  recorded(top);
  return states;
}

}  // namespace

TEST(ImageCorpus, EveryEditOfRealFramesUndoesAndRedoesExactly) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  int frames = 0;
  for (const QString& name : files) {
    CAGDoc doc;
    ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(name))) << name.toStdString();
    NodeCanvas canvas;
    imagetest::FakeHost host;
    FakeToolView view;
    // One undo list serves the whole file. Each frame's four steps are undone and then redone, so
    // the next frame's steps are added after them.
    CUndoList undo(&host, &canvas);
    ASSERT_TRUE(undo.ResetUndo());
    CEditTools tools(&view, &undo);
    tools.SetSimilarity(40);
    for (int n = 0; n < std::min(doc.GetFrameCount(), 6); ++n) {
      CGifNode* node = doc.GetFrame(n);
      int w, h;
      node->GetSize(w, h);
      // The product is taken in 64 bits so that large sizes cannot overflow int before the limit
      // is tested.
      if (w <= 0 || h <= 0 || int64_t(w) * h > 4'000'000) continue;
      canvas.node = node;
      // Owned here until the end of the loop body, because the tools are handed only the raw
      // pointer.
      std::unique_ptr<platform::CPalette> local = node->MakeLocalPaletteHandle();
      tools.SetPalette(local ? local.get() : doc.GetDocPalette());
      ASSERT_TRUE(tools.SetFrame(node->GetPixels(), w, h));
      const auto states = EditFrame(tools, undo, node);
      // One state from before the edits plus one for each of the four tools; the loops below rely
      // on this pairing of states and steps.
      ASSERT_EQ(states.size(), 5u) << name.toStdString() << " frame " << n << ": a step was not recorded";
      for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(undo.Undo());
        ASSERT_EQ(Snapshot(node), states[i - 1]) << name.toStdString() << " frame " << n << " undo to " << i - 1;
      }
      for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(undo.Redo());
        ASSERT_EQ(Snapshot(node), states[i]) << name.toStdString() << " frame " << n << " redo to " << i;
      }
      ++frames;
    }
  }
  // The threshold is divided by the number of shards: with four, each run needs more than 25
  // frames.
  EXPECT_GT(frames, 100 / testsupport::CorpusShardCount());
}

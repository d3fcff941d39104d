/*
 * Records what undo lists and tools ask of the window around them, so that tests can run them
 * without one. Requests that would repaint or notify end up in vectors and counters for a test to
 * read, while changes to pixels, frame properties, transparency and nodes take effect on plain
 * members. FakeHost reaches the pixels through a bare canvas pointer, which a test must set before
 * the first frame switch.
 */
#pragma once
// A small frame and a recording main dialog for the undo list and tool tests.
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/frame_edits.h"
#include "quillet/document/gif_node.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/undo_host.h"

#include <map>
#include <vector>

namespace imagetest {

struct FakeFrame : image::IUndoCanvas {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::vector<PixelBox> redrawn;
  int redrawAll = 0;

  FakeFrame(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  // Rows follow one another without padding: in a frame 10 wide, (3, 2) is byte 2 * 10 + 3 = 23.
  // The point must lie inside the frame.
  uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint8_t* CanvasPixels() override { return pixels.empty() ? nullptr : pixels.data(); }
  int CanvasWidth() const override { return width; }
  int CanvasHeight() const override { return height; }
  void RedrawFrameRect(const PixelBox& r) override { redrawn.push_back(r); }
  void RedrawAll() override { ++redrawAll; }
};

// Frames by number; SwitchToFrame points the canvas at another frame's pixels.
struct FakeHost : image::IUndoFrameHost {
  FakeFrame* canvas = nullptr;
  std::map<int, std::vector<uint8_t>> frames;  // other frames' pixels, swapped in on a switch
  int current = -1;
  std::vector<int> switches;
  int modified = 0;
  document::FrameProperties props;
  int transparent = -1;
  std::unique_ptr<CGifNode> currentNode;
  CAGDoc* doc = nullptr;   // where frame steps swap
  std::vector<int> shown;  // the frame each frame step asked to show

  int CurrentFrameNumber() const override { return current; }
  // The shown pixels are stored under the old number before the new ones come in, so that edits
  // survive a round trip. A number without an entry gets an empty vector from the map, and
  // CanvasPixels then returns null while width and height stay as they were.
  void SwitchToFrame(int n) override {
    switches.push_back(n);
    frames[current] = canvas->pixels;
    canvas->pixels = frames[n];
    current = n;
  }
  void MarkModified() override { ++modified; }
  document::FrameProperties ReadFrameProperties() override { return props; }
  void ApplyFrameProperties(const document::FrameProperties& p) override { props = p; }
  int CurrentTransparentIndex() override { return transparent; }
  void SetTransparency(bool on, int index) override { transparent = on ? index : -1; }
  void SetTransparentIndex(int index) override { transparent = index; }
  // After the swap the parameter holds the node shown before, so the caller owns it and can pass
  // it back to reverse the step.
  std::unique_ptr<CGifNode> ReplaceCurrentFrameNode(std::unique_ptr<CGifNode> node) override {
    std::swap(node, currentNode);
    return node;
  }
  void SwapFrameEdit(document::FrameEdit& edit) override {
    if (doc) shown.push_back(edit.SwapWith(*doc));
  }
};

struct FakeToolView : image::IToolView {
  std::vector<PixelBox> redrawn;
  std::vector<int> notes;
  int bandChanges = 0;
  int modified = 0;
  void RedrawFrameRect(const PixelBox& r) override { redrawn.push_back(r); }
  void BandChanged() override { ++bandChanges; }
  void Notify(int code) override { notes.push_back(code); }
  void MarkModified() override { ++modified; }
  void ShowFailure(const base::Failure& failure) override {
    base::ShowMessages(nullptr, base::Outcome::Failed(failure));
  }
  int Count(int code) const {
    int n = 0;
    for (int c : notes) n += c == code;
    return n;
  }
};

}  // namespace imagetest

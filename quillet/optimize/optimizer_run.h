#pragma once
// What one optimisation run carries besides its data: the allocation seam (tests make a
// chosen allocation fail) and the error recording. One per run; nothing is kept between runs.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace optimize {

class COptimizerRun {
 public:
  // Tests: the allocation with this number (0 = the first of the run) fails; -1 never.
  void SetFailingAllocation(int number) { m_failAt = number; }

  // Gives `buffer` `size` zero bytes; false (with error common::kStrOutOfMemory recorded at `location`) when
  // the memory cannot be had.
  bool Allocate(std::vector<uint8_t>& buffer, size_t size, int location);

  // Records an out-of-memory failure (common::kStrOutOfMemory) at `location`.
  void RecordNoMemory(int location);
  // Buffers above this are refused before any allocation (a frame may hold 16384 × 16384
  // pixels; offsets can place frames so that their union is far larger).
  static constexpr size_t kMaxBufferBytes = size_t(1) << 28;
  // Records a failure with the program's own message `id`.
  void RecordError(int id, int location);
  // A failed write of the output: "Unable to save the file" with the path and the reason.
  void RecordWriteError(const QString& path, const QString& reason, int location);

 private:
  int m_failAt = -1;
  int m_allocations = 0;
};

}  // namespace optimize

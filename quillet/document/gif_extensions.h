#pragma once
// What every GIF this program writes spells the same way, whether the document saves itself
// or the optimiser writes its copy: colour-table sizes, the NETSCAPE looping block and the
// marker that ends the personal comment's data.
#include "libs/gifcodec/gif_records.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CGifHdr;

namespace gifext {

// Appended to the text of the personal comment: byte 1, then "ORVPCMT" (8 bytes, no NUL).
inline constexpr char kPersonalMarker[] = "\x01ORVPCMT";
inline constexpr size_t kPersonalMarkerLength = 8;

std::string WithPersonalMarker(const std::string& text);
// True when the data from `markAt` (a comment's first byte 1) to the end is exactly the marker.
bool IsPersonalMarkerAt(const std::string& text, size_t markAt);

// Powers of two a GIF colour table can have: the count rounded up among 2, 4, ..., 256.
int RoundTableSize(int count);
int TableBits(int tableSize);  // log2: 1 for 2 entries .. 8 for 256

// The looping block a header asks for: none when the loop count is 0 and the file does not
// loop for ever. Fills `data` (sub-block id 1, then the count low byte first; 0 = for ever).
bool LoopingData(const CGifHdr& hdr, uint8_t data[3]);
// "NETSCAPE" "2.0" pointing at the 3 bytes LoopingData filled (the caller keeps them alive).
gifcodec::ApplicationRecord LoopingRecord(uint8_t* data);

}  // namespace gifext

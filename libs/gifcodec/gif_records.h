#pragma once
// Block records: how a GIF file travels between the codec and its callers. Every record
// starts with its kind; the fields follow in a fixed order. Buffers the records point to
// belong to whoever filled the pointer (the codec never frees them).
#include <cstddef>
#include <cstdint>

namespace gifcodec {

enum RecordKind : int32_t {
  kKindScreen = 1,
  kKindImage = 2,
  kKindGraphicControl = 3,  // not produced; ignored when met
  kKindComment = 4,
  kKindApplication = 5,
  kKindTrailer = 6,
};

// Logical screen descriptor and global colour table.
struct ScreenRecord {
  int32_t kind = kKindScreen;
  int32_t width = 0;            // pixels
  int32_t height = 0;           // pixels
  int32_t globalTableFlag = 0;  // 1: a global colour table follows
  int32_t colorCount = 0;       // entries of the global table (power of two when written)
  uint8_t* entries = nullptr;   // colorCount × 4 bytes: red, green, blue, 0
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  int32_t background = 0;  // background colour index
  int32_t tableBits = 0;   // log2(colorCount)
};

// Image descriptor, its graphic control values and its pixels.
struct ImageRecord {
  int32_t kind = kKindImage;
  int32_t left = 0;  // offset inside the logical screen, pixels
  int32_t top = 0;
  int32_t width = 0;  // pixels
  int32_t height = 0;
  int32_t interlaced = 0;  // 1: stored in the four interlace passes
  int32_t reserved1 = 0;
  int32_t graphicControl = 0;    // bit 0: a graphic control extension precedes the image
  int32_t transparencyFlag = 0;  // 1: transparentIndex is in force
  int32_t userInput = 0;         // 1: wait for user input
  int32_t disposal = 0;          // 0..7 as stored; 0 none, 1 keep, 2 background, 3 previous
  int32_t delay = 0;             // hundredths of a second
  int32_t transparentIndex = 0;
  int32_t encoderWord = 4;          // 4, or 64 when the global table has 2 entries
  int32_t localTableFlag = 0;       // 1: localEntries holds the image's own colour table
  int32_t localCount = 0;           // entries of the local table
  uint8_t* localEntries = nullptr;  // localCount × 4 bytes
  uint8_t* pixels = nullptr;        // width × height indices, rows top to bottom in display order
  int32_t codeBits = 0;             // bits of the colour table the image uses (LZW size = max(2, bits))
  int32_t bytesPerPixel = 1;
  int32_t stride = 0;  // = width
  int32_t reserved2 = 0;
  // Optional, for writing only: the image's finished LZW code stream (no sub-block framing),
  // made for the pixels in file order (interlaced rows when interlaced) at `minCodeSize`.
  // The writer then stores it as it is instead of compressing `pixels` itself (which may then
  // be null).
  const uint8_t* codeData = nullptr;
  int32_t codeDataSize = 0;
  int32_t minCodeSize = 0;  // 2..8, with codeData
};

// Comment extension: the text of all its sub-blocks joined.
struct CommentRecord {
  int32_t kind = kKindComment;
  char* text = nullptr;  // length + 1 bytes, NUL-terminated
  int32_t length = 0;    // bytes without the NUL
};

// Application extension.
struct ApplicationRecord {
  int32_t kind = kKindApplication;
  char identifier[12] = {};  // 8 characters and NUL
  char authCode[4] = {};     // 3 characters and NUL
  uint8_t* data = nullptr;   // dataSize bytes; absent when the caller did not want them
  int32_t dataSize = 0;
};

struct TrailerRecord {
  int32_t kind = kKindTrailer;
};

// Any record; `kind` is readable through every member (common initial field).
union GifRecord {
  int32_t kind;
  ScreenRecord screen;
  ImageRecord image;
  CommentRecord comment;
  ApplicationRecord application;
  TrailerRecord trailer;
  GifRecord() : kind(0) {}
};

// Size in bytes of a record of `kind`; 0 for kinds that have no record.
size_t RecordSize(int32_t kind);

// A growable list of records (the caller owns the list; the list never owns buffers).
struct ChunkList;

enum ChunkActionCode : int32_t {
  kChunkCreate = 1,   // list 0, arg = room for records; returns the list or 0
  kChunkDestroy = 2,  // destroys the list, not the buffers its records point to
  kChunkAppend = 3,   // appends a copy of the arg-byte record; nonzero on success
  kChunkCount = 4,    // number of records
  kChunkGet = 5,      // pointer to record arg (from 0), changeable in place; 0 when out of range
};

intptr_t ChunkAction(ChunkList* list, int32_t action, intptr_t arg, const void* record);

// Typed forms of the same actions.
ChunkList* ChunkCreate(int room);
void ChunkDestroy(ChunkList* list);
bool ChunkAppend(ChunkList* list, const void* record, size_t size);
int ChunkCount(const ChunkList* list);
GifRecord* ChunkGet(ChunkList* list, int index);

}  // namespace gifcodec

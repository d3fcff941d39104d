/*
 * Stores GIF records by value in one vector of equal-sized unions, reached through typed functions
 * or through one action-code call that forwards to them.
 */
#include "libs/gifcodec/gif_records.h"

#include <cstring>
#include <new>
#include <vector>

namespace gifcodec {

struct ChunkList {
  std::vector<GifRecord> records;
};

size_t RecordSize(int32_t kind) {
  switch (kind) {
    case kKindScreen: return sizeof(ScreenRecord);
    case kKindImage: return sizeof(ImageRecord);
    case kKindComment: return sizeof(CommentRecord);
    case kKindApplication: return sizeof(ApplicationRecord);
    case kKindTrailer: return sizeof(TrailerRecord);
    default: return 0;
  }
}

ChunkList* ChunkCreate(int room) {
  auto* list = new (std::nothrow) ChunkList;
  if (list && room > 0) list->records.reserve(size_t(room));
  return list;
}

void ChunkDestroy(ChunkList* list) { delete list; }

bool ChunkAppend(ChunkList* list, const void* record, size_t size) {
  if (!list || !record || size < sizeof(int32_t) || size > sizeof(GifRecord)) return false;
  GifRecord copy;
  // Zeroing first lets a caller pass a shorter record: an ImageRecord that ends before codeData
  // reads back with codeData null, so the writer compresses its pixels.
  std::memset(static_cast<void*>(&copy), 0, sizeof(copy));
  std::memcpy(&copy, record, size);
  list->records.push_back(copy);
  return true;
}

int ChunkCount(const ChunkList* list) { return list ? int(list->records.size()) : 0; }

GifRecord* ChunkGet(ChunkList* list, int index) {
  if (!list || index < 0 || index >= int(list->records.size())) return nullptr;
  // The pointer leads into the vector's own storage, so it dangles after an append that
  // reallocates or once the list is destroyed.
  return &list->records[size_t(index)];
}

intptr_t ChunkAction(ChunkList* list, int32_t action, intptr_t arg, const void* record) {
  switch (action) {
    case kChunkCreate: return reinterpret_cast<intptr_t>(ChunkCreate(int(arg)));
    case kChunkDestroy: ChunkDestroy(list); return 1;
    // A negative arg turns into a huge size_t, which the upper size check in ChunkAppend refuses.
    case kChunkAppend: return ChunkAppend(list, record, size_t(arg)) ? 1 : 0;
    case kChunkCount: return ChunkCount(list);
    case kChunkGet: return reinterpret_cast<intptr_t>(ChunkGet(list, int(arg)));
    default: return 0;
  }
}

}  // namespace gifcodec

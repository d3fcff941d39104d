#pragma once
// The message box's pictures with GDI, as premultiplied BGRA for a layered window: the
// style (an Enhanced Metafile played by GDI itself, or a GIF through the shared decoder),
// a plain box when there is none, and the message text in the package's font.
#include "parcelon/format/font_record.h"
#include "parcelon/winplayer/canvas.h"

#include <string>

#include <windows.h>

namespace parcelon::win {

// A 32-bit top-down DIB section of `size`; `bits` points at its pixels.
HBITMAP MakeDib(ShowSize size, uint32_t** bits);

// The style picture's own size: a metafile's bounds, a GIF's logical screen; empty when it
// has none we can use (not the kind it claims, or larger than 4096 pixels a side).
ShowSize StylePictureSize(const std::string& bytes, uint32_t kind);

// The style drawn to fill `size`; empty when it cannot be drawn. A metafile is played twice,
// on black and on white, so what it leaves unpainted becomes see-through.
Pixels RenderStylePicture(const std::string& bytes, uint32_t kind, ShowSize size);

// The box shown when there is no picture: the dialog colour with a dark edge.
Pixels PlainBox(ShowSize size);

// `text` (UTF-8) in the record's font and `colorref` (0x00BBGGRR), wrapped inside `box` and
// centred in it (a text taller than the box starts at its top and is cut at its bottom).
void DrawMessageText(Pixels& pixels, ShowSize size, const std::string& text, const LOGFONTA& record, uint32_t colorref,
                     const ShowRect& box);

}  // namespace parcelon::win

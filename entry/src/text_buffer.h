// The entry point's 256-character text buffers (255 bytes and the terminator)
// and the length-checked copies that fill them. Lengths are counted in bytes
// of the 8-bit text, as the host holds it.
#pragma once

#include "engine/sizing_expert.h"

using TextBuffer = char[kTextBufferSize];

// Copies `text` and its terminator into `buffer` when it fits in 255 bytes and
// returns true. A null text copies as empty. A text that does not fit leaves
// the buffer empty and returns false: it is refused, never cut.
bool CopyIntoTextBuffer(TextBuffer& buffer, const char* text);

// True when the host left a non-empty text terminated inside `buffer`.
bool HoldsText(const TextBuffer& buffer);

// Empties all 256 characters of `buffer`.
void EmptyTextBuffer(TextBuffer& buffer);

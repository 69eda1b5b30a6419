/*
 * Fills, tests and clears fixed-size text buffers, with one length limit behind both the copy and
 * the fit test.
 */
#include "text_buffer.h"

#include "entry/acceptance.h"

#include <cstring>

std::size_t entry::LongestText() { return kTextBufferSize - 1; }

bool entry::TextFits(std::size_t length) { return length <= LongestText(); }

bool CopyIntoTextBuffer(TextBuffer& buffer, const char* text) {
    buffer[0] = '\0';
    if (text == nullptr) return true;
    const std::size_t length = std::strlen(text);
    if (!entry::TextFits(length)) return false;
    // The extra byte is the terminator, so a 255-byte text fills all 256.
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool HoldsText(const TextBuffer& buffer) {
    // The search is bounded, so an unterminated buffer is rejected without reading past its end.
    return buffer[0] != '\0' && std::memchr(buffer, '\0', kTextBufferSize) != nullptr;
}

void EmptyTextBuffer(TextBuffer& buffer) { std::memset(buffer, 0, kTextBufferSize); }

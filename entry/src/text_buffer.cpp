#include "text_buffer.h"

#include <cstring>

bool CopyIntoTextBuffer(TextBuffer& buffer, const char* text) {
    buffer[0] = '\0';
    if (text == nullptr) return true;
    const std::size_t length = std::strlen(text);
    if (length > kTextBufferSize - 1) return false;
    std::memcpy(buffer, text, length + 1);
    return true;
}

bool HoldsText(const TextBuffer& buffer) {
    return buffer[0] != '\0' && std::memchr(buffer, '\0', kTextBufferSize) != nullptr;
}

void EmptyTextBuffer(TextBuffer& buffer) { std::memset(buffer, 0, kTextBufferSize); }

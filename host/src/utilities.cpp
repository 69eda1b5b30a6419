// Message printing, rounding, number texts and the apply flag.
#include "host/cvx_utilities.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool applyFlag = false;

namespace {

// The keeper of the messages shown on this thread, if any.
thread_local CvxMessageKeeper threadKeeper = nullptr;
thread_local void* threadKeeperContext = nullptr;

}  // namespace

void set_thread_message_keeper(CvxMessageKeeper keeper, void* context) {
    threadKeeper = keeper;
    threadKeeperContext = context;
}

// The text and its line feed go out in one write, so that the messages of
// calls on other threads never land between them. Should the line not be
// allocated, the two are written one after the other.
int m_printf(const char* text) {
    if (text == nullptr) return 0;
    if (threadKeeper != nullptr) {
        threadKeeper(text, threadKeeperContext);
        return 1;
    }
    const std::size_t length = std::strlen(text);
    char* const line = static_cast<char*>(std::malloc(length + 1));
    if (line == nullptr) {
        std::fputs(text, stderr);
        std::fputc('\n', stderr);
        return 1;
    }
    std::memcpy(line, text, length);
    line[length] = '\n';
    std::fwrite(line, 1, length + 1, stderr);
    std::free(line);
    return 1;
}

// The two parts joined in one text; should it not be allocated, written as
// they come, the parts and the line feed one after the other.
int m_printf_pair(const char* first, const char* second) {
    const char* const parts[2] = {first != nullptr ? first : "", second != nullptr ? second : ""};
    const std::size_t firstLength = std::strlen(parts[0]);
    const std::size_t secondLength = std::strlen(parts[1]);
    char* const text = static_cast<char*>(std::malloc(firstLength + 2 + secondLength + 1));
    if (text == nullptr) {
        std::fputs(parts[0], stderr);
        std::fputs(": ", stderr);
        std::fputs(parts[1], stderr);
        std::fputc('\n', stderr);
        return 1;
    }
    std::memcpy(text, parts[0], firstLength);
    std::memcpy(text + firstLength, ": ", 2);
    std::memcpy(text + firstLength + 2, parts[1], secondLength + 1);
    const int shown = m_printf(text);
    std::free(text);
    return shown;
}

double compiler_round(double value) { return std::round(value); }

int compiler_float_to_string(double value, char* buffer) {
    // The shortest round-trip text of a double is at most 24 characters, far
    // inside the host's 256-character buffer.
    constexpr int kBufferSize = 256;
    const std::to_chars_result written = std::to_chars(buffer, buffer + kBufferSize - 1, value);
    *written.ptr = '\0';
    return static_cast<int>(written.ptr - buffer);
}

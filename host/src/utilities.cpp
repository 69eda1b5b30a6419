// Message printing, rounding, number texts and the apply flag.
#include "host/cvx_utilities.h"

#include <charconv>
#include <cmath>
#include <cstdio>

bool applyFlag = false;

int m_printf(const char* text) {
    if (text == nullptr) return 0;
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    return 1;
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

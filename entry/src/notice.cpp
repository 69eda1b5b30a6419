// The modal error notice of the entry point.
#include "entry/notice.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include "host/cvx_utilities.h"
#endif

namespace {

// The installed notifier; null: the platform's own.
NoticeHandler installedHandler = nullptr;

void PlatformNotice(const char* text, const char* caption) {
#if defined(_WIN32)
    MessageBoxA(nullptr, text, caption, MB_ICONERROR | MB_OK);
#else
    // Without a desktop the notice is one line, "caption: text", shown as the
    // host shows a message (so that a thread that keeps its messages keeps it).
    m_printf_pair(caption, text);
#endif
}

}  // namespace

void ShowErrorNotice(const char* text, const char* caption) {
    if (installedHandler != nullptr) installedHandler(text, caption);
    else PlatformNotice(text, caption);
}

NoticeHandler SetNoticeHandler(NoticeHandler handler) {
    const NoticeHandler previous = installedHandler;
    installedHandler = handler;
    return previous;
}

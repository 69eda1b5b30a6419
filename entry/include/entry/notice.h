// The modal error notice that the entry point shows for an invalid stream
// entry: a Windows message box in the Windows build, a line on standard error
// elsewhere. Programs and tests may install their own notifier.
#pragma once

using NoticeHandler = void (*)(const char* text, const char* caption);

// Shows `text` under `caption` with the error icon and a single OK button.
void ShowErrorNotice(const char* text, const char* caption);

// Replaces the notifier; null restores the platform's own. Returns the one
// installed before (null when it was the platform's own), so a caller can put
// it back.
NoticeHandler SetNoticeHandler(NoticeHandler handler);

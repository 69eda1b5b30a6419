#include "entry/notice.h"
// Placeholder until the notice lands.
void ShowErrorNotice(const char*, const char*) {}
NoticeHandler SetNoticeHandler(NoticeHandler) { return nullptr; }

#include "entry/sizing_call.h"
// Placeholder until the data exchange lands.
int RunSizingCall(CvxProject*, CStrList*, CStrList*, CStrList*, CStrList*, int, CSizingExpert*) { return 0; }

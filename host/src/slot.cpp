// Value-text slots.
#include "host/cvx_objects.h"
// Placeholder until the value-text parser lands.
CvxSlot::CvxSlot(const char*, VX_SLOT_TYPE) {}
CvxSlot::~CvxSlot() = default;
int CvxSlot::IsValid() const { return valid_; }
int CvxSlot::IsNumber() const { return number_; }
double CvxSlot::Number() const { return value_; }
int CvxSlot::HasUnits() const { return !units_.empty(); }
const char* CvxSlot::Units() const { return units_.c_str(); }

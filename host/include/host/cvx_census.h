// Counts of the host objects alive at a moment. Host programs and tests take
// one before and one after a call of the sizing module: every object that the
// call created must have been released, on every path. The counts cover every
// thread; while calls run on other threads a reading is only a snapshot.
#pragma once

#include "host/host_api.h"

struct CvxLiveObjects {
    int streams = 0;
    int configurations = 0;
    int slots = 0;
    int strings = 0;
    int listPairs = 0;
    int lists = 0;

    bool operator==(const CvxLiveObjects& other) const {
        return streams == other.streams && configurations == other.configurations && slots == other.slots &&
               strings == other.strings && listPairs == other.listPairs && lists == other.lists;
    }
    bool operator!=(const CvxLiveObjects& other) const { return !(*this == other); }
};

CVX_HOST_API CvxLiveObjects CvxLiveObjectCount();

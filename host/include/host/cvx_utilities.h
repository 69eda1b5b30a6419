// The host's utility services: units conversion, design criteria, message
// printing, rounding, number texts, and the global apply flag.
#pragma once

#include "host/host_api.h"

// Failure codes of units_adjust.
enum CvxUnitsResult {
    kUnitsConverted = 0,
    kUnitsUnknown = 1,        // a units text is not known
    kUnitsIncompatible = 2,   // the two texts name units of different kinds
    kUnitsNoValue = 3,        // the input or output address is null
};

// Converts *input from `fromUnits` to `toUnits` into *output, and writes the
// target units text into `unitsBuffer` (256 characters) when it is not null.
// Units texts are compared case-insensitively after trimming and collapsing
// inner white space; two texts that name the same unit copy the value
// unchanged. An unknown text or a conversion between different kinds leaves
// *output untouched and returns a failure code. `option` and `mode` are the
// host's conversion options; "" and "b" ask for a plain value conversion.
CVX_HOST_API int units_adjust(const char* fromUnits, const char* toUnits, const double* input, double* output,
                              char* unitsBuffer, const char* option, const char* mode);

// The kind of unit that a units text names ("length", "temperature", "heat
// rate", ...), compared as units_adjust compares texts; null for a text that
// units_adjust does not know. Two texts convert into each other exactly when
// both are known and of one kind.
CVX_HOST_API const char* units_kind(const char* units);

// The units that units_adjust knows, in the order of its table, each by one
// spelling: the text of unit `index` (from 0), with its kind in *kind (as
// units_kind names it) and in *si nonzero when it is the SI unit of its kind;
// null, the outputs untouched, for an index past the last. Either output may
// be null.
CVX_HOST_API const char* units_text_at(int index, const char** kind, int* si);

// Reads the design criterion `name` of `category` from the project of the
// configuration object live on the calling thread, converted to `toUnits`,
// into *value. Leaves *value untouched when there is no such criterion, no
// live configuration on this thread, or the units cannot be converted.
// Returns nonzero when *value was written.
CVX_HOST_API int qrt_get_and_adjust_criteria_n(const char* category, const char* name, double* value,
                                               const char* toUnits);

// Shows one message text to the user: one line on standard error. The text is
// printed as it stands; it is not a format.
CVX_HOST_API int m_printf(const char* text);

// Shows a message of two parts, `first` and `second` joined by ": ", as one
// line (m_printf).
CVX_HOST_API int m_printf_pair(const char* first, const char* second);

// A thread may keep the messages shown on it rather than write them (a batch
// on several threads prints each call's messages in the order of its cases):
// while a keeper is set on the thread, each message's text, without its line
// feed, goes to keeper(text, context) and nothing is written. Null sets none.
using CvxMessageKeeper = void (*)(const char* text, void* context);
CVX_HOST_API void set_thread_message_keeper(CvxMessageKeeper keeper, void* context);

// The nearest whole number; halves go away from zero.
CVX_HOST_API double compiler_round(double value);

// Writes the shortest text that reads back to the same double into `buffer`
// (256 characters), independent of the process locale. Returns the length.
CVX_HOST_API int compiler_float_to_string(double value, char* buffer);

// Set by the host when the user asks for the item's values to be applied.
// The sizing module reads it and never writes it.
extern CVX_HOST_API bool applyFlag;

// Export and import of the host library's classes, functions and globals.
// On Windows the host libraries are DLLs of their own and the sizing module
// imports from them; elsewhere they are a shared object with default
// visibility in a build whose visibility is hidden by default.
#pragma once

#if defined(_WIN32)
#  if defined(CVX_HOST_BUILDING)
#    define CVX_HOST_API __declspec(dllexport)
#  else
#    define CVX_HOST_API __declspec(dllimport)
#  endif
#else
#  define CVX_HOST_API __attribute__((visibility("default")))
#endif

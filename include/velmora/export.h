/* What the library exports: VELMORA_API marks the public classes and
 * functions, the only symbols a shared libvelmora (velmora.dll) makes
 * visible; everything else is built hidden. A program that links a static
 * libvelmora defines VELMORA_STATIC (the CMake package and velmora.pc do it
 * for such a build). Plain C, so that velmora.h can use it too. */
#ifndef VELMORA_EXPORT_H
#define VELMORA_EXPORT_H

#if defined(VELMORA_STATIC)
#define VELMORA_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(VELMORA_BUILDING_LIBRARY)
#define VELMORA_API __declspec(dllexport)
#else
#define VELMORA_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define VELMORA_API __attribute__((visibility("default")))
#else
#define VELMORA_API
#endif

#endif /* VELMORA_EXPORT_H */

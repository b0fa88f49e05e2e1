#pragma once
/// @file
/// The export macro of the public classes.

#include <QtCore/qcompilerdetection.h>

/// Marks the classes a program may use from the Pagora and Fitora libraries.
/// The libraries are built with hidden visibility, so nothing else of them is
/// visible to the program.
#if defined(PAGORA_BUILD_LIBRARY)
#define PAGORA_EXPORT Q_DECL_EXPORT
#else
#define PAGORA_EXPORT Q_DECL_IMPORT
#endif

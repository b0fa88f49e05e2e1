#pragma once
// The composition root's Qt half: installs the Qt implementations of the
// platform's services. Programs call it at start-up (the pagora command, the
// public Qt classes, the test and benchmark programs); the interfaces below
// platform/qt know none of it.

namespace platform::qt {

// Installs Qt's user interface, system printers (with the embedded PDF
// printer), print dialog, rich-text layout and memory surfaces, each where
// no implementation is installed yet: a program that installed its own keeps
// it. Safe to call more than once.
void InstallQtPlatform();

}  // namespace platform::qt

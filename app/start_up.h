#pragma once

// The program from start to end: the floating-point reset, the font preload, the application, the
// main window with its commands and the event loop. main() is this call; the floating-point test's
// launcher and the first-frame probe call it too, so that they run the very program.
int runApplication(int& argc, char** argv);

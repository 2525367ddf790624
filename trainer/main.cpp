/*
 * Hands the process entry to RunMainWindow and returns its result.
 */
#include <windows.h>

#include "MainForm/MainForm.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return RunMainWindow(instance, show); }

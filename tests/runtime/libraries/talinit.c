/* An extension library that tells what Init was handed: the owner window and the window in the
   variable slot A points at, each as its title ("none" when it is no window), appended with the
   EXTERNAL parameter to initlog.txt in the current folder. The function TIMAIN reads the variable
   again when it is called, so a script can see what the variable holds later. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#define EXPORT __declspec(dllexport)

static const intptr_t* mainWindow;
static char text[300];

static const char* TitleOf(intptr_t handle) {
  const HWND h = (HWND)handle;
  if (!h || !IsWindow(h)) return "none";
  if (GetWindowTextA(h, text, sizeof text) == 0) return "untitled";
  return text;
}

EXPORT const char* Init(intptr_t owner, void (*callback)(const char*), const char* parameter, intptr_t* slotA,
                        intptr_t* slotB) {
  (void)callback;
  mainWindow = (const intptr_t*)*slotA;
  FILE* f = fopen("initlog.txt", "ab");
  if (f) {
    fprintf(f, "%s|owner %s|", parameter, TitleOf(owner));
    fprintf(f, "main %s|same %d\r\n", TitleOf(*mainWindow), owner == *mainWindow);
    fclose(f);
  }
  *slotA = 1;
  *slotB = 0;
  return "TIMAIN";
}

EXPORT const char* FuncProc(const char* block) {
  (void)block;
  return TitleOf(*mainWindow);
}

EXPORT int StatProc(void) { return 0; }

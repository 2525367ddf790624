/* An extension library that offers the dialog element type GAUGE: a STATIC child window made in the
   parent window it is told about. Every message it receives is appended as one line to the log file
   named by the EXTERNAL parameter, its fields joined by '/'. Chosen statuses: SET "fail" answers 5,
   "soft" -1, "crash" faults; the text of an element reading "odd" has the status -1. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __declspec(dllexport)

static char logPath[MAX_PATH] = "gauge.log";
static HWND parentWindow;
static int lastStatus;
static char text[256];

struct Gauge {
  char name[64];
  HWND window;
};
static struct Gauge gauges[8];

static struct Gauge* Find(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (gauges[i].window && _stricmp(gauges[i].name, name) == 0) return &gauges[i];
  return NULL;
}

/* Splits `message` into at most `count` fields (0: up to and including the first empty one) and
   logs them. Returns the number of fields. */
static int Fields(const char* message, int count, const char** out, int max) {
  int n = 0;
  const char* p = message;
  for (;;) {
    if (n < max) out[n] = p;
    ++n;
    const size_t len = strlen(p);
    if ((count == 0 && len == 0) || n == count) break;
    p += len + 1;
  }
  FILE* f = fopen(logPath, "ab");
  if (f) {
    p = message;
    for (int i = 0; i < n; ++i) {
      fprintf(f, i ? "/%s" : "%s", p);
      p += strlen(p) + 1;
    }
    fputs("\r\n", f);
    fclose(f);
  }
  return n;
}

static int FieldCount(const char* word) {
  static const char* const kThree[] = {"CLEAR", "FOCUS", "SHOW", "HIDE", "ENABLE", "DISABLE", "DETACH"};
  if (strcmp(word, "SETPARENT") == 0) return 5;
  if (strcmp(word, "ADD") == 0) return 0;
  if (strcmp(word, "SET") == 0 || strcmp(word, "REMOVE") == 0) return 4;
  if (strcmp(word, "SETPOS") == 0) return 7;
  for (int i = 0; i < 7; ++i)
    if (strcmp(word, kThree[i]) == 0) return 3;
  return 2;
}

EXPORT const char* Init(intptr_t owner, void* callback, const char* parameter, intptr_t* slotA, intptr_t* slotB) {
  (void)owner, (void)callback;
  if (parameter && *parameter) snprintf(logPath, sizeof logPath, "%s", parameter);
  *slotA = 1;
  *slotB = 0;
  return "~GAUGE";
}

EXPORT int CommandProc(const char* message) {
  const char* word = message + strlen(message) + 1;
  const char* f[16];
  const int n = Fields(message, FieldCount(word), f, 16);
  if (strcmp(word, "SETPARENT") == 0) {
    parentWindow = (HWND)(uintptr_t)_strtoui64(f[2], NULL, 10);
    return 0;
  }
  if (strcmp(word, "ADD") == 0) {
    for (int i = 0; i < 8; ++i) {
      if (gauges[i].window) continue;
      snprintf(gauges[i].name, sizeof gauges[i].name, "%s", f[3]);
      const int w = atoi(f[6]), h = atoi(f[7]);
      gauges[i].window = CreateWindowExA(0, "STATIC", n > 9 && *f[8] ? f[8] : f[3], WS_CHILD | WS_VISIBLE | SS_SUNKEN,
                                         atoi(f[5]), atoi(f[4]), w > 0 ? w : 80, h > 0 ? h : 20, parentWindow, NULL,
                                         GetModuleHandleA(NULL), NULL);
      return gauges[i].window ? 0 : 21;
    }
    return 21;
  }
  struct Gauge* g = Find(f[2]);
  if (!g) return 23;
  if (strcmp(word, "SET") == 0) {
    if (strcmp(f[3], "crash") == 0) *(volatile int*)(uintptr_t)0 = 1;
    if (strcmp(f[3], "fail") == 0) return 5;
    if (strcmp(f[3], "soft") == 0) return -1;
    SetWindowTextA(g->window, f[3]);
  } else if (strcmp(word, "CLEAR") == 0) {
    SetWindowTextA(g->window, "");
  } else if (strcmp(word, "SHOW") == 0 || strcmp(word, "HIDE") == 0) {
    ShowWindow(g->window, word[0] == 'S' ? SW_SHOW : SW_HIDE);
  } else if (strcmp(word, "ENABLE") == 0 || strcmp(word, "DISABLE") == 0) {
    EnableWindow(g->window, word[0] == 'E');
  } else if (strcmp(word, "SETPOS") == 0) {
    const int w = atoi(f[5]), h = atoi(f[6]);
    MoveWindow(g->window, atoi(f[4]), atoi(f[3]), w > 0 ? w : 80, h > 0 ? h : 20, TRUE);
  } else if (strcmp(word, "REMOVE") == 0) {
    DestroyWindow(g->window);
    g->window = NULL;
  }
  return 0;
}

EXPORT const char* FuncProc(const char* message) {
  const char* f[4];
  Fields(message, 2, f, 4);
  const struct Gauge* g = Find(f[1]);
  text[0] = 0;
  if (g) GetWindowTextA(g->window, text, sizeof text);
  lastStatus = !g ? 23 : strcmp(text, "odd") == 0 ? -1 : 0;
  return text;
}

EXPORT int StatProc(void) { return lastStatus; }

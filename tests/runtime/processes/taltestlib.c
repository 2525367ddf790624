/* A library the script tests call: through @LIB, one export per argument and result type, and as an
   extension library through Init, CommandProc, FuncProc and StatProc. Built twice, as taltestlib.dll
   and taltestone.dll, so a script can load two extensions with different names. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __declspec(dllexport)

static char text[1024];

/* Every slot with its position as weight: shows all twelve arrive, in order. */
EXPORT int64_t TlWeighted(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, int64_t h,
                          int64_t i, int64_t j, int64_t k, int64_t l) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j + 11 * k + 12 * l;
}

/* The full 64 bits of each integer slot and the string behind the first, as hexadecimal text. */
EXPORT const char* TlSlots(const char* s, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  snprintf(text, sizeof text, "%s|%llx|%llx|%llx|%llx", s ? s : "(null)", (unsigned long long)a,
           (unsigned long long)b, (unsigned long long)c, (unsigned long long)d);
  return text;
}

/* A 32-bit result whose register's upper half is not sign-extended. */
EXPORT uint32_t TlMinusSeven(void) { return (uint32_t)-7; }

EXPORT int TlIsTrue(int b) { return b != 0; }

EXPORT int TlStrLen(const char* s) { return (int)strlen(s); }

/* Writes its argument through a null pointer. */
EXPORT int TlCrash(int v) {
  volatile int* p = (volatile int*)(uintptr_t)0;
  *p = v;
  return v;
}

/* The extension protocol. */
typedef void (*EventCallback)(const char*);
static EventCallback postEvent;
static int lastStatus;
static char names[256];

EXPORT const char* Init(intptr_t owner, EventCallback callback, const char* parameter, intptr_t* slotA,
                        intptr_t* slotB) {
  (void)owner;
  postEvent = callback;
  /* What the runtime handed over: slot A points at a window-handle variable, slot B at the script's id. */
  const intptr_t* mainWindow = (const intptr_t*)*slotA;
  const char* scriptId = (const char*)*slotB;
  FILE* f = fopen("extinit.txt", "ab");
  if (f) {
    fprintf(f, "%s|%lld|%d\r\n", parameter, (long long)*mainWindow, (int)strlen(scriptId));
    fclose(f);
  }
  if (strcmp(parameter, "none") == 0) return "";
  *slotA = 3;
  *slotB = 1;
  if (strcmp(parameter, "one") == 0) return "TLONE";
  strcpy(names, "TLCMD|TLFUNC||*1025.TLMSG!");
  return names;
}

/* The block as text: fields joined by '/', up to the first empty one (the block's end shows as one). */
static const char* Fields(const char* block, int count) {
  text[0] = 0;
  for (int i = 0; i < count && *block; ++i) {
    if (i) strcat(text, "/");
    strncat(text, block, sizeof text - strlen(text) - 2);
    block += strlen(block) + 1;
  }
  return text;
}

/* The status a field asks for: "fail" 5, "soft" -1, "crash" faults, anything else 0. */
static int StatusOf(const char* block, int count) {
  for (int i = 0; i < count && *block; ++i) {
    if (strcmp(block, "fail") == 0) return 5;
    if (strcmp(block, "soft") == 0) return -1;
    if (strcmp(block, "crash") == 0) return TlCrash(1);
    if (strcmp(block, "event") == 0 && postEvent) postEvent("TLEVENT|0");
    block += strlen(block) + 1;
  }
  return 0;
}

EXPORT int CommandProc(const char* block) {
  FILE* f = fopen("extcmd.txt", "ab");
  if (f) {
    fprintf(f, "%s\r\n", Fields(block, 4));
    fclose(f);
  }
  return StatusOf(block, 4);
}

EXPORT const char* FuncProc(const char* block) {
  lastStatus = StatusOf(block, 4);
  return Fields(block, 4);
}

EXPORT int StatProc(void) { return lastStatus; }

// What the sound path itself costs: plays `seconds` of tone as one waveOut buffer, with no window
// and no messages, and prints the process's CPU seconds (user + kernel). The playback benchmark
// sets the trainer's figure beside it.
#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
double Seconds(const FILETIME& t) {
  return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + static_cast<double>(t.dwLowDateTime)) / 1e7;
}
}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) != 0) {
    std::fprintf(stderr, "no sound device\n");
    return 1;
  }
  std::vector<short> samples(static_cast<size_t>(8000 * seconds));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i % 10) * 1000);
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(samples.data());
  header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
  waveOutPrepareHeader(device, &header, sizeof header);
  waveOutWrite(device, &header, sizeof header);
  while (!(header.dwFlags & WHDR_DONE)) WaitForSingleObject(done, 1000);
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  std::printf("%.2f\n", Seconds(kernel) + Seconds(user));
  return 0;
}

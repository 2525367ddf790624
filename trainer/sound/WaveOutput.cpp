#include "WaveOutput.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "win/Delay.h"
#include "win/Trace.h"
#include "practice/PracticeText.h"

namespace morse {
namespace {

// dwUser of a header whose buffer holds the end of a character; the pieces before it count for nothing.
constexpr DWORD_PTR kEndsCharacter = 1;

struct ErrorText {
  unsigned code;
  const char* text;
};

// The multimedia error codes (MMSYSERR_*, WAVERR_*, MIDIERR_*, TIMERR_*, JOYERR_*, MMIOERR_*).
constexpr std::array kErrorTexts{
    ErrorText{0, "no error"},
    ErrorText{1, "unspecified error"},
    ErrorText{2, "device ID out of range"},
    ErrorText{3, "driver failed enable"},
    ErrorText{4, "device already allocated"},
    ErrorText{5, "device handle is invalid"},
    ErrorText{6, "no device driver present"},
    ErrorText{7, " memory allocation error"},
    ErrorText{8, "function isn't supported"},
    ErrorText{9, "error value out of range"},
    ErrorText{10, "invalid flag passed"},
    ErrorText{11, "invalid parameter passed"},
    ErrorText{32, "unsupported wave format"},
    ErrorText{33, "still something playing"},
    ErrorText{34, "header not prepared"},
    ErrorText{35, "device is synchronous"},
    ErrorText{64, "header not prepared"},
    ErrorText{65, "still something playing"},
    ErrorText{66, "no current map"},
    ErrorText{67, "hardware is still busy"},
    ErrorText{68, "port no longer connected"},
    ErrorText{69, "invalid setup"},
    ErrorText{97, "request not completed"},
    ErrorText{129, "time struct size"},
    ErrorText{165, "bad parameters"},
    ErrorText{166, "request not completed"},
    ErrorText{167, "joystick is unplugged"},
    ErrorText{257, "file not found"},
    ErrorText{258, "out of memory"},
    ErrorText{259, "cannot open"},
    ErrorText{260, "cannot close"},
    ErrorText{261, "cannot read"},
    ErrorText{262, "cannot write"},
    ErrorText{263, "cannot seek"},
    ErrorText{264, "cannot expand file"},
    ErrorText{265, "chunk not found"},
    ErrorText{266, "file is unbuffered"},
};

}  // namespace

std::string MultimediaErrorText(unsigned code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "invalid parameter passed to error translation routine!";
}

bool HandleDeviceMessage(WaveOutput* wave, UINT msg, LPARAM lp) {
  switch (msg) {
    case kMsgDeviceOpened:
      if (wave) wave->DeviceOpened();
      return true;
    case kMsgBufferDone:
      if (wave) wave->BufferDone(reinterpret_cast<WAVEHDR*>(lp));
      return true;
    case kMsgDeviceClosed:
      if (wave) wave->DeviceClosed();
      return true;
    default:
      return false;
  }
}

WaveOutput::WaveOutput(WaveOutputHost& host, const std::string& testText, int32_t& readPos)
    : host_(host), testText_(testText), readPos_(readPos) {}

WaveOutput::~WaveOutput() { Free(); }

bool WaveOutput::Allocate() {
  hdrBlock1_ = win::GlobalBlock(sizeof(WAVEHDR));
  hdrBlock2_ = win::GlobalBlock(sizeof(WAVEHDR));
  bufBlock1_ = win::GlobalBlock(kBufferSize);
  bufBlock2_ = win::GlobalBlock(kBufferSize);
  p_wave_hdr1 = static_cast<WAVEHDR*>(hdrBlock1_.Data());
  p_wave_hdr2 = static_cast<WAVEHDR*>(hdrBlock2_.Data());
  playing_ = false;
  stopRequested_ = false;
  return p_wave_hdr1 && p_wave_hdr2 && bufBlock1_ && bufBlock2_;
}

void WaveOutput::Free() {
  // The device must never outlive the memory it plays from.
  if (waveOut_) {
    stopRequested_ = true;
    waveOutReset(waveOut_);
    if (p_wave_hdr1) waveOutUnprepareHeader(waveOut_, p_wave_hdr1, sizeof(WAVEHDR));
    if (p_wave_hdr2) waveOutUnprepareHeader(waveOut_, p_wave_hdr2, sizeof(WAVEHDR));
    waveOutClose(waveOut_);
    waveOut_ = nullptr;
  }
  playing_ = false;
  p_wave_hdr1 = p_wave_hdr2 = nullptr;
  hdrBlock1_.Free();
  hdrBlock2_.Free();
  bufBlock1_.Free();
  bufBlock2_.Free();
}

void WaveOutput::BeginTest() {
  sentText_.clear();
  charsDone_ = 0;
  charsShown_ = 0;
  cutOff_ = false;
  pending_ = {};
}

void WaveOutput::OpenOutputDevice(HWND window) {
  if (playing_) StopAndWait();
  if (!p_wave_hdr1 || !p_wave_hdr2) return;

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = 8000;
  format.nAvgBytesPerSec = 16000;
  format.nBlockAlign = 2;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  stopRequested_ = false;
  closing_ = false;
  inFlight_ = 0;

  HWAVEOUT device = nullptr;
  const MMRESULT rc = waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window), 0,
                                  CALLBACK_WINDOW);
  if (rc == MMSYSERR_NOERROR) {
    waveOut_ = device;
    playing_ = true;
    deviceClosed_ = false;
    win::Trace("open ok");
    return;
  }
  playing_ = false;
  waveOut_ = nullptr;
  win::Trace("open failed " + std::to_string(rc));
  const std::string message = "Error opening waveform audio!\r\n" + MultimediaErrorText(rc);
  MessageBoxA(window, message.c_str(), "Warning", MB_OK | MB_ICONWARNING);
  host_.OpenFailed(rc, readPos_ > 1);
}

void WaveOutput::DeviceOpened() {
  win::Trace("opened");
  if (!waveOut_ || !p_wave_hdr1 || !p_wave_hdr2) return;  // a late message after the memory was freed
  for (auto [hdr, block] : {std::pair{p_wave_hdr1, &bufBlock1_}, std::pair{p_wave_hdr2, &bufBlock2_}}) {
    hdr->lpData = static_cast<LPSTR>(block->Data());
    hdr->dwBufferLength = 0;
    hdr->dwBytesRecorded = 0;
    hdr->dwUser = 0;
    hdr->dwFlags = 0;
    hdr->dwLoops = 1;
    hdr->lpNext = nullptr;
    hdr->reserved = 0;
  }
  p_wave_hdr1->dwBufferLength = kBufferSize;
  p_wave_hdr2->dwBufferLength = kBufferSize;
  waveOutPrepareHeader(waveOut_, p_wave_hdr1, sizeof(WAVEHDR));
  QueueNextCharacter(p_wave_hdr1);
  waveOutPrepareHeader(waveOut_, p_wave_hdr2, sizeof(WAVEHDR));
  QueueNextCharacter(p_wave_hdr2);
  // Stopped while the device was still opening: nothing went out, so no buffer will come back to
  // trigger the close, and whoever waits for it would wait for ever.
  if (stopRequested_ && inFlight_ == 0 && !closing_) ResetAndClose();
}

void WaveOutput::QueueNextCharacter(WAVEHDR* header) {
  if (stopRequested_ || !waveOut_) return;
  if (pending_.empty()) {
    if (readPos_ < 1 || AllQueued()) return;
    const auto c = static_cast<unsigned char>(testText_[static_cast<size_t>(readPos_ - 1)]);
    pending_ = host_.RenderCharacter(c);
    sentText_ += static_cast<char>(c);
    ++readPos_;
  }
  const size_t samples = std::min<size_t>(pending_.size(), kBufferSize / sizeof(int16_t));
  std::memcpy(header->lpData, pending_.data(), samples * sizeof(int16_t));
  pending_ = pending_.subspan(samples);
  header->dwBufferLength = static_cast<DWORD>(samples * sizeof(int16_t));
  header->dwUser = pending_.empty() ? kEndsCharacter : 0;
  waveOutWrite(waveOut_, header, sizeof(WAVEHDR));
  ++inFlight_;
}

void WaveOutput::BufferDone(WAVEHDR* header) {
  ++bufferDoneCount_;
  if (inFlight_ > 0) --inFlight_;
  win::Trace("done " + std::to_string(bufferDoneCount_));
  if (header->dwUser != kEndsCharacter) {
    // A piece of a long character before its last: send the next piece, or stop.
    if (!stopRequested_) QueueNextCharacter(header);
    if (stopRequested_ && !closing_ && waveOut_) ResetAndClose();
    return;
  }
  ++charsDone_;

  const bool justBlank = charsDone_ >= 1 && static_cast<size_t>(charsDone_) <= sentText_.size() &&
                         sentText_[static_cast<size_t>(charsDone_ - 1)] == ' ';
  if ((AllQueued() || (justBlank && !host_.DisplayAtEnd())) && charsDone_ > charsShown_) {
    const auto from = static_cast<size_t>(charsShown_);
    const size_t to = std::min(static_cast<size_t>(charsDone_), sentText_.size());
    if (to > from) host_.ShowText(practice::DisplayCase(sentText_.substr(from, to - from)));
    charsShown_ = charsDone_;
  }

  if (!testText_.empty())
    host_.SetStatus("Test running: " +
                    std::to_string(static_cast<long long>(charsDone_) * 100 / static_cast<long long>(testText_.size())) +
                    "%");

  if (!stopRequested_) {
    if (AllQueued()) {
      stopRequested_ = true;
      playing_ = false;
    } else {
      QueueNextCharacter(header);
    }
  }
  if (stopRequested_ && !closing_ && waveOut_) ResetAndClose();
}

void WaveOutput::ResetAndClose() {
  closing_ = true;
  // Whatever is still queued is handed back by the reset, cut short, and so is a character not sent
  // to its end: resume sends it again.
  cutOff_ = inFlight_ > 0 || !pending_.empty();
  pending_ = {};
  waveOutReset(waveOut_);
  // Unprepared while the handle is still valid; the close message may come any time after this.
  waveOutUnprepareHeader(waveOut_, p_wave_hdr1, sizeof(WAVEHDR));
  waveOutUnprepareHeader(waveOut_, p_wave_hdr2, sizeof(WAVEHDR));
  if (waveOutClose(waveOut_) != MMSYSERR_NOERROR) {
    // Some drivers still hold a buffer right after the reset; a second round frees it.
    win::Delay(50);
    waveOutReset(waveOut_);
    waveOutClose(waveOut_);
  }
}

void WaveOutput::DeviceClosed() {
  win::Trace("closed sent=" + win::TraceText(sentText_));
  if (!hdrBlock1_.Relock() || !(p_wave_hdr1 = static_cast<WAVEHDR*>(hdrBlock1_.Data())))
    MessageBoxA(nullptr, "Failed to re-lock buffer p_wave_hdr1!", "Dahdit", MB_OK);
  if (!hdrBlock2_.Relock() || !(p_wave_hdr2 = static_cast<WAVEHDR*>(hdrBlock2_.Data())))
    MessageBoxA(nullptr, "Failed to re-lock buffer p_wave_hdr2!", "Dahdit", MB_OK);
  waveOut_ = nullptr;
  inFlight_ = 0;
  const bool finished = AllQueued();
  playing_ = false;
  deviceClosed_ = true;
  host_.DeviceClosed(finished);
}

void WaveOutput::StopAndWait() {
  if (!playing_) return;
  stopRequested_ = true;
  deviceClosed_ = false;
  // Still opening: the opened handler sees the request and closes at once.
  win::ProcessMessagesUntil([this] { return deviceClosed_; });
}

void WaveOutput::PauseResume(HWND window) {
  if (playing_) {
    stopRequested_ = true;
    return;
  }
  if (AllQueued()) return;
  // Send the character the reset cut short again, but only once per pause, and never step before
  // the first character (a test whose device never opened has nothing to take back).
  if (cutOff_ && readPos_ > 1 && !sentText_.empty()) {
    --readPos_;
    sentText_.pop_back();
    // Counted only if its last piece came back.
    charsDone_ = std::min(charsDone_, static_cast<int32_t>(sentText_.size()));
  }
  cutOff_ = false;
  host_.Resuming();
  OpenOutputDevice(window);
}

}  // namespace morse

#pragma once
// Plays a test through the default waveform-audio device with exactly two buffers in flight, one
// character in each (a character longer than a buffer, as very slow Farnsworth gaps make, goes out
// in buffer-sized pieces). The device reports by posting window messages to the main window, so all of
// this runs on the window's thread: no audio callback thread, no locks.
#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <span>
#include <string>

#include "win/WinHandle.h"

namespace morse {

// 7 seconds of sound: more than the longest character at the slowest speed and widest spacing.
inline constexpr DWORD kBufferSize = 112000;

// The device's notifications, as they reach the window.
inline constexpr UINT kMsgDeviceOpened = MM_WOM_OPEN;   // 0x3BB
inline constexpr UINT kMsgDeviceClosed = MM_WOM_CLOSE;  // 0x3BC
inline constexpr UINT kMsgBufferDone = MM_WOM_DONE;     // 0x3BD

// Text of a multimedia error code as the trainer shows it.
std::string MultimediaErrorText(unsigned code);

class WaveOutput;
// Hands the device's three notifications to `wave` (if any) for the window that received them;
// false for every other message.
bool HandleDeviceMessage(WaveOutput* wave, UINT msg, LPARAM lp);

// What the wave output needs from the window that owns it.
class WaveOutputHost {
 public:
  virtual ~WaveOutputHost() = default;
  // Renders character `c` (into the recording too, if any); the samples stay valid until the next call.
  virtual std::span<const int16_t> RenderCharacter(unsigned char c) = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual bool DisplayAtEnd() = 0;
  // Sent text, already in lower case, to go where the text window's caret is.
  virtual void ShowText(const std::string& text) = 0;
  // Resume pressed: "Test resumed", caption "&Pause", Start disabled.
  virtual void Resuming() = 0;
  // The device could not be opened (after the message box has been shown).
  virtual void OpenFailed(unsigned code, bool resuming) = 0;
  // The device has closed: the test is finished (nothing left to queue) or paused.
  virtual void DeviceClosed(bool finished) = 0;
};

class WaveOutput {
 public:
  // `testText` and `readPos` are the session's text and its 1-based next position.
  WaveOutput(WaveOutputHost& host, const std::string& testText, int32_t& readPos);
  WaveOutput(const WaveOutput&) = delete;
  WaveOutput& operator=(const WaveOutput&) = delete;
  ~WaveOutput();

  // Allocates and locks the two headers and the two buffers; false when memory is short.
  bool Allocate();
  // Closes the device if it is somehow still open, then unlocks and frees the four blocks.
  void Free();

  // A new test is about to start: counters to zero, nothing sent.
  void BeginTest();
  void OpenOutputDevice(HWND window);
  void StopAndWait();
  void PauseResume(HWND window);
  void QueueNextCharacter(WAVEHDR* header);

  // Window messages from the device.
  void DeviceOpened();
  void BufferDone(WAVEHDR* header);
  void DeviceClosed();

  bool Playing() const { return playing_; }
  bool DeviceOpen() const { return waveOut_ != nullptr; }
  const std::string& SentText() const { return sentText_; }
  int32_t CharsDone() const { return charsDone_; }
  // Buffer-done messages handled since start-up; for the event log.
  long BufferDoneCount() const { return bufferDoneCount_; }
  void SetStopRequested() { stopRequested_ = true; }

 private:
  bool AllQueued() const { return readPos_ > static_cast<int32_t>(testText_.size()) && pending_.empty(); }
  void ResetAndClose();

  WaveOutputHost& host_;
  const std::string& testText_;
  int32_t& readPos_;

  win::GlobalBlock hdrBlock1_, hdrBlock2_, bufBlock1_, bufBlock2_;
  WAVEHDR* p_wave_hdr1 = nullptr;
  WAVEHDR* p_wave_hdr2 = nullptr;
  HWAVEOUT waveOut_ = nullptr;

  bool playing_ = false;
  bool stopRequested_ = false;
  bool deviceClosed_ = true;
  bool closing_ = false;  // reset and close already done for this stop
  // The reset cut a queued character short; resume sends it again (once).
  bool cutOff_ = false;
  int inFlight_ = 0;  // buffers written and not yet handed back
  std::span<const int16_t> pending_;  // the rest of a character that did not fit in one buffer
  int32_t charsDone_ = 0;
  int32_t charsShown_ = 0;
  std::string sentText_;
  long bufferDoneCount_ = 0;
};

}  // namespace morse

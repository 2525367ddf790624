#pragma once
// TTLMBitBtn: a flat button with a glyph above an optional caption, whose frame rises under the mouse
// and sinks while pressed or Down.
#include <string>

#include "controls/Common.h"
#include "winbase/Handle.h"

namespace taluma::controls {

class TTLMBitBtn : public TTLMControl {
 public:
  ~TTLMBitBtn() override;
  bool Create(HWND parent, const win::Place& p = {0, 0, 40, 40}, int id = 0);

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetDefault(bool on);
  bool Default() const { return default_; }
  void SetDown(bool on);
  bool Down() const { return down_; }
  // Copies the bitmap, grown to `across` and `down` hundredths of its size (pixel by pixel, so its
  // transparent colour stays exact); the caller keeps its own.
  void SetGlyph(HBITMAP glyph, int across = 100, int down = 100);
  void SetEnabled(bool on) override;
  bool Hover() const { return hover_; }
  bool IsDefaultNow() const { return isDefaultNow_; }

  bool DialogKey(WPARAM vk) override;
  void FocusChanged(HWND focused) override;
  // The leave notification: also sent by the next bit button the mouse enters.
  void MouseLeft();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint(HDC dc, const RECT& client);
  void PaintContent(HDC dc, const RECT& client);

  std::string caption_;
  bool default_ = false, down_ = false, hover_ = false, pressed_ = false, isDefaultNow_ = false;
  win::UniqueImageList images_;  // 0: the glyph, 1: its disabled rendering
  int glyphW_ = 0, glyphH_ = 0;
};

}  // namespace taluma::controls

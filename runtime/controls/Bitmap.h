#pragma once
// TTLMBitmap: shows a picture, a bitmap or an icon, at its own size (grown as the dialog's layout
// grows on a finer screen) at the top-left or stretched over the control.
#include "controls/Common.h"
#include "winbase/Handle.h"

namespace taluma::controls {

class TTLMBitmap : public TTLMControl {
 public:
  ~TTLMBitmap() override;
  bool Create(HWND parent, const win::Place& p, int id = 0);
  // Takes ownership of the bitmap.
  void SetPicture(win::UniqueBitmap picture);
  HBITMAP Picture() const { return picture_.Get(); }
  // Takes ownership of the icon; the bitmap goes. Drawn over what lies beneath the control.
  void SetIcon(win::UniqueIcon icon);
  void SetStretch(bool on);
  void SetAutoSize(bool on);
  // What the picture's own size becomes on the screen, in hundredths across and down (100: as it is).
  void SetScale(int across, int down);
  // The picture's size as drawn: the control's when stretched, else its own as scaled.
  SIZE DrawnSize() const;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ApplyAutoSize();
  // The picture's own size as drawn.
  int DrawnWidth() const { return picW_ * scaleAcross_ / 100; }
  int DrawnHeight() const { return picH_ * scaleDown_ / 100; }
  win::UniqueBitmap picture_;
  win::UniqueIcon icon_;
  int picW_ = 0, picH_ = 0;
  int scaleAcross_ = 100, scaleDown_ = 100;
  bool stretch_ = false, autoSize_ = false, hover_ = false;
};

}  // namespace taluma::controls

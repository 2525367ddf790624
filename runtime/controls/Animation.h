#pragma once
// TTimeBox, the clock panel, and TAniIcon, the animated-icon player (with TTLMTimeBox and
// TTLMAniIcon as the element classes, which add nothing but OnClick).
#include <string>
#include <vector>

#include "controls/Common.h"
#include "controls/geometry/AniFile.h"
#include "winbase/Handle.h"

namespace taluma::controls {

// The clock panel's outer edge.
enum class Bevel { Raised, Lowered, None };

class TTimeBox : public TTLMControl {
 public:
  ~TTimeBox() override;
  bool Create(HWND parent, const win::Place& p, int id = 0);
  void SetSeconds(bool on);
  void SetBevel(Bevel b);
  void Update();
  void SetColors(COLORREF background, COLORREF text) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool seconds_ = true;
  Bevel bevel_ = Bevel::Raised;
  COLORREF background_ = CLR_INVALID, text_ = CLR_INVALID;
  win::WindowTimer timer_;
};

class TAniIcon : public TTLMControl {
 public:
  ~TAniIcon() override;
  bool Create(HWND parent, const win::Place& p = {0, 0, 32, 32}, int id = 0);
  // False (and no frames) when the bytes are not an animation this player understands.
  bool LoadFromBytes(const std::vector<std::uint8_t>& bytes);
  bool LoadFromFile(const std::string& path);
  void Clear();
  int FrameCount() const { return static_cast<int>(icons_.size()); }
  void SetAnimated(bool on);
  bool Animated() const { return timer_.Running(); }
  void SetFrame(int frame);
  int Frame() const { return player_.Frame(); }
  void SetCenter(bool on) { center_ = on, Invalidate(); }
  void SetButtonStyle(bool on) { buttonStyle_ = on, Invalidate(); }
  void SetAnimateOnEnter(bool on) { animateOnEnter_ = on; }
  // Transparent: what lies beneath shows around the frames; otherwise the background colour.
  void SetTransparent(bool on) { transparent_ = on, Invalidate(); }
  // The frames' size on the screen: 32 pixels square as the file has them, more on a finer screen.
  void SetFrameSize(int pixels) { frameSize_ = pixels > 0 ? pixels : 32, Invalidate(); }
  void SetColors(COLORREF background, COLORREF text) override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint(HDC dc, const RECT& client);
  AniFile file_;
  std::vector<win::UniqueIcon> icons_;
  AniPlayer player_;
  win::WindowTimer timer_;
  bool center_ = true, buttonStyle_ = false, animateOnEnter_ = false, hover_ = false, pressed_ = false,
       transparent_ = false;
  COLORREF background_ = CLR_INVALID;
  int frameSize_ = 32;
};

using TTLMTimeBox = TTimeBox;
using TTLMAniIcon = TAniIcon;

}  // namespace taluma::controls

/*
 * Creates and styles a dialog's more unusual elements, from scopes and gradients to tray icons and
 * DDE items, and handles what spans a whole dialog: its window region, snapping to the screen
 * edges, the application's cursor and presses in design mode. An element handle is the control's
 * window handle, turned back into the control's type by a checked cast. Fonts and icons whose raw
 * handles go to controls are owned by the TTLMDialog, which also lists the parts to fit or to show
 * through. The region code reads that list and asks an element's factory for its outline, taking
 * the full rectangle when there is none.
 */
#include "win32/Win32DialogExtras.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "controls/Animation.h"
#include "controls/Bitmap.h"
#include "controls/ColorGrid.h"
#include "controls/Gauges.h"
#include "controls/Shape.h"
#include "controls/TaskIcon.h"
#include "controls/Text.h"
#include "dialogs/DialogList.h"
#include "dialogs/Elements.h"
#include "language/Lookups.h"
#include "dialogs/Images.h"
#include "win32/Win32Dialogs.h"
#include "win32/Win32Images.h"
#include "winbase/Handle.h"
#include "winbase/Paint.h"

namespace taluma {
namespace {

HWND HwndOf(ElementHandle e) { return reinterpret_cast<HWND>(e); }
// Null when the window belongs to another control type, so callers can try one type after another.
template <typename T>
T* As(ElementHandle e) {
  return dynamic_cast<T*>(win::Window::FromHandle(HwndOf(e)));
}

// A value outside 0 to 0xFFFFFF, such as -1, means no colour was given and yields `keep`; 255 is
// taken as it is, pure red.
COLORREF Ref(std::int64_t colour, COLORREF keep) {
  return colour < 0 || colour > 0xFFFFFF ? keep : static_cast<COLORREF>(colour);
}

// An animation: a resource of type 22, or a file, from byte n when n > 0 (at most 32,768 bytes then).
PictureLoad LoadAnimation(controls::TTLMAniIcon& a, const std::string& source) {
  if (source.empty()) return PictureLoad::NotFound;
  const dialogs::ImageRef ref = dialogs::ParseImageRef(source);
  bool ok = false;
  if (ref.resource) {
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC r = FindResourceA(self, ref.name.c_str(), MAKEINTRESOURCEA(22));
    HGLOBAL g = r ? LoadResource(self, r) : nullptr;
    const auto* bytes = g ? static_cast<const std::uint8_t*>(LockResource(g)) : nullptr;
    if (!bytes) return PictureLoad::NoResource;
    // The bytes are copied because the locked resource memory belongs to the module; it needs no
    // release.
    ok = a.LoadFromBytes(std::vector<std::uint8_t>(bytes, bytes + SizeofResource(self, r)));
  } else {
    if (GetFileAttributesA(ref.name.c_str()) == INVALID_FILE_ATTRIBUTES) return PictureLoad::NotFound;
    if (ref.index <= 0) {
      ok = a.LoadFromFile(ref.name);
    } else {
      std::vector<std::uint8_t> bytes;
      // The animation stored there is at most this long; what follows it belongs to something else.
      if (ReadFileFrom(ref.name, ref.index, std::size_t{1} << 62, bytes) && bytes.size() > 32768) bytes.resize(32768);
      // An empty buffer, for instance after a read that brought nothing, ends as Unreadable.
      ok = !bytes.empty() && a.LoadFromBytes(bytes);
    }
  }
  if (ok) a.SetAnimated(true);
  return ok ? PictureLoad::Loaded : PictureLoad::Unreadable;
}

// Clamped so that the cast gets nothing outside 0 to 15: 20 becomes 15 and -1 becomes 0.
controls::GradientDirection Direction(int variant) {
  return static_cast<controls::GradientDirection>(std::clamp(variant, 0, 15));
}

}  // namespace

// `variant` carries the scope's interval here; gradients read it as a direction and shapes as a
// kind.
MadeControl MakeScope(const ElementMaking& m) {
  auto c = std::make_unique<controls::TTLMScope>();
  if (!c->Create(m.parent, m.place)) return nullptr;
  c->SetBaseColor(RGB(0, 128, 0));
  c->SetPosition(m.spec.position);
  c->SetInterval(m.spec.variant);
  c->SetActive((m.spec.flags & kElemDesign) == 0);  // a scope being designed stands still
  return c;
}
// The two colours are set together: without a background a given text colour is ignored, and a
// background alone is paired with pure green.
void StyleScope(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF text) {
  if (back != CLR_INVALID) static_cast<controls::TScope&>(c).SetColors(back, text != CLR_INVALID ? text : RGB(0, 255, 0));
}
int ReadScope(controls::TTLMControl& c) { return static_cast<controls::TScope&>(c).Position(); }
void WriteScope(controls::TTLMControl& c, int position) { static_cast<controls::TScope&>(c).SetPosition(position); }

MadeControl MakeAniIcon(const ElementMaking& m) {
  auto c = std::make_unique<controls::TTLMAniIcon>();
  if (!c->Create(m.parent, m.place)) return nullptr;
  c->SetTransparent((m.spec.flags & kElemTransparent) != 0);
  c->SetFrameSize(dialogs::ScaleToScreen(32, dialogs::Axis::Across));  // grown with the layout, as pictures are
  return c;
}
PictureLoad AniIconPicture(TTLMDialog&, controls::TTLMControl& c, const std::string& source) {
  return LoadAnimation(static_cast<controls::TTLMAniIcon&>(c), source);
}

MadeControl MakeGradient(const ElementMaking& m) {
  const ElementSpec& s = m.spec;
  auto c = std::make_unique<controls::TTLMGradient>();
  win::Place at = m.place;
  HWND parent = m.parent;
  if (s.flags & kElemFitToDialog) {
    // Under every other element, over the whole client area, and kept so when the dialog is resized.
    RECT r;
    GetClientRect(m.dialog.Handle(), &r);
    at = {0, 0, r.right, r.bottom};
    parent = m.dialog.Handle();
  }
  if (!c->Create(parent, at)) return nullptr;
  // A colour that was not given keeps the control's own default, read back through From() or To().
  c->Set(Ref(s.colour1, c->From()), Ref(s.colour2, c->To()), 255, Direction(s.variant));
  if (s.flags & kElemFitToDialog) {
    // New child windows start above their siblings, so the gradient has to be sent to the bottom
    // or it could cover the other elements.
    SetWindowPos(c->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m.dialog.fitToDialog.push_back(c->Handle());
  }
  return c;
}

MadeControl MakeShape(const ElementMaking& m) {
  auto c = std::make_unique<controls::TTLMShape>();
  if (!c->Create(m.parent, m.place)) return nullptr;
  c->SetShape(static_cast<controls::ShapeKind>(std::clamp(m.spec.variant, 0, 5)));
  c->SetFillColor(Ref(m.spec.colour1, c->FillColor()));
  c->SetOutlineColor(Ref(m.spec.colour2, c->OutlineColor()));
  return c;
}

MadeControl MakeColorGrid(const ElementMaking& m) {
  auto c = std::make_unique<controls::TTLMColorGrd>();
  if (!c->Create(m.parent, m.place)) return nullptr;
  if (m.spec.position >= 0) c->SetForegroundIndex(m.spec.position);
  // The handler runs after this function has returned, so it holds copies of the window and the
  // name instead of referring to `m`.
  if (m.spec.flags & kElemClick)
    // A right press picks the background colour: a click too, with the right button recorded.
    c->OnMouseDown = [w = m.window, name = m.spec.name](int button, int, int) {
      if (button == 1) dialogs::ControlClicked(w, name + "CLICK", true);
    };
  return c;
}
void StyleColorGrid(TTLMDialog&, controls::TTLMControl& c, const TextStyle&, COLORREF back, COLORREF) {
  if (back != CLR_INVALID) static_cast<controls::TTLMColorGrd&>(c).SetColor(back);
}

MadeControl MakeTaskIcon(const ElementMaking& m) {
  TTLMDialog& d = m.dialog;
  auto c = std::make_unique<controls::TTLMTaskIcon>();
  if (!c->Create(d.Handle())) return nullptr;
  // The dialog's icon until the element's own source is loaded (when it names one).
  if (!d.programIcon) d.programIcon = ProgramIcon();
  c->SetIcon(d.programIcon ? d.programIcon.Get() : LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
  c->SetToolTip(m.spec.hint);
  // Activated last, when the icon and the tip are already in place.
  c->SetActive(true);
  if (!(m.spec.flags & kElemDesign))
    c->OnTrayClick = [w = m.window, name = m.spec.name](int button, int x, int y) {
      dialogs::ElementPressed(w, name + "CLICK", button, x, y, false);
    };
  return c;
}
// A hidden one-pixel text control: its text is the item's value, which the DDE server sets on a
// poke and returns on a request.
MadeControl MakeDdeItem(const ElementMaking& m) {
  auto t = std::make_unique<controls::TTLMText>();
  if (!t->Create(m.dialog.Handle(), {}, {0, 0, 1, 1})) return nullptr;
  t->SetVisible(false);
  return t;
}

PictureLoad TaskIconPicture(TTLMDialog& d, controls::TTLMControl& c, const std::string& source) {
  win::UniqueIcon icon;
  const PictureLoad r = LoadIconSource(source, icon);
  if (r == PictureLoad::Loaded) {
    static_cast<controls::TTLMTaskIcon&>(c).SetIcon(icon.Get());
    // The control was given the raw handle, so the dialog takes ownership; otherwise the icon
    // would be destroyed on return. Icons loaded earlier stay in the list as well.
    if (icon) d.icons.push_back(std::move(icon));
  }
  return r;
}
void EnableTaskIcon(controls::TTLMControl& c, bool on) { static_cast<controls::TTLMTaskIcon&>(c).SetActive(on); }

// The cursor and the see-through mark are recorded even for an element without a style, so they
// come before the early return. For a see-through part colour1 is the transparent colour;
// CLR_INVALID later makes OpaquePixels use the top-left pixel's.
void ApplyElementStyle(TTLMDialog& d, controls::TTLMControl& c, const ElementSpec& s) {
  if (s.cursor != 0) d.cursors.emplace_back(c.Handle(), s.cursor);
  if (s.flags & kElemInvisible) d.invisibleParts.emplace_back(c.Handle(), Ref(s.colour1, CLR_INVALID));
  if (!s.styled) return;
  const TextStyle& st = s.style;
  const bool font = !st.font.empty() || st.size > 0 || st.bold || st.italic || st.strikeOut || st.underline;
  if (font) {
    LOGFONTA lf{};
    // Starting from the default font leaves whatever the style does not name as it was.
    GetObjectA(win::DefaultGuiFont(), sizeof lf, &lf);
    if (!st.font.empty()) lstrcpynA(lf.lfFaceName, st.font.c_str(), LF_FACESIZE);
    if (st.size > 0) {
      HDC dc = GetDC(nullptr);
      // Points to pixels: size 9 at 96 dots per inch gives 9 * 96 / 72 = 12. The minus sign asks
      // for character height rather than cell height.
      lf.lfHeight = -MulDiv(st.size, GetDeviceCaps(dc, LOGPIXELSY), 72);
      ReleaseDC(nullptr, dc);
    }
    if (st.bold) lf.lfWeight = FW_BOLD;
    if (st.italic) lf.lfItalic = TRUE;
    if (st.strikeOut) lf.lfStrikeOut = TRUE;
    if (st.underline) lf.lfUnderline = TRUE;
    win::UniqueFont f(CreateFontIndirectA(&lf));
    if (f) {
      c.SetFont(f.Get());
      if (s.kind == ElementKind::Text && (s.flags & kElemAutoSize)) {
        // A text that sizes itself does so in the font it shows.
        HDC dc = GetDC(c.Handle());
        HGDIOBJ old = SelectObject(dc, f.Get());
        SIZE size{};
        GetTextExtentPoint32A(dc, s.caption.c_str(), static_cast<int>(s.caption.size()), &size);
        // The old font goes back before the DC is released, so the new one does not stay selected
        // in it.
        SelectObject(dc, old);
        ReleaseDC(c.Handle(), dc);
        // The width follows the caption and may shrink; the height does not fall below the one in
        // the spec.
        SetWindowPos(c.Handle(), nullptr, 0, 0, size.cx, std::max<int>(s.height, size.cy),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // The dialog keeps the font because the control uses its raw handle. Moving the wrapper does
      // not change the handle.
      d.fonts.push_back(std::move(f));
    }
  }
  if (const ElementFactory* f = FactoryOf(s.kind); f && f->style)
    f->style(d, c, st, Ref(st.background, CLR_INVALID), Ref(st.text, CLR_INVALID));
  InvalidateRect(c.Handle(), nullptr, TRUE);
}

// Changes a gradient or a shape already on screen; other elements are left alone. A colour out of
// range or a negative variant keeps the present setting.
void SetExtraFigure(ElementHandle e, std::int64_t colour1, std::int64_t colour2, int variant, unsigned flags) {
  if (auto* g = As<controls::TTLMGradient>(e)) {
    g->Set(Ref(colour1, g->From()), Ref(colour2, g->To()), 255, variant >= 0 ? Direction(variant) : g->Direction());
    if (flags & kElemFitToDialog) {
      HWND dialog = GetAncestor(g->Handle(), GA_ROOT);
      if (auto* d = dynamic_cast<TTLMDialog*>(win::Window::FromHandle(dialog))) {
        // A gradient made inside another container must become the dialog's direct child before it
        // can cover the client area.
        if (GetParent(g->Handle()) != dialog) SetParent(g->Handle(), dialog);
        // This function can run repeatedly for one gradient, so its handle is added only if it is
        // not listed yet.
        if (std::find(d->fitToDialog.begin(), d->fitToDialog.end(), g->Handle()) == d->fitToDialog.end())
          d->fitToDialog.push_back(g->Handle());
        RECT r;
        GetClientRect(dialog, &r);
        SetWindowPos(g->Handle(), HWND_BOTTOM, 0, 0, r.right, r.bottom, SWP_NOACTIVATE);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
    }
  } else if (auto* s = As<controls::TTLMShape>(e)) {
    s->SetFillColor(Ref(colour1, s->FillColor()));
    s->SetOutlineColor(Ref(colour2, s->OutlineColor()));
    if (variant >= 0) s->SetShape(static_cast<controls::ShapeKind>(std::clamp(variant, 0, 5)));
  }
}

void SetExtraTrayTip(ElementHandle e, const std::string& tip) {
  if (auto* t = As<controls::TTLMTaskIcon>(e)) t->SetToolTip(tip);
}

namespace {

// The pixels of `bitmap` other than `transparent` (CLR_INVALID: the top-left pixel's colour), one
// rectangle per run of a row, moved to (x, y).
win::UniqueRegion OpaquePixels(HBITMAP bitmap, COLORREF transparent, int x, int y) {
  BITMAP bm{};
  // A null region means the bitmap could not be read, and UpdateShapedRegion then takes the whole
  // rectangle. That differs from a bitmap with nothing but transparent pixels, which gives a real
  // but empty region and adds nothing.
  if (!GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
  const int w = bm.bmWidth, h = bm.bmHeight;
  BITMAPINFO bi{};
  // The negative height asks for rows from the top down, so pixels[0] is the top-left pixel. At 32
  // bits a row has no padding, which lets row * w + col find a pixel.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != h) return {};
  // DIB pixels are 0x00RRGGBB; colours are 0x00BBGGRR.
  auto asColour = [](std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); };
  const COLORREF clear = transparent == CLR_INVALID ? asColour(pixels[0]) : transparent;
  win::UniqueRegion all(CreateRectRgn(0, 0, 0, 0));
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w;) {
      while (col < w && asColour(pixels[static_cast<std::size_t>(row * w + col)]) == clear) ++col;
      const int start = col;
      while (col < w && asColour(pixels[static_cast<std::size_t>(row * w + col)]) != clear) ++col;
      if (col > start) {
        // Right and bottom are exclusive. With x = 10 and y = 5, opaque columns 1 and 2 of row 0
        // give start = 1 and col = 3, hence the rectangle (11, 5) to (13, 6).
        win::UniqueRegion run(CreateRectRgn(x + start, y + row, x + col, y + row + 1));
        CombineRgn(all.Get(), all.Get(), run.Get(), RGN_OR);
      }
    }
  return all;
}

}  // namespace

// The picture's pixels as it is drawn (grown with the layout or stretched).
win::UniqueRegion BitmapRegion(controls::TTLMControl& c, int x, int y, bool inv, COLORREF transparent) {
  auto& b = static_cast<controls::TTLMBitmap&>(c);
  // Returning no region makes the caller use the control's full rectangle, as for a picture not
  // marked see-through.
  if (!inv || !b.Picture()) return {};
  const SIZE drawn = b.DrawnSize();
  BITMAP bm{};
  if (!GetObjectA(b.Picture(), sizeof bm, &bm) || (bm.bmWidth == drawn.cx && bm.bmHeight == drawn.cy))
    return OpaquePixels(b.Picture(), transparent, x, y);
  // The region must match the pixels on screen, so a picture drawn at another size is scaled
  // before it is scanned.
  const win::UniqueBitmap scaled = win::ScaledCopy(b.Picture(), drawn.cx, drawn.cy);
  return scaled ? OpaquePixels(scaled.Get(), transparent, x, y) : win::UniqueRegion();
}

win::UniqueRegion ShapeRegion(controls::TTLMControl& c, int x, int y, bool inv, COLORREF) {
  if (!inv) return {};
  const auto& s = static_cast<controls::TTLMShape&>(c);
  const RECT client = c.ClientRect();
  const controls::ShapeFigure f = controls::ShapeLayout(s.Shape(), client.right, client.bottom);
  const int l = x + f.box.left, t = y + f.box.top, r = x + f.box.right, b = y + f.box.bottom;
  // The elliptic and rounded region calls leave out the last column and row, so right and bottom
  // are passed one larger; the plain rectangle needs no such correction.
  if (f.ellipse) return win::UniqueRegion(CreateEllipticRgn(l, t, r + 1, b + 1));
  if (f.corner > 0) return win::UniqueRegion(CreateRoundRectRgn(l, t, r + 1, b + 1, f.corner, f.corner));
  return win::UniqueRegion(CreateRectRgn(l, t, r, b));
}

// What the pie draws: its surface's pixels other than the top-left one's colour.
win::UniqueRegion PieRegion(controls::TTLMControl& c, int x, int y, bool, COLORREF) {
  const RECT r = c.ClientRect();
  HDC screen = GetDC(nullptr);
  // Made from the screen DC: a bitmap compatible with a fresh memory DC would be monochrome.
  win::UniqueBitmap surface(CreateCompatibleBitmap(screen, r.right, r.bottom));
  win::UniqueMemoryDC dc(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  if (!surface || !dc) return {};
  {
    // The inner block ends the selection before OpaquePixels runs, because GetDIBits requires a
    // bitmap that is not selected into a DC.
    win::SelectObjectRestorer keep(dc.Get(), surface.Get());
    SendMessageA(c.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
  }
  return OpaquePixels(surface.Get(), CLR_INVALID, x, y);
}

// Builds the region from the frame and caption plus the parts of the visible direct children, so
// the bare client area between them is cut out. It must be built again after children move, appear
// or vanish.
void UpdateShapedRegion(TTLMDialog& d) {
  HWND h = d.Handle();
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  const int W = wr.right - wr.left, Ht = wr.bottom - wr.top;
  // Assumes equal borders left, right and below, with the rest of the height on top. A 208 by 234
  // window with a 200 by 200 client area gives b = 4 and t = 234 - 200 - 4 = 30.
  const int b = (W - cr.right) / 2, t = Ht - cr.bottom - b;  // the client area's place in the window
  win::UniqueRegion region(CreateRectRgn(0, 0, W, Ht));
  win::UniqueRegion client(CreateRectRgn(b, t, b + cr.right, t + cr.bottom));
  CombineRgn(region.Get(), region.Get(), client.Get(), RGN_DIFF);
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // Its own visible bit: the dialog itself is not visible yet while it is being shown.
    if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(c, &r);
    // Two points, so both corners go from screen to client coordinates. Adding b and t then gives
    // window coordinates, which a window region uses.
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&r), 2);
    const int x = b + r.left, y = t + r.top, w = r.right - r.left, ht = r.bottom - r.top;
    const auto inv = std::find_if(d.invisibleParts.begin(), d.invisibleParts.end(),
                                  [c](const auto& part) { return part.first == c; });
    win::UniqueRegion part;
    for (const TTLMDialog::Made& m : d.elements)
      if (m.control->Handle() == c && m.factory->regionPart)
        part = m.factory->regionPart(*m.control, x, y, inv != d.invisibleParts.end(),
                                     inv != d.invisibleParts.end() ? inv->second : CLR_INVALID);
    // Elements without an outline of their own, and child windows that are not elements, count as
    // full rectangles.
    if (!part) part.Reset(CreateRectRgn(x, y, x + w, y + ht));
    CombineRgn(region.Get(), region.Get(), part.Get(), RGN_OR);
  }
  // The window owns its region from here on.
  if (SetWindowRgn(h, region.Get(), TRUE)) (void)region.Release();
}

// In an area 1920 wide with threshold 64, a left edge of 40 snaps to 0, while one of exactly 64
// stays. An 800 wide window at 1080 ends at 1880, beyond 1856, and moves to 1120. The right and
// bottom tests run last and win when both sides are near: a 1900 wide window at 30 ends up at 20.
// Edges outside the area are pulled back too.
RECT SnapRect(RECT window, RECT area, int threshold) {
  const int w = window.right - window.left, h = window.bottom - window.top;
  int left = window.left, top = window.top;
  if (left < area.left + threshold) left = area.left;
  if (top < area.top + threshold) top = area.top;
  if (area.right - threshold < left + w) left = area.right - w;
  if (area.bottom - threshold < top + h) top = area.bottom - h;
  return {left, top, left + w, top + h};
}

void SnapToScreenEdges(HWND dialog) {
  constexpr int kThreshold = 64;
  const Rect work = WorkArea();
  RECT area{work.left, work.top, work.right, work.bottom};
  // An empty work area is replaced by the system's own.
  if (area.right <= area.left) SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT r;
  GetWindowRect(dialog, &r);
  const RECT to = SnapRect(r, area, kThreshold);
  if (to.left != r.left || to.top != r.top)
    SetWindowPos(dialog, nullptr, to.left, to.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
struct AppCursor {
  bool on = false;
  HCURSOR cursor = nullptr;
  win::UniqueIcon loaded;  // a cursor file's, destroyed when it is replaced
};
// One state for the whole process, created on first use and shared by the setter and the getter
// below.
AppCursor& TheAppCursor() {
  static AppCursor c;
  return c;
}
}  // namespace

// Slot 0 turns the application cursor off, slot 22 takes the one named by `file`, and other slots
// come from CursorOfSlot. For slot 22, "#Pen" means the program's cursor resource "Pen", other
// text is a file path, and the arrow stands in when nothing loads.
void SetApplicationCursor(int slot, const std::string& file) {
  AppCursor& c = TheAppCursor();
  c.on = slot != 0;
  if (slot == 22) {
    HCURSOR custom = nullptr;
    if (!file.empty() && file[0] == '#') {
      custom = LoadCursorA(GetModuleHandleA(nullptr), file.c_str() + 1);
    } else if (!file.empty() && GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
      custom = LoadCursorFromFileA(file.c_str());
      // Only a cursor from a file is owned here; those from LoadCursorA are shared and must not be
      // destroyed.
      if (custom) c.loaded.Reset(custom);
    }
    c.cursor = custom ? custom : LoadCursorA(nullptr, IDC_ARROW);
  } else {
    c.cursor = CursorOfSlot(slot);
  }
  // Shows the change at once instead of at the next mouse movement.
  if (c.on) SetCursor(c.cursor);
  else SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The result says whether the cursor applies; the handle may be null even then, as with slot 1.
bool ApplicationCursor(HCURSOR& cursor) {
  const AppCursor& c = TheAppCursor();
  cursor = c.cursor;
  return c.on;
}

// True means the message was used up here and should go no further, so a control being designed
// does not react to the press. False leaves it to normal handling.
bool DesignModeMessage(const MSG& msg) {
  const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
  const bool del = msg.message == WM_KEYUP && msg.wParam == VK_DELETE;
  if (!msg.hwnd || (!press && !del)) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  auto* d = root ? dynamic_cast<TTLMDialog*>(win::Window::FromHandle(root)) : nullptr;
  if (!d || !d->design) return false;
  const auto w = reinterpret_cast<DialogWindow>(root);
  if (del) {
    dialogs::PostDialogEvent(w, "DELETE");
    return true;
  }
  HWND handle = d->designHandle ? d->designHandle->Handle() : nullptr;
  if (handle && (msg.hwnd == handle || IsChild(handle, msg.hwnd))) return false;  // the handle drags
  // The element the press is on: the innermost of the dialog's elements that holds the window.
  HWND element = nullptr;
  // Climbs from the pressed window towards the dialog and stops at the first element, so a press
  // on a control's inner child window counts for that control.
  for (HWND h = msg.hwnd; h && h != root && !element; h = GetParent(h))
    for (const auto& e : d->elements)
      if (e.control->Handle() == h) element = h;
  if (!element) return false;
  if (d->designHandle) d->designHandle->Detach();
  // The halves are signed: 0xFFFF means -1, not 65535. They are relative to the pressed window, so
  // the next step maps them to the element.
  POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  MapWindowPoints(msg.hwnd, element, &p, 1);
  const int button = msg.message == WM_LBUTTONDOWN ? 0 : msg.message == WM_RBUTTONDOWN ? 1 : 2;
  dialogs::ElementPressed(w, dialogs::ElementNameOf(w, reinterpret_cast<ElementHandle>(element)) + "CLICK", button, p.x,
                         p.y, false);
  return true;
}

// The slot is the index into the table, valid from 1 to 22. Null comes back for slot 1, where
// SetCursor(nullptr) shows no cursor at all, and also for a slot out of range.
HCURSOR CursorOfSlot(int slot) {
  static const char* const kSystem[] = {
      nullptr,     nullptr,     IDC_ARROW, IDC_CROSS, IDC_IBEAM, IDC_SIZEALL,  IDC_SIZENESW, IDC_SIZENS,
      IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT, IDC_ARROW, IDC_NO,     IDC_SIZENS,   IDC_SIZEWE,
      IDC_ARROW,   IDC_WAIT,    IDC_NO,    IDC_APPSTARTING, IDC_HELP, IDC_HAND, IDC_ARROW};
  if (slot <= 0 || slot >= static_cast<int>(std::size(kSystem))) return nullptr;
  if (slot == 21)
    // The program's own hand, when it carries one.
    if (HCURSOR own = LoadCursorA(GetModuleHandleA(nullptr), "Hand")) return own;
  return slot == 1 ? nullptr : LoadCursorA(nullptr, kSystem[slot]);
}

}  // namespace taluma

// The fish window: a layered, always-on-top popup whose navy pixels are
// see-through and let clicks pass; one prepared bitmap per frame. It is
// never activated, and kept above other programs' top-most windows. It reports
// raw mouse input; the core decides the rest. The notification-area icon
// reports to this window, which hands those messages to the tray.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/win32/win32_on_top.h"
#include "platform/win32/win32_tray.h"
#include "platform/win32/win32_window.h"

namespace kw::win32 {

class FishWindow final {
public:
    // Hidden, owned by `owner`, at 0, 0; the menu is built at its first popup.
    FishWindow(HINSTANCE instance, Events& events, Tray& tray, const AppIcons& icons, HWND owner,
               const std::string& caption, const std::vector<Image>& frames, const MenuDesc& menu);
    ~FishWindow();
    FishWindow(const FishWindow&) = delete;
    FishWindow& operator=(const FishWindow&) = delete;

    HWND handle() const { return hwnd_; }
    // Why the window could not be made; empty when it was.
    const std::string& failure() const { return failure_; }
    void show();
    void showFrame(int frame);
    // The same frames at another scale: the window takes their size.
    void replaceFrames(const std::vector<Image>& frames);
    void moveTo(int left, int top);
    void hide();
    // Raised to the top of the top-most windows, not activated.
    void foreground();
    // While a box is shown: no longer top-most nor taking the mouse, and
    // see-through wherever a window of the program lies above it.
    void holdOffForBox(bool held);
    void startDrag();
    void popupMenu(Point screen);

private:
    static LRESULT CALLBACK MenuInputFilter(int code, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK WindowMoveWatch(int code, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void makeBitmaps(const std::vector<Image>& frames);
    void freeBitmaps();
    void OnPaint();
    void clearUnderWindowsAbove(HDC dc);
    void OnMouseDown(MouseButton button, LPARAM lp, bool isDouble);
    void OnMouseUp(MouseButton button, LPARAM lp);
    void OnMouseMove();
    void OnContextMenu(LPARAM lp);
    void OnPosChanged(const WINDOWPOS* pos);
    void OnEndSession(WPARAM ending);
    void OnClose();
    HMENU menu();
    int trackMenu(Point screen);
    void keepOnTop();
    void endDrag();

    Events& events_;
    Tray& tray_;
    const MenuDesc menuDesc_;
    HWND hwnd_ = nullptr;
    std::string failure_;
    HDC frameDc_ = nullptr;
    HGDIOBJ frameDcDefault_ = nullptr;
    std::vector<HBITMAP> frames_;
    int width_ = 0;
    int height_ = 0;
    HMENU menu_ = nullptr;
    bool moving_ = false;   // inside our own SetWindowPos
    HWND owner_ = nullptr;  // made foreground for the menu, and its owner
    bool menuOpen_ = false;
    bool reopen_ = false;  // the open menu was closed to open anew at reopenAt_
    Point reopenAt_{};
    bool dragging_ = false;
    Point dragOffset_{};    // the pointer's place in the window while dragging
    Point lastPress_{};     // where the last press was, in the window
    bool heldOff_ = false;  // a box is shown
    HHOOK moveWatch_ = nullptr;
    OnTopKeeper onTop_{[this] { foreground(); }};
};

}  // namespace kw::win32

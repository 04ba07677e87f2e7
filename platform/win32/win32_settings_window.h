// The settings window, made from the declared form: a plain top-level window
// with the form's controls, tab order as declared; the loop's
// IsDialogMessage gives it Tab, arrows and Enter like a dialog. Changes the
// user makes are reported; changes the program makes are not.
//
// The native window, its controls and its font are made at the first show;
// until then the states the program sets are kept and shown when it is made.
#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/win32/win32_dpi.h"
#include "platform/win32/win32_font.h"
#include "platform/win32/win32_window.h"

namespace kw::win32 {

class SettingsWindow final {
public:
    SettingsWindow(HINSTANCE instance, Events& events, const AppIcons& icons, HWND owner,
                   const FormDesc& form, const DpiFunctions& system = systemDpiFunctions());
    ~SettingsWindow();
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // Centred on the work area of the pointer's monitor the first time,
    // afterwards where it was left; laid out for its monitor's DPI, every
    // control at least as large as its text needs in the font in use.
    void show();
    // A minimised window back, with the focus; any other left as it is.
    void restore();
    void hide();
    void setChecked(ControlId id, bool checked);
    void setTrackPos(ControlId id, int pos);
    // Tab, arrows and Enter while the window is shown: true when `msg` was
    // the window's keyboard input and has been handled.
    bool dialogMessage(MSG& msg);

private:
    // Where each of the form's controls goes at one DPI, in the client
    // area's pixels, and the client area's size.
    struct Placement {
        std::vector<RECT> controls;  // in the form's order
        SIZE client;
    };

    void build(int dpi);
    Placement place(HFONT font, int dpi) const;
    SIZE frameSize(SIZE client, int dpi) const;
    SIZE layOut(int dpi);
    void centre(const RECT& work);
    void set(ControlId id, int state);
    const ControlDesc* described(HWND control) const;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(HWND control, UINT code);
    void OnHScroll(HWND control);
    LRESULT OnGetDpiScaledSize(int dpi, SIZE& size);
    void OnDpiChanged(int dpi, const RECT& suggested);
    void OnClose();

    HINSTANCE instance_;
    Events& events_;
    HWND owner_;
    const FormDesc form_;  // a copy: the core hands over a translated temporary
    const DpiFunctions system_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<Font> font_;
    int dpi_ = 0;  // the DPI the window is laid out for
    // What the program set before the window was made, in order: checked 0/1,
    // a track bar's position.
    std::vector<std::pair<ControlId, int>> states_;
};

}  // namespace kw::win32

// Declared forms: the settings window, the fish's context menu and the quit
// question, as data that both platform layers walk to create native controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "settings_file/settings.h"
#include "ui/geometry.h"
#include "ui/texts.h"

namespace kw {

enum class ControlId {
    NoTrayIconBox,      // no notification-area icon (from the next start)
    SingleCopyBox,      // keep later copies out (from the next start)
    QuickQuitBox,       // a double-click on the fish quits without asking
    NeverStopBox,       // the fish never stops, punches or blinks
    FullScreenHideBox,  // out of sight while a full-screen window has the focus
    AutostartBox,       // started at log-in: the system's entry, not a setting
    SpeedCaption,
    FasterCaption,
    SpeedBar,  // the movement period in ms: left is faster
    SlowerCaption,
    Ok,
    Cancel,
    Apply,
};

enum class ControlKind { CheckBox, Label, TrackBar, Button };

// What checking a box that shows a setting writes into it; unchecking writes
// the other value. A track bar's position is the value itself.
enum class Checked { WritesOne, WritesZero };

struct ControlDesc {
    ControlId id;
    ControlKind kind;
    Rect rect;              // within the client area
    std::string_view text;  // UTF-8
    int tabOrder;           // -1: not a tab stop
    // The setting it shows and changes (settings_file/settings.h), if any.
    std::uint16_t Settings::*setting = nullptr;
    Checked checked = Checked::WritesOne;
};

struct TrackBarDesc {
    int min;
    int max;
    int frequency;  // a tick mark every this many positions, drawn below the bar
};

struct FontDesc {
    std::string_view face;        // UTF-8
    std::string_view substitute;  // where the face is missing (Linux)
    int pixelHeight;
    int charset;  // Windows character set number
    // The texts are in another language than the face was chosen for: the
    // system's own font for dialogs shows them instead (the core sets it).
    bool systemFace = false;
};

// A form as the program declares it: constant data, as many controls as
// its rows.
template <std::size_t N>
struct DeclaredForm {
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    FontDesc font;
    TrackBarDesc trackBar;
    std::array<ControlDesc, N> controls;
};

template <std::size_t N>
DeclaredForm(std::string_view, int, int, FontDesc, TrackBarDesc, std::array<ControlDesc, N>)
    -> DeclaredForm<N>;

// A form as a platform gets it (Platform::settingsCreate): its texts in the
// user's language.
struct FormDesc {
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    FontDesc font;
    TrackBarDesc trackBar;
    std::vector<ControlDesc> controls;
};

enum class MenuCommand { ToggleSleep, OpenSettings, Quit };

struct MenuItemDesc {
    MenuCommand command;
    std::string_view text;  // UTF-8, '&' marks the access key
};

struct MenuDesc {
    std::array<MenuItemDesc, 3> items;
};

struct QuestionDesc {
    std::string_view text;
    std::string_view caption;
    std::string_view yes;  // '&' marks the access key
    std::string_view no;
    FontDesc font;
};

inline constexpr int kShiftJisCharset = 128;

// The Japanese face of the settings form and the quit question.
inline constexpr FontDesc kJapaneseFont{"ＭＳ Ｐゴシック", "IPAPGothic", 12, kShiftJisCharset};

// The settings window. A control that shows a setting names its field; the
// box that keeps later copies out shows DoubleExe, which lets several run,
// so checking it writes 0. The log-in box shows no setting: the system's
// autostart entry is its only state.
inline constexpr DeclaredForm kSettingsForm{
    "Kettlewing 設定",
    240,
    233,
    kJapaneseFont,
    {kFastestInterval, kSlowestInterval, 5},
    std::to_array<ControlDesc>({
        {ControlId::NoTrayIconBox,
         ControlKind::CheckBox,
         {8, 0, 225, 25},
         "タスクトレイに入れない（次回から有効）",
         7,
         &Settings::noTaskTray},
        {ControlId::SingleCopyBox,
         ControlKind::CheckBox,
         {8, 24, 201, 25},
         "多重起動しない（次回から有効）",
         6,
         &Settings::doubleExe,
         Checked::WritesZero},
        {ControlId::QuickQuitBox,
         ControlKind::CheckBox,
         {8, 48, 193, 25},
         "魚をダブルクリックで即終了",
         0,
         &Settings::dblClickDead},
        {ControlId::NeverStopBox,
         ControlKind::CheckBox,
         {8, 72, 209, 25},
         "止まらない（パンチ・まばたきしない）",
         2,
         &Settings::notStop},
        {ControlId::FullScreenHideBox,
         ControlKind::CheckBox,
         {8, 96, 225, 25},
         "全画面のウィンドウの前では隠れる",
         8,
         &Settings::fullScreenHide},
        {ControlId::AutostartBox,
         ControlKind::CheckBox,
         {8, 120, 145, 25},
         "ログイン時に起動する",
         9},
        {ControlId::SpeedCaption, ControlKind::Label, {8, 152, 65, 12}, "魚のスピード", -1},
        {ControlId::FasterCaption, ControlKind::Label, {8, 176, 19, 12}, "速く", -1},
        {ControlId::SpeedBar,
         ControlKind::TrackBar,
         {32, 168, 169, 25},
         "",
         1,
         &Settings::interval},
        {ControlId::SlowerCaption, ControlKind::Label, {208, 176, 19, 12}, "遅く", -1},
        {ControlId::Ok, ControlKind::Button, {8, 200, 65, 25}, "OK", 3},
        {ControlId::Cancel, ControlKind::Button, {88, 200, 65, 25}, "キャンセル", 4},
        {ControlId::Apply, ControlKind::Button, {168, 200, 65, 25}, "適用", 5},
    }),
};

inline constexpr MenuDesc kFishMenu{{{
    {MenuCommand::ToggleSleep, "眠る<->起きる(&S)"},
    {MenuCommand::OpenSettings, "設定(&C)"},
    {MenuCommand::Quit, "終了(&X)"},
}}};

inline constexpr QuestionDesc kQuitQuestion{
    "Kettlewing を終了しますか？", "確認", "はい(&Y)", "いいえ(&N)", kJapaneseFont,
};

// A declared form, menu or question with its texts in the user's language.
template <std::size_t N>
FormDesc translated(const DeclaredForm<N>& declared) {
    FormDesc form{tr(declared.caption),  declared.clientWidth,
                  declared.clientHeight, declared.font,
                  declared.trackBar,     {declared.controls.begin(), declared.controls.end()}};
    for (ControlDesc& c : form.controls) c.text = tr(c.text);
    form.font.systemFace = textsTranslated();
    return form;
}

inline MenuDesc translated(MenuDesc menu) {
    for (MenuItemDesc& item : menu.items) item.text = tr(item.text);
    return menu;
}

inline QuestionDesc translated(QuestionDesc q) {
    for (std::string_view* text : {&q.text, &q.caption, &q.yes, &q.no}) *text = tr(*text);
    q.font.systemFace = textsTranslated();
    return q;
}

// The application's name: the fish window's caption and the tray icon's tip.
inline constexpr std::string_view kAppName = "Kettlewing";
// The application title: the caption of error boxes and of the taskbar button.
inline constexpr std::string_view kAppTitle = "Pompitt";

}  // namespace kw

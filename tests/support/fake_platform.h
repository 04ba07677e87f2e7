// A platform that records what the program asked of it, with a scripted
// clock, screen, question answers, files and guard. The core's tests and the
// benchmarks run the program on it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kw::test {

class FakePlatform : public Platform {
public:
    // ---- scripted inputs ---------------------------------------------------
    std::vector<std::string> languages{"ja_JP.UTF-8"};
    std::deque<bool> answers;  // ask(): next answers; No when empty
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;        // paths that exist but cannot be read
    std::set<std::string> refuseWrites;      // paths whose writes are refused
    std::map<std::string, FileProblem> why;  // the reason of either; Other when unset
    std::string path = "/home/user/.config/kettlewing/kettlewing.ini";
    bool guardElsewhere = false;
    GuardResult guardResult = GuardResult::Created;
    // fishCreate's answer: the window is made when it is empty.
    std::string fishCreateFailure;
    // The system's autostart entry: whether it starts the program, and
    // setAutostart's answer (done when empty; the entry stays as it was).
    bool autostart = false;
    std::string autostartFailure;
    // The monitors' scales by place; scale 1 everywhere when unset.
    std::function<int(Point)> scaleAt;

    // ---- what the program did ----------------------------------------------
    std::vector<std::string> log;  // every verb, in order
    bool timerRunning = false;
    unsigned timerPeriod = 0;
    int timerStarts = 0;
    int pointerWatches = 0;
    Point window{-1, -1};
    int frame = -1;
    int frameChanges = 0;
    int frameSets = 0;  // fishSetFrames after creation
    int moves = 0;
    bool shown = false;
    bool fullScreenWatched = false;
    int autostartWrites = 0;
    bool closed = false;
    bool trayShown = false;
    std::string trayTip;
    int trayAdds = 0;
    bool settingsVisible = false;
    int settingsShows = 0;
    int settingsRestores = 0;  // opened while shown
    std::map<ControlId, bool> checks;
    std::map<ControlId, int> trackPos;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<Image> frames;
    bool taskbarButton = false;
    std::string title;

    // Runs inside runLoop() / ask(), to act while they are under way.
    std::function<void()> onLoop;
    std::function<void()> onAsk;

    // ---- FileStore ---------------------------------------------------------
    FileRead readFile(const std::string& p) override;
    FileProblem replaceFile(const std::string& p, const std::string& bytes) override;
    const char* newline() const override { return "\n"; }
    // The reason given for `p`: Other when none was set.
    FileProblem reason(const std::string& p) const;

    // ---- Platform ----------------------------------------------------------
    int screenScaleAt(Point p) override { return scaleAt ? scaleAt(p) : 1; }
    std::uint32_t clockSeed() override { return 12345; }
    std::vector<std::string> preferredLanguages() override { return languages; }
    std::string settingsPath() override { return path; }
    bool guardHeldElsewhere(const std::string& name) override;
    GuardResult guardCreate(const std::string& name) override;
    void guardRelease() override;
    void setTaskbarButton(bool shown, const std::string& title) override;
    void runLoop() override;

    std::string fishCreate(const std::string& caption, const std::vector<Image>& frames,
                           const MenuDesc& menu) override;
    void fishShow() override;
    void fishHide() override;
    void fishShowFrame(int frame) override;
    void fishSetFrames(const std::vector<Image>& frames) override;
    void fishMove(int left, int top) override;
    void fishClose() override;
    void fishForeground() override;
    void fishStartDrag() override;
    void popupMenu(Point screen) override;

    void timerStart(unsigned periodMs) override;
    void timerStop() override;
    void watchPointerOnce() override;

    void watchFullScreen() override { fullScreenWatched = true; }
    bool autostartEnabled() override { return autostart; }
    std::string setAutostart(bool on) override;

    bool ask(const QuestionDesc& question) override;
    void showError(const std::string& text, const std::string& caption) override;

    void trayShow(const std::string& tip) override;
    void trayHide() override;

    void settingsCreate(const FormDesc& form) override;
    void settingsShow() override;
    void settingsRestore() override;
    void settingsHide() override;
    void settingsSetChecked(ControlId id, bool checked) override;
    void settingsSetTrackPos(ControlId id, int pos) override;
};

}  // namespace kw::test

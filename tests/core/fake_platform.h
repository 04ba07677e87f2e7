// A platform that records what the program asked of it, with a scripted
// cursor, clock, question answers, files and guard.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kw::test {

// A test sets the scripted inputs, lets the program run, then reads the recorded fields. Only
// calls that push to log can be checked for order; timer, frame, move, question and settings show
// or hide calls leave their trace in fields and counters alone.
class FakePlatform : public Platform {
public:
    // ---- scripted inputs ---------------------------------------------------
    Point cursor{500, 300};
    std::vector<std::string> languages{"ja_JP.UTF-8"};
    std::deque<bool> answers;  // ask(): next answers; No when empty
    // Path to bytes, shared by readFile and replaceFile, so a later load sees what a save wrote.
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;   // paths that exist but cannot be read
    std::set<std::string> refuseWrites; // paths whose writes are refused
    std::map<std::string, FileProblem> why;  // the reason of either; Other when unset
    std::string path = "/home/user/.config/kettlewing/kettlewing.ini";
    // The probe and the creation are scripted apart: false here with LostRace below plays a copy
    // that took the guard between the two calls.
    bool guardElsewhere = false;
    GuardResult guardResult = GuardResult::Created;
    bool fishCreateFails = false;
    // The monitors' scales by place; scale 1 everywhere when unset.
    std::function<int(Point)> scaleAt;

    // ---- what the program did ----------------------------------------------
    std::vector<std::string> log;  // every verb, in order
    bool timerRunning = false;
    // Keeps the last period started, even after timerStop; read it together with timerRunning.
    unsigned timerPeriod = 0;
    int timerStarts = 0;
    int pointerWatches = 0;
    Point window{-1, -1};
    int frame = -1;
    int frameChanges = 0;
    int frameSets = 0;  // fishSetFrames after creation
    int moves = 0;
    bool shown = false;
    bool closed = false;
    bool trayShown = false;
    std::string trayTip;
    int trayAdds = 0;
    bool settingsVisible = false;
    int settingsShows = 0;
    int settingsRestores = 0;  // opened while shown
    // Holds only what the program pushed to the window. A box the user changed is not shown again
    // by CheckBox, so ask the form for its state, not this map.
    std::map<ControlId, bool> checks;
    std::map<ControlId, int> trackPos;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<Image> frames;
    bool taskbarButton = false;
    std::string title;
    std::string writtenPath;

    // ---- Platform --------------------------------------------------------
    Point cursorPos() override { return cursor; }
    int screenScaleAt(Point p) override { return scaleAt ? scaleAt(p) : 1; }
    // A fixed seed makes whatever the program draws from it repeat from run to run.
    std::uint32_t clockSeed() override { return 12345; }
    std::vector<std::string> preferredLanguages() override { return languages; }
    std::string settingsPath() override { return path; }

    // The unreadable set is looked at first, so a path listed there fails even when files has
    // bytes for it.
    FileRead readFile(const std::string& p) override {
        if (unreadable.count(p)) return {FileRead::Status::Unreadable, {}, reason(p)};
        auto it = files.find(p);
        if (it == files.end()) return {FileRead::Status::Missing, {}};
        return {FileRead::Status::Ok, it->second};
    }
    // The write is logged before the refusal is decided, so the log counts attempts. A refused
    // write leaves the old bytes in place.
    FileProblem replaceFile(const std::string& p, const std::string& bytes) override {
        log.push_back("write");
        if (refuseWrites.count(p)) return reason(p);
        files[p] = bytes;
        return FileProblem::None;
    }
    // Falls back to Other and not None, because None is how replaceFile reports success.
    FileProblem reason(const std::string& p) const {
        const auto it = why.find(p);
        return it == why.end() ? FileProblem::Other : it->second;
    }
    const char* newline() const override { return "\n"; }

    bool guardHeldElsewhere(const std::string&) override {
        log.push_back("guardProbe");
        return guardElsewhere;
    }
    GuardResult guardCreate(const std::string&) override {
        log.push_back("guardCreate");
        return guardResult;
    }
    void guardRelease() override { log.push_back("guardRelease"); }
    void setTaskbarButton(bool show, const std::string& t) override {
        log.push_back(show ? "taskbarButton" : "noTaskbarButton");
        taskbarButton = show;
        title = t;
    }
    // Does not wait for fishClose: the loop is over as soon as the hook returns, or at once
    // without a hook.
    void runLoop() override {
        log.push_back("runLoop");
        if (onLoop) onLoop();
    }

    bool fishCreate(const std::string&, const std::vector<Image>& f, const MenuDesc&) override {
        log.push_back("fishCreate");
        frames = f;
        return !fishCreateFails;
    }
    // Forgets the frame shown, so a test can tell whether the program picks one again from the new
    // set.
    void fishSetFrames(const std::vector<Image>& f) override {
        frames = f;
        frame = -1;
        ++frameSets;
    }
    void fishShow() override {
        log.push_back("fishShow");
        shown = true;
    }
    void fishShowFrame(int f) override {
        frame = f;
        ++frameChanges;
    }
    void fishMove(int l, int t) override {
        window = {l, t};
        ++moves;
    }
    // Only records the request; nothing here stops the timer or keeps later events from reaching
    // the program.
    void fishClose() override {
        log.push_back("fishClose");
        closed = true;
    }
    void fishForeground() override { log.push_back("foreground"); }
    void fishStartDrag() override { log.push_back("drag"); }
    void popupMenu(Point p) override {
        log.push_back("popup " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // A restart without a stop in between counts as a start too.
    void timerStart(unsigned ms) override {
        timerRunning = true;
        timerPeriod = ms;
        ++timerStarts;
    }
    void timerStop() override { timerRunning = false; }
    void watchPointerOnce() override { ++pointerWatches; }
    // The hook runs after the question is recorded and before an answer is taken, so it can still
    // change the answers. With answers {true}, the first question gets Yes and the next one No.
    bool ask(const QuestionDesc& q) override {
        questions.emplace_back(q.text);
        if (onAsk) onAsk();
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    // Joined as caption, colon, text: the form in which the tests compare errors.
    void showError(const std::string& text, const std::string& caption) override {
        errors.push_back(caption + ": " + text);
    }
    void trayShow(const std::string& tip) override {
        log.push_back("trayShow");
        trayShown = true;
        trayTip = tip;
        ++trayAdds;
    }
    void trayHide() override {
        log.push_back("trayHide");
        trayShown = false;
    }
    void settingsCreate(const FormDesc&) override { log.push_back("settingsCreate"); }
    void settingsShow() override {
        settingsVisible = true;
        ++settingsShows;
    }
    // Leaves settingsVisible and settingsShows alone, so opening a window that is already visible
    // can be told from a first opening.
    void settingsRestore() override { ++settingsRestores; }
    void settingsHide() override { settingsVisible = false; }
    void settingsSetChecked(ControlId id, bool on) override { checks[id] = on; }
    void settingsSetTrackPos(ControlId id, int pos) override { trackPos[id] = pos; }

    // Runs inside runLoop() / ask(), to act while they are under way.
    std::function<void()> onLoop;
    // Stays set until replaced and runs for each question; a hook that leads to another question
    // would call itself again unless it is cleared first.
    std::function<void()> onAsk;
};

}  // namespace kw::test

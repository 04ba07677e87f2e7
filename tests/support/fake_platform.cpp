/*
 * Stands in for the system in two ways: answers come from public fields that a test fills in
 * beforehand, and what the program does lands in other public fields that the test reads
 * afterwards. Calls whose order matters append a word to `log`. Others, such as fishMove,
 * timerStart and settingsShow, only set fields or bump counters, so `log` does not show when they
 * came. Nothing here calls back into the program except through the onLoop and onAsk hooks.
 */
#include "tests/support/fake_platform.h"

namespace kw::test {

FileRead FakePlatform::readFile(const std::string& p) {
    // Checked before `files`, so a path listed in both reads as Unreadable, not Ok.
    if (unreadable.count(p)) return {FileRead::Status::Unreadable, {}, reason(p)};
    auto it = files.find(p);
    if (it == files.end()) return {FileRead::Status::Missing, {}};
    return {FileRead::Status::Ok, it->second};
}

FileProblem FakePlatform::replaceFile(const std::string& p, const std::string& bytes) {
    // Logged before the refusal is decided: a refused write still leaves "write" in the log, while
    // `files` keeps the old bytes.
    log.push_back("write");
    if (refuseWrites.count(p)) return reason(p);
    files[p] = bytes;
    return FileProblem::None;
}

// An entry in `why` makes nothing fail by itself; it is looked up only once the path is in
// `unreadable` or `refuseWrites`.
FileProblem FakePlatform::reason(const std::string& p) const {
    const auto it = why.find(p);
    return it == why.end() ? FileProblem::Other : it->second;
}

bool FakePlatform::guardHeldElsewhere(const std::string&) {
    log.push_back("guardProbe");
    return guardElsewhere;
}

GuardResult FakePlatform::guardCreate(const std::string&) {
    log.push_back("guardCreate");
    return guardResult;
}

void FakePlatform::guardRelease() { log.push_back("guardRelease"); }

void FakePlatform::setTaskbarButton(bool show, const std::string& t) {
    log.push_back(show ? "taskbarButton" : "noTaskbarButton");
    taskbarButton = show;
    title = t;
}

void FakePlatform::runLoop() {
    log.push_back("runLoop");
    // Returns as soon as the hook does, or at once without one, so the loop itself never waits.
    if (onLoop) onLoop();
}

std::string FakePlatform::fishCreate(const std::string&, const std::vector<Image>& f,
                                     const MenuDesc&) {
    log.push_back("fishCreate");
    // Kept even when a failure is returned, and not counted in frameSets.
    frames = f;
    return fishCreateFailure;
}

void FakePlatform::fishSetFrames(const std::vector<Image>& f) {
    frames = f;
    // -1 until the next fishShowFrame, so a test can see whether a frame was chosen again after
    // the swap.
    frame = -1;
    ++frameSets;
}

void FakePlatform::fishShow() {
    log.push_back("fishShow");
    shown = true;
}

void FakePlatform::fishHide() {
    log.push_back("fishHide");
    shown = false;
}

std::string FakePlatform::setAutostart(bool on) {
    log.push_back(on ? "autostartOn" : "autostartOff");
    // Counts attempts, failed ones too; `autostart` changes only when no failure is scripted.
    ++autostartWrites;
    if (autostartFailure.empty()) autostart = on;
    return autostartFailure;
}

void FakePlatform::fishShowFrame(int f) {
    frame = f;
    ++frameChanges;
}

void FakePlatform::fishMove(int l, int t) {
    window = {l, t};
    ++moves;
}

void FakePlatform::fishClose() {
    log.push_back("fishClose");
    closed = true;
}

void FakePlatform::fishForeground() { log.push_back("foreground"); }
void FakePlatform::fishStartDrag() { log.push_back("drag"); }

void FakePlatform::popupMenu(Point p) {
    log.push_back("popup " + std::to_string(p.x) + "," + std::to_string(p.y));
}

void FakePlatform::timerStart(unsigned ms) {
    timerRunning = true;
    // Starting a running timer just replaces the period; timerStop leaves the last period
    // readable.
    timerPeriod = ms;
    ++timerStarts;
}

void FakePlatform::timerStop() { timerRunning = false; }
void FakePlatform::watchPointerOnce() { ++pointerWatches; }

bool FakePlatform::ask(const QuestionDesc& q) {
    questions.emplace_back(q.text);
    // Runs before `answers` is looked at, so the hook can still queue the answer to this very
    // question.
    if (onAsk) onAsk();
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

void FakePlatform::showError(const std::string& text, const std::string& caption) {
    errors.push_back(caption + ": " + text);
}

void FakePlatform::trayShow(const std::string& tip) {
    log.push_back("trayShow");
    trayShown = true;
    trayTip = tip;
    ++trayAdds;
}

void FakePlatform::trayHide() {
    log.push_back("trayHide");
    trayShown = false;
}

void FakePlatform::settingsCreate(const FormDesc&) { log.push_back("settingsCreate"); }

void FakePlatform::settingsShow() {
    settingsVisible = true;
    ++settingsShows;
}

void FakePlatform::settingsRestore() { ++settingsRestores; }

void FakePlatform::settingsHide() { settingsVisible = false; }
void FakePlatform::settingsSetChecked(ControlId id, bool on) { checks[id] = on; }
void FakePlatform::settingsSetTrackPos(ControlId id, int pos) { trackPos[id] = pos; }

}  // namespace kw::test

#include "platform/qt/qt_boxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_x11.h"

namespace kw::qt {

namespace {

// A box of the program: above the other windows (the fish goes below them
// while it is shown), out of the taskbar and pager as the program's other
// windows, and centred on a screen of our choosing when one is given.
// QMessageBox takes its size as it is shown; the base class's showEvent sizes
// it, then it goes where we say.
class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, QScreen* screen)
        : QMessageBox(icon, caption, text), screen_(screen) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }

    int run() {
        setSkipTaskbar(*this);
        return exec();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (screen_ == nullptr) return;
        QRect frame = frameGeometry();
        frame.moveCenter(screen_->availableGeometry().center());
        move(frame.topLeft());
    }

private:
    QScreen* screen_;
};

}  // namespace

bool askQuestion(const QuestionDesc& question, QScreen* screen) {
    CentredBox box(QMessageBox::Question, text(question.caption), text(question.text), screen);
    QPushButton* yes = box.addButton(text(question.yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(text(question.no), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.run();
    return box.clickedButton() == yes;
}

// Without a screen, QDialog centres the box on the primary one.
void showErrorBox(const std::string& message, const std::string& caption) {
    CentredBox box(QMessageBox::Critical, text(caption), text(message), nullptr);
    box.addButton(QMessageBox::Ok);
    box.run();
}

}  // namespace kw::qt

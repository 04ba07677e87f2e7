#include "platform/qt/qt_boxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_x11.h"

namespace kw::qt {

namespace {

// A box of the program: above the other windows (the fish goes below them
// while it is shown), owned by the program's window and out of the taskbar
// and pager as its other windows, centred on a screen of our choosing.
// QMessageBox takes its size as it is shown; the base class's showEvent sizes
// it (and centres it on its owner), then it goes where we say.
class CentredBox final : public QMessageBox {
public:
    CentredBox(Icon icon, const QString& caption, const QString& text, QScreen* screen,
               QWidget* owner)
        : QMessageBox(icon, caption, text, NoButton, owner),
          screen_(screen ? screen : QGuiApplication::primaryScreen()) {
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

bool askQuestion(const QuestionDesc& question, QScreen* screen, QWidget* owner) {
    CentredBox box(QMessageBox::Question, text(question.caption), text(question.text), screen,
                   owner);
    QPushButton* yes = box.addButton(text(question.yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(text(question.no), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.run();
    return box.clickedButton() == yes;
}

void showErrorBox(const std::string& message, const std::string& caption, QWidget* owner) {
    CentredBox box(QMessageBox::Critical, text(caption), text(message), nullptr, owner);
    box.addButton(QMessageBox::Ok);
    box.run();
}

}  // namespace kw::qt

#include "platform/qt/qt_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/qt_text.h"

namespace kw::qt {

// Without a parent, QDialog centres the box on the screen.
bool askQuestion(const QuestionDesc& question) {
    QMessageBox box(QMessageBox::Question, text(question.caption), text(question.text));
    QPushButton* yes = box.addButton(text(question.yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(text(question.no), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void showErrorBox(const std::string& message, const std::string& caption) {
    QMessageBox box(QMessageBox::Critical, text(caption), text(message), QMessageBox::Ok);
    box.exec();
}

}  // namespace kw::qt

// The modal boxes: the quit question and the error box.
#pragma once

#include <string>

#include "ui/forms.h"

class QScreen;
class QWidget;

namespace kw::qt {

// Modal; the timer keeps ticking in the box's own loop. True for Yes.
// Owned by `owner` (the program's own window): no taskbar entry of their own.
// The question is centred on `screen` (the fish's), the error box on the
// main screen.
bool askQuestion(const QuestionDesc& question, QScreen* screen, QWidget* owner);
void showErrorBox(const std::string& text, const std::string& caption, QWidget* owner);

}  // namespace kw::qt

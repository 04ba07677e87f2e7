// The modal boxes: the quit question and the error box.
#pragma once

#include <string>

#include "ui/forms.h"

class QScreen;

namespace kw::qt {

// Modal; the timer keeps ticking in the box's own loop. True for Yes.
// Centred on `screen` (the fish's), or where Qt puts a box without a parent.
bool askQuestion(const QuestionDesc& question, QScreen* screen);
void showErrorBox(const std::string& text, const std::string& caption);

}  // namespace kw::qt
